#pragma once
// Blow-drying (GameStep7, stage frame 9): the dryer on the pointer, held down, dries the fur.
#include <vector>

#include "activities/ToolStep.h"
#include "engine/pet/Drip.h"
#include "engine/pet/Fur.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/steps/GoldEffectGameStep.h"

namespace game {

class GameStep7 : public ToolStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<Dryer> m_dry;
    int m_flyIndex = 0;
    std::vector<rt::Ref<Fur>> m_furList;

  private:
    void down();
    void up();
    void tick();
    rt::Ref<rt::EventDispatcher> m_stage;
};

}  // namespace game
