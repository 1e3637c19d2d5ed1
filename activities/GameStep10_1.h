#pragma once
// The stones of the hoof (hoof frame 1): each tapped stone drops and fades, one unit each.
#include <functional>
#include <string>
#include <vector>

#include "activities/HoofChildStep.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStep10_1 : public HoofChildStep {
  public:
    static constexpr double FALL = 200;          // units a picked stone drops
    static constexpr double FALL_SECONDS = 0.6;  // while it fades out
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_hands;
    rt::Ref<rt::MovieClip> m_stone;
    int m_total = 0;
    int m_currentIndex = 0;
    // The pieces: the clips among the holder's children, in child order.
    std::vector<rt::Ref<rt::MovieClip>> pieces;

  private:
    void pick(const rt::Ref<rt::MovieClip>& piece);
    void fallEnded();
    void finish();
    int m_picked = 0;
};

}  // namespace game
