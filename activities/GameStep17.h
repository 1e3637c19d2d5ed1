#pragma once
// Drinking (GameStep17, stage frame 19): the bucket dragged to the horse, then the drinking clip
// fills the bar. Everything it armed ends with dispose(); a second one changes nothing.
#include <string>

#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/display/Geometry.h"
#include "services/bus/StepRun.h"
#include "services/drag/DragHelp.h"
#include "services/events/EventMap.h"

namespace game {

class GameStep17 : public GoldEffectGameStep {
  public:
    static constexpr int TOTAL = 72;
    static constexpr int HIT_GAIN = 10;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;

    rt::Ref<rt::MovieClip> m_bowl;
    rt::Ref<rt::MovieClip> m_movie;
    rt::Ref<rt::MovieClip> m_hands;
    rt::Ref<DragHelp> m_help;
    bool armed() const { return m_run.active(); }
    bool drinking() const { return m_run.armed(m_movie.get(), rt::Event::ENTER_FRAME, "drink"); }

  private:
    void handler(bool hasHit, const std::string& handsName);
    void tick();
};

}  // namespace game
