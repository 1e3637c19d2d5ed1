#pragma once
// The least steps: what the step list holds at an index until that index's activity is
// built. Each shows its frame, arms the frame's way on and moves the game on through the game
// bus with the events the activity will send, so the whole game can be walked end to end.
#include <vector>

#include "engine/EngineHooks.h"
#include "engine/steps/GoldEffectGameStep.h"

namespace game {

// The horse chooser (index 1): Start `btnNext1` sends NEXT_GAME, `btnMoreGame1` MORE_GAME.
class LeastChooserStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

  private:
    void start();
    void moreGame();
    rt::Ref<rt::DisplayObject> m_start, m_more;
};

// A care step (indices 2 to 19): its Next is armed and shown at once.
class LeastCareStep : public GoldEffectGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
};

// A tool frame (indices 14 to 16): the frame's own tool clip `bgclip` shows Next when done.
class LeastToolStep : public GoldEffectGameStep {};

// The race (index 20): the race scene's dialog shows its win page; Next sends NEXT_GAME,
// More sends MORE_GAME.
class LeastRaceStep : public GoldEffectGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
};

// Dress-up (index 21): Show `btnShow` sends NEXT_GAME once the figure is dressed; until the
// design list is built the figure counts as dressed at once.
class LeastDressStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

  private:
    void show();
    rt::Ref<rt::DisplayObject> m_show;
};

// The ending (index 22): arms the print button; sends nothing.
class LeastEndStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

  private:
    void print();
    rt::Ref<rt::DisplayObject> m_print;
};

// The 23 classes of the list with their names, least steps after the opening step.
std::vector<StepClass> leastStepList();

}  // namespace game
