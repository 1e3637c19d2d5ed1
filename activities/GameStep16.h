#pragma once
// Feeding (GameStep16, stage frame 18): the food dragged to the horse's mouth, then the eating
// clip fills the bar. Everything it armed ends with dispose(); a second one changes nothing.
#include <string>

#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/display/Geometry.h"
#include "services/bus/StepRun.h"
#include "services/drag/DragHelp.h"
#include "services/events/EventMap.h"

namespace game {

class GameStep16 : public GoldEffectGameStep {
  public:
    static constexpr int GLASSES = 3;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;

    rt::Ref<rt::MovieClip> m_bowl;
    rt::Ref<rt::MovieClip> m_movie;
    bool m_isEating = false;
    int m_tol = 0;
    rt::Ref<rt::MovieClip> m_currentGlass;
    double m_initX = 0, m_initY = 0;
    rt::Rectangle m_highRect;
    bool isDraging = false;
    bool armed() const { return m_run.active(); }

  private:
    void pickUp(const rt::Ref<rt::MovieClip>& glass, bool rolledOver, bool buttonDown);
    void release(rt::Event& e);
    void endMovie();
    static bool isBetween(const rt::Point& pt, const rt::Rectangle& rect);
    rt::Ref<rt::MovieClip> shadowOf(const rt::Ref<rt::MovieClip>& glass) const;
};

}  // namespace game
