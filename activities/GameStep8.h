#pragma once
// Brushing (GameStep8, stage frame 10): the brush on the pointer strokes the coat.
#include <vector>

#include "activities/ToolStep.h"
#include "engine/pet/Drip.h"
#include "engine/pet/Fur.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/steps/GoldEffectGameStep.h"

namespace game {

class GameStep8 : public ToolStep {
  public:
    static constexpr int hairMax = 200;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    int m_hairIndex = 0;
    rt::Ref<Brush> m_brush;

  private:
    void tick();
    void stroke();
};

}  // namespace game
