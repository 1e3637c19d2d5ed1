#pragma once
// The heart progress bar of the petting frame (placed as `heartProgressBar`): its fill
// `mcMask` follows the value on a damped spring every frame, shown or not. Unlike the plain
// bar, hide() keeps the shown flag, so show() after hide() waits for the next init().
#include "engine/panels/IProgressBar.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

class HeartProgressBar : public rt::MovieClip, public IProgressBar {
  public:
    static inline const std::string SYMBOL = "HeartProgressBar";
    static constexpr double DAMPING = 0.8, GAIN = 0.5;
    HeartProgressBar();
    void afterConstruct() override;

    void init() override { m_hasShow = false; }
    int total() const override { return m_total; }
    void setTotal(int n) override;
    int value() const override { return m_value; }
    void setValue(int d) override;
    bool hasDone() const override { return m_value >= m_total; }
    void show() override;
    void hide() override;
    bool isVisible() const override { return visible(); }
    void setIsVisible(bool v) override { setVisible(v); }
    bool hasShow() const { return m_hasShow; }

    // One step of the spring (the per-frame handler).
    void spring();
    // The fill the spring aims at, in percent: 0 while there is no goal.
    double target() const;

    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    rt::Ref<rt::DisplayObject> mask() const;
    int m_total = 0;
    int m_value = 0;
    bool m_hasShow = false;
    double m_speed = 0;
};

}  // namespace game
