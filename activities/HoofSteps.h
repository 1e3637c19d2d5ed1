#pragma once
// The hoof-care step (GameStep10, stage frame 12) and the three child steps it runs on the
// frames of the hoof clip `petMouth`: picking out the stones (hoof frame 1), the cleaning
// tap (frame 2), the shoe and its nails (frame 3). A child reports one unit of progress with
// CHANGE and the end of its task with COMPLETE; the host moves the bar on each CHANGE and the
// hoof on each COMPLETE. Whatever a child armed (listeners, falls, frame actions, the drag)
// ends with its dispose(), and disposing the host disposes the running child.
#include <functional>
#include <string>
#include <vector>

#include "activities/StepRun.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/events/EventMap.h"

namespace game {

// A child step of the hoof: given the hoof clip through play(), a source of CHANGE and COMPLETE.
class HoofChildStep : public rt::EventDispatcher, public IGameStep {
  public:
    bool armed() const { return m_armed; }

  protected:
    void notifyChange();
    void notifyComplete();
    // Notes on the stage whether the pointer is held down. A roll-over acts only when it slides
    // onto its target with the pointer already down: the roll-over that a press itself brings
    // (the finger landing on the target) is the press, not a second tap.
    void watchPresses(const rt::Ref<rt::MovieClip>& main, EventMap& map);
    bool slidOnto(rt::Event& e) const;
    bool m_pressed = false;
    // Stops the stage's drag when it is this clip's.
    static void stopDragOf(const rt::Ref<rt::Sprite>& clip);
    bool m_armed = false;
    bool m_disposed = false;
};

class GameStep10_1 : public HoofChildStep {
  public:
    static constexpr double FALL = 200;          // units a picked stone drops
    static constexpr double FALL_SECONDS = 0.6;  // while it fades out
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_hands;
    rt::Ref<rt::MovieClip> m_stone;
    EventMap m_eventMap;
    int m_total = 0;
    int m_currentIndex = 0;
    // The pieces: the clips among the holder's children, in child order.
    std::vector<rt::Ref<rt::MovieClip>> pieces;

  private:
    void pick(const rt::Ref<rt::MovieClip>& piece);
    void fallEnded();
    void finish();
    int m_picked = 0;
    StepRun m_run;
};

class GameStep10_2 : public HoofChildStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_hands;
    rt::Ref<rt::MovieClip> m_stepMC;
    EventMap m_eventMap;

  private:
    void tap();
    int m_lastFrame = 0;
};

class GameStep10_3 : public HoofChildStep {
  public:
    static constexpr double REACH = 45;                // how near the target a shoe is placed
    static constexpr double FIT_X = -6, FIT_Y = 201;  // the fitted shoe, in hoof coordinates
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_main;
    rt::Ref<rt::MovieClip> m_horseShoe;
    rt::Ref<rt::DisplayObject> m_bowl;
    rt::Ref<rt::MovieClip> m_hammer;
    EventMap m_eventMap;
    double m_initX = 0, m_initY = 0;
    rt::Point m_bowlGp;
    std::vector<std::string> m_horseTackList;
    int m_tolLen = 0;
    bool dragging() const { return m_dragging; }
    bool placed() const { return m_placed; }

  private:
    void press();
    void release();
    void startHammer();
    void hit(const rt::Ref<rt::MovieClip>& nail);
    bool m_dragging = false;
    bool m_placed = false;
};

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
