/*
 * Declares two steps on ToolStep that each keep their tool, a remembered position and running
 * counts between calls of a private tick().
 */
#pragma once
// The tooth-brushing (GameStep9, frame 11) and little-brush (GameStep14, frame 13) steps.
#include <vector>

#include "activities/GroomSteps.h"

namespace game {

class GameStep9 : public ToolStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_petHead;
    rt::Ref<ToothBrush> m_toothBrush;
    rt::Ref<rt::DisplayObject> m_toothDirt, m_toothGr;
    double m_oldX = 0, m_oldY = 0;
    int m_nIndex = 0;
    int m_count = 0;
    std::vector<rt::Ref<rt::DisplayObject>> m_toothDirtyList;

  private:
    void setUp();
    void tick();
    void scrub();
    unsigned m_delay = 0;
};

class GameStep14 : public ToolStep {
  public:
    // Also the total of the progress bar, so one hair laid is one unit.
    static constexpr int hairMax = 100;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    int m_hairIndex = 0;
    rt::Ref<LittleBrush> m_brush;
    // Zero on an axis stands for no hair laid yet, which lets the first one pass the spacing test
    // in tick().
    double lastPointX = 0, lastPointY = 0;

  private:
    void tick();
};

}  // namespace game
