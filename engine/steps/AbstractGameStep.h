#pragma once
// The base of the horse game's care and race steps: on the frame the controller has just
// shown it puts the chosen horse on `pet`, arms the Next button `btnNext`, hides and resets
// the progress bar, and shows the stored gold in `txtGold`. Next disposes the step and posts
// MID_LOADING (passed on as NEXT_GAME); dispose() may run twice, the second call changes
// nothing. Missing children are skipped: every frame need not have them all.
// The step's work (listeners, delays, tweens armed through m_run) is the base's: play() begins
// the run and dispose() ends it, after the step's own endWork(), so no work of a step outlives it.
#include <string>

#include "engine/panels/IProgressBar.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class AbstractGameStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    // What tests and later steps read.
    const rt::Ref<rt::MovieClip>& main() const { return m_main; }
    int nowGold() const { return m_nowGold; }
    bool isShowProgressBar() const { return m_isShowProgressBar; }
    const StepRun& run() const { return m_run; }

  protected:
    virtual std::string progressBarName() const { return "progressBar"; }
    void showProgessBar();  // spelled so on purpose: the steps call it by this name
    void showNext();
    // What the step undoes when it is disposed while its run is on, before the run ends.
    virtual void endWork() {}

    rt::Ref<rt::MovieClip> m_main;
    rt::Ref<rt::MovieClip> m_pet;
    rt::Ref<rt::DisplayObject> m_nextBtn;
    rt::Ref<IProgressBar> m_progressBar;
    int m_nowGold = 0;
    bool m_isShowProgressBar = false;
    StepRun m_run;

  private:
    void nextClick();
    bool m_nextShown = false;
};

}  // namespace game
