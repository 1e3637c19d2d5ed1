#pragma once
// The cleaning of the hoof (hoof frame 2): each tap plays the clean clip one frame on.
#include <functional>
#include <string>
#include <vector>

#include "activities/HoofChildStep.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStep10_2 : public HoofChildStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_hands;
    rt::Ref<rt::MovieClip> m_stepMC;

  private:
    void tap();
    int m_lastFrame = 0;
};

}  // namespace game
