#pragma once
// Tooth brushing (GameStep9, stage frame 11): the toothbrush on the pointer foams and rubs the
// teeth.
#include <vector>

#include "activities/ToolStep.h"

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

}  // namespace game
