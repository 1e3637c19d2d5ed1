#pragma once
// The treatment (GameStep15, frame 14), feeding (GameStep16, frame 18) and drinking
// (GameStep17, frame 19) steps. Each drags something onto a target and then runs a clip that
// fills the bar. Everything a step armed, its drag, its per-tick work and the treatment's fade
// included, ends with dispose(); a second dispose() changes nothing.
#include <string>

#include "activities/StepRun.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/display/Geometry.h"
#include "services/drag/DragHelp.h"
#include "services/events/EventMap.h"

namespace game {

class GameStep15 : public GoldEffectGameStep {
  public:
    static constexpr int HIT_GAIN = 22;
    static constexpr double FADE_SECONDS = 0.5;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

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
    StepRun m_run;
    bool m_fading = false;
};

class GameStep16 : public GoldEffectGameStep {
  public:
    static constexpr int GLASSES = 3;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_bowl;
    rt::Ref<rt::MovieClip> m_movie;
    EventMap m_eventMap;
    bool m_isEating = false;
    int m_tol = 0;
    rt::Ref<rt::MovieClip> m_currentGlass;
    double m_initX = 0, m_initY = 0;
    rt::Rectangle m_highRect;
    bool isDraging = false;
    bool armed() const { return m_armed; }

  private:
    void pickUp(const rt::Ref<rt::MovieClip>& glass, bool rolledOver, bool buttonDown);
    void release(rt::Event& e);
    void endMovie();
    static bool isBetween(const rt::Point& pt, const rt::Rectangle& rect);
    rt::Ref<rt::MovieClip> shadowOf(const rt::Ref<rt::MovieClip>& glass) const;
    bool m_armed = false;
    StepRun m_run;  // the eating clip's end reaches this step only while it runs
};

class GameStep17 : public GoldEffectGameStep {
  public:
    static constexpr int TOTAL = 72;
    static constexpr int HIT_GAIN = 10;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_bowl;
    rt::Ref<rt::MovieClip> m_movie;
    rt::Ref<rt::MovieClip> m_hands;
    rt::Ref<DragHelp> m_help;
    bool armed() const { return m_run.active(); }
    bool drinking() const { return m_run.armed(m_movie.get(), rt::Event::ENTER_FRAME, "drink"); }

  private:
    void handler(bool hasHit, const std::string& handsName);
    void tick();
    StepRun m_run;
};

}  // namespace game
