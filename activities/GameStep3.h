#pragma once
// Fly swatting (GameStep3, stage frame 5): five flies wander over the horse; a swipe through a
// fly swats it and leaves a swat effect turned along the swipe.
#include <vector>

#include "engine/pet/Flyer.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStep3 : public GoldEffectGameStep {
  public:
    static constexpr int flyNum = 5;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;

    const std::vector<rt::Ref<Flyer>>& flies() const { return m_list; }

  private:
    void press(rt::Event& e);
    void move(rt::Event& e);
    void release();
    std::vector<rt::Ref<Flyer>> m_list;
    rt::Point m_prePt;
    bool m_done = false;
};

}  // namespace game
