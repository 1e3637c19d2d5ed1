#pragma once
// The element of prefix "vec": one built-in vector background (OrbPicBase) as its inner clip mc.
// Keys: defPic (a new clip of that name replaces mc; a name OrbPicBase lacks leaves the element
// empty, with a traced line), color (the tint), width and height (mc's size, kept and applied to
// every later clip; 0..4096) and scale (both scales of the element, 0..4).
//   vec_bg:{ defPic:'VecBgHoney', width:'920', height:'600', x:'-460', y:'-300' }
#include <optional>
#include <string>

#include "consent/elements/OrbEf.h"

namespace rt {
class MovieClip;
}

namespace game {

class OrbVector : public OrbEf {
  public:
    std::string className() const override { return "OrbVector"; }

    bool setKey(const std::string& key, const rt::Value& value) override;
    bool getKey(const std::string& key, rt::Value& out) const override;
    rt::Ref<rt::DisplayObject> part(const std::string& name) const override;

    void setDefPic(const std::string& name);
    const rt::Ref<rt::MovieClip>& mc() const { return mc_; }

    void dispose() override;

  private:
    void applySize();

    rt::Ref<rt::MovieClip> mc_;
    std::string defPic_;
    std::optional<double> width_, height_;
};

}  // namespace game
