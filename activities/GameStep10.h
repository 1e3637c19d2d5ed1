#pragma once
// The hoof-care step (GameStep10, stage frame 12): it runs three child steps on the frames of
// the hoof clip `petMouth`: picking out the stones (hoof frame 1), the cleaning tap (frame 2),
// the shoe and its nails (frame 3). It moves the bar on each CHANGE of a child and the hoof on
// each COMPLETE; disposing it disposes the running child.
#include <functional>
#include <string>
#include <vector>

#include "activities/HoofChildStep.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStep10 : public GoldEffectGameStep {
  public:
    static constexpr int TOTAL = 21;  // 12 stones, the cleaning tap, the shoe and its 7 nails
    GameStep10();
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    struct ChildClass {
        std::string name;
        std::function<rt::Ref<HoofChildStep>()> make;
    };
    rt::Ref<rt::MovieClip> m_petMouth;
    rt::Ref<HoofChildStep> m_currentStep;
    std::vector<ChildClass> m_clzList;
    bool finished() const { return m_finished; }

  private:
    void setGameStep(int frame);
    void dropChild();
    void childChange();
    void childComplete();
    bool m_started = false;
    bool m_playing = false;
    bool m_finished = false;
};

}  // namespace game
