#pragma once
// The shower (NewGameStep5_1, stage frame 7): while the pointer is held the spray rinses the
// foam of the shared layer "blankMC", brings out the water stains and runs the drops; the step
// is done when two bubbles or fewer are left.
#include <vector>

#include "activities/NewGameStep4_1.h"
#include "engine/pet/BmBuubble.h"
#include "engine/pet/Drip.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class NewGameStep5_1 : public GoldEffectGameStep {
  public:
    static constexpr int WASH_TIME = 20;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;

    size_t bubbles() const { return m_bubbleList.size(); }
    size_t stains() const { return m_waterList.size(); }
    size_t drips() const { return m_dripList.size(); }
    bool done() const { return m_done; }
    void tick();

  private:
    void down();
    void up();
    void finish();

    rt::Ref<Shower> m_shower;
    std::vector<rt::Ref<BmBuubble>> m_bubbleList;
    std::vector<rt::Ref<Waterstain>> m_waterList;
    std::vector<rt::Ref<Drip>> m_dripList;
    bool m_done = false;
};

}  // namespace game
