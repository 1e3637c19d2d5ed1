#pragma once
// Sweeping (NewGameStep2, stage frame 4): the broom follows the pointer and every pile of hay
// or dung under its point on a move of 10 px or more in one tick is swept away.
#include <vector>

#include "engine/pet/Flyer.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class NewGameStep2 : public GoldEffectGameStep {
  public:
    static constexpr double MIN_MOVE2 = 100;  // a move under 10 px sweeps nothing
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;
    // Whether a stage child is a pile: a clip named with "hay" or "dung" and a digit after it.
    static bool isPile(const rt::DisplayObject& o);

    size_t piles() const { return m_list.size(); }

  private:
    void tick();
    rt::Ref<rt::MovieClip> m_broom;
    std::vector<rt::Ref<rt::MovieClip>> m_list;
    bool m_swept = false;
};

}  // namespace game
