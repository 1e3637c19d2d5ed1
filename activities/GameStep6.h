#pragma once
// The towel (GameStep6, stage frame 8): the towel on the pointer dries the wet horse.
#include <vector>

#include "activities/ToolStep.h"
#include "engine/pet/Drip.h"
#include "engine/pet/Fur.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/steps/GoldEffectGameStep.h"

namespace game {

class GameStep6 : public ToolStep {
  public:
    static constexpr int WASH_TIME = 2;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<Towel> m_towel;
    std::vector<rt::Ref<Waterstain>> m_waterList;
    std::vector<rt::Ref<Drip>> m_dripList;

  private:
    void tick();
};

}  // namespace game
