#pragma once
// A wet fur mark placed inside the horse clip of the drying frame. While the dryer's air is on
// it, it shows (alpha up 0.15 a frame), otherwise it fades; each hit of the air counts, and
// after MULTI_TIME hits it is dry (hasFly reads true).
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/bus/IDispose.h"

namespace game {

class Fur : public rt::MovieClip, public IDispose {
  public:
    static inline const std::string SYMBOL = "Fur";
    static constexpr int MULTI_TIME = 8;
    Fur();

    void setShowDry(bool on) { drying_ = on; }
    // Any value counts one hit (the activity writes false as well).
    void setHasFly(const rt::Value&) { ++hits_; }
    bool hasFly() const { return hits_ >= MULTI_TIME; }
    int hits() const { return hits_; }
    bool drying() const { return drying_; }
    void dispose() override;

    bool getProperty(const std::string& prop, rt::Value& out) const override;
    bool setProperty(const std::string& prop, const rt::Value& v) override;

  private:
    void frame();
    void removed(rt::Event& e);
    bool drying_ = false;
    int hits_ = 0;
};

}  // namespace game
