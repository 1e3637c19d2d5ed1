#pragma once
// Soaping (NewGameStep4_1, stage frame 6): the sponge follows the pointer, foam appears wherever
// the pointer passes over the horse's soap zone, and the step is done once 80% of the horse's
// hidden rub boxes were touched.
#include <vector>

#include "engine/pet/BmBuubble.h"
#include "engine/pet/Drip.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

// A new foam bubble: one of the four faces at random, the same random scale 0.5 to 1.5 on
// both axes, standing at p in the layer.
rt::Ref<BmBuubble> newFoamBubble(const rt::Point& p);

class NewGameStep4_1 : public GoldEffectGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;

    int boxLen() const { return m_boxLen; }
    int boxIndex() const { return m_boxIndex; }
    bool done() const { return m_done; }
    // One tick of the soaping (the per-tick handler; benchmarks call it).
    void tick();

  private:
    void endTest();
    void finish();

    rt::Ref<rt::MovieClip> m_tail;
    std::vector<rt::Ref<rt::DisplayObject>> m_boxList;
    rt::Ref<rt::DisplayObjectContainer> m_blankMC;
    rt::Ref<rt::DisplayObject> m_gr;
    rt::Ref<rt::MovieClip> m_sponge;
    int m_boxLen = 0;
    int m_boxIndex = 0;
    bool m_done = false;
};

}  // namespace game
