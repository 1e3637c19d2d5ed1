#pragma once
// The heart progress bar of the petting frame (placed as `heartProgressBar`): its fill
// `mcMask` follows the value on a damped spring every frame, shown or not. Unlike the plain
// bar, hide() keeps the shown flag, so show() after hide() waits for the next init().
#include "engine/panels/BarClip.h"

namespace game {

class HeartProgressBar : public BarClip {
  public:
    static inline const std::string SYMBOL = "HeartProgressBar";
    static constexpr double DAMPING = 0.8, GAIN = 0.5;
    HeartProgressBar();

    void init() override { m_hasShow = false; }
    void setValue(int d) override;
    void show() override;
    void hide() override { shrinkAway(); }
    bool hasShow() const { return m_hasShow; }

    // One step of the spring (the per-frame handler).
    void spring();
    // The fill the spring aims at, in percent: 0 while there is no goal.
    double target() const;

  private:
    bool m_hasShow = false;
    double m_speed = 0;
};

}  // namespace game
