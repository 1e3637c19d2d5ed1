#pragma once
// The plain progress bar (placed as `progressBar`): its child `mcMask` is the fill, scaled
// from 0 to 1 along x. show() grows the bar in once until hide() or init(); hide() shrinks it
// away and clears the shown flag at once, so that the next pass of an activity shows it again.
#include "engine/panels/BarClip.h"
#include "services/utils/Member.h"

namespace game {

class ProgressBar : public BarClip {
  public:
    static inline const std::string SYMBOL = "ProgressBar";

    void init() override { m_hasShow = false; }
    void setValue(int d) override;
    void show() override;
    void hide() override;

    Member<bool> m_hasShow{this, "m_hasShow", false};  // read by the stable activity
};

}  // namespace game
