#pragma once
// The little brush (GameStep14, stage frame 13): the brush on the pointer strokes the horse.
#include <vector>

#include "activities/ToolStep.h"

namespace game {

class GameStep14 : public ToolStep {
  public:
    static constexpr int hairMax = 100;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    int m_hairIndex = 0;
    rt::Ref<LittleBrush> m_brush;
    double lastPointX = 0, lastPointY = 0;

  private:
    void tick();
};

}  // namespace game
