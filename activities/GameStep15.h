#pragma once
// The treatment (GameStep15, stage frame 14): the ointment dragged onto the hurt spot, then its
// clip fills the bar. Everything it armed, its drag, its per-tick work and the fade included,
// ends with dispose(); a second dispose() changes nothing.
#include <string>

#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/display/Geometry.h"
#include "services/bus/StepRun.h"
#include "services/drag/DragHelp.h"
#include "services/events/EventMap.h"

namespace game {

class GameStep15 : public GoldEffectGameStep {
  public:
    static constexpr int HIT_GAIN = 22;
    static constexpr double FADE_SECONDS = 0.5;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;

    rt::Ref<rt::MovieClip> m_cross;
    rt::Ref<rt::MovieClip> m_tool;
    rt::Ref<rt::MovieClip> m_toolMovie;
    rt::Ref<DragHelp> m_help;
    bool armed() const { return m_run.active(); }
    bool treating() const { return m_run.armed(m_pet.get(), rt::Event::ENTER_FRAME, "treat"); }
    bool fading() const { return m_fading; }

  private:
    void crossHandler(bool hasHit, const std::string& handsName);
    void press();
    void release();
    void tick();
    void completeEnd();
    bool m_fading = false;
};

}  // namespace game
