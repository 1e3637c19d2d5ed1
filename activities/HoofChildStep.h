#pragma once
// A child step of the hoof-care step (GameStep10): given the hoof clip through play(), it
// reports one unit of progress with CHANGE and the end of its task with COMPLETE. Whatever a
// child armed (listeners, falls, frame actions, the drag) ends with its dispose().
#include <functional>
#include <string>
#include <vector>

#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

// A child step of the hoof: given the hoof clip through play(), a source of CHANGE and COMPLETE.
class HoofChildStep : public rt::EventDispatcher, public IGameStep {
  public:
    bool armed() const { return m_run.active(); }
    const StepRun& run() const { return m_run; }

  protected:
    void notifyChange();
    void notifyComplete();
    // Notes on the stage whether the pointer is held down. A roll-over acts only when it slides
    // onto its target with the pointer already down: the roll-over that a press itself brings
    // (the finger landing on the target) is the press, not a second tap.
    void watchPresses(const rt::Ref<rt::MovieClip>& main);
    bool slidOnto(rt::Event& e) const;
    bool m_pressed = false;
    // Stops the stage's drag when it is this clip's.
    static void stopDragOf(const rt::Ref<rt::Sprite>& clip);
    // The listener keys of the children's taps, slides and releases.
    static inline const std::string kTap = "hoof.tap", kOver = "hoof.over", kRelease = "hoof.release";
    static void handCursor(const rt::Ref<rt::MovieClip>& clip);
    // Follows the pointer with its origin under it and takes no pointer input, nor its children.
    static void onPointer(const rt::Ref<rt::MovieClip>& clip);
    // What the child arms while it runs (listeners, falls): begun in play(), ended in dispose().
    StepRun m_run;
    bool m_disposed = false;
};

}  // namespace game
