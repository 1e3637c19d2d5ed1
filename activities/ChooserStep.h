#pragma once
// Step 1, the horse chooser on stage frame 2. The stage's own picker chooses the horse; this
// step adds the strip of `stepMC.childMain` stepped by the two arrows (19 stops, wrapping), the
// gold clip that follows it, the stored gold and START, which moves the game on. It keeps no
// choice of its own: whatever horse the picker holds at START is the game's horse.
#include <vector>

#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStep1 : public rt::Object, public IGameStep {
  public:
    static constexpr int COUNT = 19;
    GameStep1();
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    int currentIndex() const { return m_currentIndex; }
    const std::vector<int>& posList() const { return m_posList; }
    const StepRun& run() const { return m_run; }

  protected:
    virtual void showNow();
    virtual void __nextHandler();
    void step(int by);
    void moreGame();

    std::vector<int> m_posList;
    int m_currentIndex = 1;
    rt::Ref<rt::MovieClip> m_main;
    rt::Ref<rt::MovieClip> m_stepMC;
    rt::Ref<rt::MovieClip> m_childMain;
    rt::Ref<rt::DisplayObject> m_btnLeft, m_btnRight, m_btnNext, m_btnMoreGame;
    StepRun m_run;
};

class NewGameStep1 : public GameStep1 {
  public:
    NewGameStep1();
    void play(const rt::Ref<rt::MovieClip>& main) override;
    int nowGold() const { return m_nowGold; }

  protected:
    void showNow() override;

    int m_nowGold = 0;
    rt::Ref<rt::MovieClip> m_movieGold;
};

}  // namespace game
