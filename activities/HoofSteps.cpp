/*
 * Runs the hoof care as a chain of children, one per hoof frame, with the host choosing the next
 * child from the frame the hoof stands on. setGameStep() drops the old child, moves the hoof, then
 * makes, listens to and plays the new one. A child's COMPLETE comes back through childComplete(),
 * which either starts the next child or ends the step. That call runs while the child is still
 * inside its own method, so the children hold a reference to themselves while they notify and test
 * m_armed again before going on.
 */
#include "activities/HoofSteps.h"

#include <cmath>

#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

namespace game {

namespace {
const std::string kTap = "hoof.tap";
const std::string kOver = "hoof.over";
const std::string kRelease = "hoof.release";

rt::Ref<rt::EventDispatcher> stageOf(const rt::Ref<rt::MovieClip>& clip) {
    // Null while the clip is off the stage, so a caller that arms something must test the result
    // first.
    if (!clip || !clip->stage()) return nullptr;
    return clip->stage()->self<rt::EventDispatcher>();
}
void handCursor(const rt::Ref<rt::MovieClip>& clip) {
    clip->buttonMode = true;
    clip->useHandCursor = true;
}
// Follows the pointer with its origin under it and takes no pointer input, nor its children.
void onPointer(const rt::Ref<rt::MovieClip>& clip) {
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    clip->startDrag(true);
}
}  // namespace

// --- shared by the children

void HoofChildStep::notifyChange() {
    rt::Event e(rt::Event::CHANGE);
    dispatchEvent(e);
}

void HoofChildStep::notifyComplete() {
    rt::Event e(rt::Event::COMPLETE);
    dispatchEvent(e);
}

void HoofChildStep::watchPresses(const rt::Ref<rt::MovieClip>& main, EventMap& map) {
    auto stage = stageOf(main);
    if (!stage) return;
    map.addListener(stage, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("hoof.pressed", this),
                    [this](rt::Event&) { m_pressed = true; });
    map.addListener(stage, rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed("hoof.pressed", this),
                    [this](rt::Event&) { m_pressed = false; });
}

bool HoofChildStep::slidOnto(rt::Event& e) const {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    return m_pressed && me && me->buttonDown;
}

void HoofChildStep::stopDragOf(const rt::Ref<rt::Sprite>& clip) {
    // The stage knows one dragged object at a time; without the comparison, ending this clip's
    // drag could drop a clip that something else has since picked up.
    if (clip && clip->stage() && clip->stage()->dragging() == clip.get()) clip->stopDrag();
}

// --- stones (hoof frame 1)

void GameStep10_1::play(const rt::Ref<rt::MovieClip>& main) {
    // m_disposed makes a child single-use: once dispose() has run, even before play(), it can't be
    // armed again.
    if (m_armed || m_disposed || !main) return;
    m_armed = true;
    m_run.begin();
    watchPresses(main, m_eventMap);
    if ((m_hands = rt::child<rt::MovieClip>(main, "hands"))) {
        onPointer(m_hands);
        m_hands->setVisible(true);
    }
    if ((m_stone = rt::child<rt::MovieClip>(main, "stone"))) {
        // Only the clips are pieces: the holder's art and captions are no stones to pick, and
        // counting them would leave the fall count short of the total for good.
        for (int i = 0; i < m_stone->numChildren(); ++i) {
            auto c = m_stone->getChildAt(i);
            if (c->isMovieClip()) pieces.push_back(std::static_pointer_cast<rt::MovieClip>(c));
        }
    }
    for (auto& piece : pieces) {
        handCursor(piece);
        piece->setMouseEnabled(true);
        piece->setMouseChildren(false);
        // The handler is registered on the piece itself, so a strong capture could keep the piece
        // alive through its own listener.
        rt::WeakRef<rt::MovieClip> weak = piece;
        m_eventMap.addListener(piece, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kTap, this),
                               [this, weak](rt::Event&) {
                                   if (auto p = weak.lock()) pick(p);
                               });
        m_eventMap.addListener(piece, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this),
                               [this, weak](rt::Event& e) {
                                   if (!slidOnto(e)) return;
                                   if (auto p = weak.lock()) pick(p);
                               });
    }
    // Fixed here, before the first pick; fallEnded() compares its count of finished falls with it.
    m_total = int(pieces.size());
    if (m_hands) CursorManager::getInstance().addHandsItem(m_hands);
    // A hoof without stones has nothing to pick: the child is done at once.
    if (m_total == 0) finish();
}

void GameStep10_1::pick(const rt::Ref<rt::MovieClip>& piece) {
    if (!m_armed) return;
    auto keep = self();
    // each piece reacts to its first tap only
    m_eventMap.removeListener(piece, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kTap, this));
    m_eventMap.removeListener(piece, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this));
    // A falling stone must not catch the pointer in front of the stones still to be picked.
    piece->setMouseEnabled(false);
    rt::TweenOptions fall;
    fall.ease = rt::Eases::quadOut();
    fall.onComplete = [this] { fallEnded(); };
    // m_picked gives each fall its own key (fall0, fall1, ...), so several stones can fall at the
    // same time. A stone at y 120 ends at 320, fully transparent.
    m_run.tween("fall" + std::to_string(m_picked++), piece, FALL_SECONDS,
                {{"y", piece->y() + FALL}, {"alpha", 0}}, std::move(fall));
    notifyChange();
}

void GameStep10_1::fallEnded() {
    if (!m_armed) return;
    // Counts falls that have ended, not taps: with 12 stones, COMPLETE waits for the twelfth to
    // land, so the hoof doesn't change frame under a stone still falling.
    ++m_currentIndex;
    if (m_currentIndex == m_total) finish();
}

void GameStep10_1::finish() {
    // COMPLETE makes the host dispose this child and let go of it while dispatchEvent() is still
    // running on it; the extra reference keeps it alive until the call returns.
    auto keep = self();
    stopDragOf(m_hands);
    rt::Mouse::show();
    notifyComplete();
}

void GameStep10_1::dispose() {
    m_disposed = true;
    if (!m_armed) return;
    // Cleared before the listeners and falls are ended, so a callback arriving during the teardown
    // returns at its m_armed test.
    m_armed = false;
    m_eventMap.removeAllListener();
    m_run.end();
    stopDragOf(m_hands);
    CursorManager::getInstance().addHandsItem(nullptr);
}

// --- cleaning (hoof frame 2)

void GameStep10_2::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed || m_disposed || !main) return;
    m_armed = true;
    watchPresses(main, m_eventMap);
    m_stepMC = rt::child<rt::MovieClip>(main, "stepMC");
    if (m_stepMC) m_stepMC->gotoAndStop(1);
    if ((m_hands = rt::child<rt::MovieClip>(main, "hands"))) {
        m_hands->setVisible(true);
        onPointer(m_hands);
    }
    rt::Mouse::hide();
    if (m_stepMC) {
        m_eventMap.addListener(m_stepMC, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kTap, this),
                               [this](rt::Event&) { tap(); });
        m_eventMap.addListener(m_stepMC, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this),
                               [this](rt::Event& e) {
                                   if (slidOnto(e)) tap();
                               });
        // Kept because dispose() has to clear the script from the same frame it was set on.
        m_lastFrame = m_stepMC->totalFrames();
        // The step holds the clip and the clip holds this script, so a strong capture would tie
        // the two in a cycle. The weak one also lets the script do nothing once the step is gone.
        rt::WeakRef<GameStep10_2> me = self<GameStep10_2>();
        m_stepMC->addFrameScript(m_lastFrame, [me] {
            auto step = me.lock();
            if (step && step->m_armed) step->notifyComplete();
        });
    }
    if (m_hands) CursorManager::getInstance().addHandsItem(m_hands);
}

void GameStep10_2::tap() {
    if (!m_armed || !m_stepMC) return;
    auto keep = self();
    if (m_hands) {
        stopDragOf(m_hands);
        m_hands->setVisible(false);
    }
    rt::Mouse::show();
    m_stepMC->gotoAndPlay(1);
    // If starting the clip ran its last-frame script at once, as a one-frame clip might, the host
    // would already have disposed this step; then no further progress is reported.
    if (m_armed) notifyChange();
}

void GameStep10_2::dispose() {
    m_disposed = true;
    if (!m_armed) return;
    m_armed = false;
    m_eventMap.removeAllListener();
    if (m_stepMC) m_stepMC->addFrameScript(m_lastFrame, {});
    stopDragOf(m_hands);
    rt::Mouse::show();
    CursorManager::getInstance().addHandsItem(nullptr);
}

// --- shoe and nails (hoof frame 3)

void GameStep10_3::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed || m_disposed || !main) return;
    m_armed = true;
    m_main = main;
    watchPresses(main, m_eventMap);
    m_horseShoe = rt::child<rt::MovieClip>(main, "horseShoe");
    m_bowl = rt::child(main, "bowl");
    m_hammer = rt::child<rt::MovieClip>(main, "hammer");
    if (m_hammer) m_hammer->setVisible(false);
    // Without a shoe there is nothing to drag, and the child stays armed with just the press watch
    // until it is disposed.
    if (!m_horseShoe) return;
    handCursor(m_horseShoe);
    m_horseShoe->setMouseEnabled(true);
    m_horseShoe->setMouseChildren(false);
    // The resting place, to which release() returns a shoe dropped too far from the bowl.
    m_initX = m_horseShoe->x();
    m_initY = m_horseShoe->y();
    m_eventMap.addListener(m_horseShoe, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kTap, this),
                           [this](rt::Event&) { press(); });
    m_eventMap.addListener(m_horseShoe, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this),
                           [this](rt::Event& e) {
                               if (slidOnto(e)) press();
                           });
    // Taken once in stage coordinates, because release() measures the shoe's origin in the same
    // space, whatever parents the two clips have.
    if (m_bowl) m_bowlGp = m_bowl->localToGlobal({0, 0});
    for (int i = 0; i < m_horseShoe->numChildren(); ++i) {
        auto c = m_horseShoe->getChildAt(i);
        // A prefix test: "tack3" is taken, "oldtack3" is not. Names are stored instead of clips
        // because startHammer() looks the nails up again after the hoof has changed frame.
        if (c->isMovieClip() && c->name().rfind("tack", 0) == 0) m_horseTackList.push_back(c->name());
    }
}

void GameStep10_3::press() {
    // A press and a slide can both lead here, so a shoe already held or already fitted ignores the
    // second call.
    if (!m_armed || m_dragging || m_placed) return;
    auto stage = stageOf(m_main);
    if (!stage) return;
    m_dragging = true;
    // Listened for on the stage, since the shoe takes no pointer input while it is dragged and
    // would miss its own release.
    m_eventMap.addListener(stage, rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed(kRelease, this),
                           [this](rt::Event&) { release(); });
    m_horseShoe->setMouseEnabled(false);
    m_horseShoe->startDrag(false);
    ShakeHelp::getInstance().setShakeData(m_horseShoe);
}

void GameStep10_3::release() {
    if (!m_armed || !m_dragging) return;
    auto keep = self();
    m_dragging = false;
    m_eventMap.removeListener(stageOf(m_main), rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed(kRelease, this));
    m_horseShoe->setMouseEnabled(true);
    stopDragOf(m_horseShoe);
    ShakeHelp::getInstance().stop();
    rt::Point at = m_horseShoe->localToGlobal({0, 0});
    // the origin has come through the stage's transforms: a drop right at the reach must not
    // miss by a rounding error
    if (std::hypot(at.x - m_bowlGp.x, at.y - m_bowlGp.y) > REACH + 1e-6) {
        m_horseShoe->setX(m_initX);
        m_horseShoe->setY(m_initY);
        return;
    }
    // Set before CHANGE goes out, so a press arriving from then on can't pick the fitted shoe up
    // again.
    m_placed = true;
    notifyChange();
    if (!m_armed) return;
    rt::Point fit{FIT_X, FIT_Y};
    // The fit is given in hoof coordinates, but x and y count in the shoe's parent. For a parent
    // shifted by (10, 20) inside the hoof, (-6, 201) becomes (-16, 181).
    if (auto* parent = m_horseShoe->parent(); parent && parent != m_main.get())
        fit = parent->globalToLocal(m_main->localToGlobal(fit));
    m_horseShoe->setX(fit.x);
    m_horseShoe->setY(fit.y);
    // Opens the shoe's children to the pointer: the nails lie inside it, and play() had shut them
    // off so that the shoe was dragged as a whole.
    m_horseShoe->setMouseChildren(true);
    m_eventMap.removeListener(m_horseShoe, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kTap, this));
    m_eventMap.removeListener(m_horseShoe, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this));
    startHammer();
}

void GameStep10_3::startHammer() {
    // Moves the hoof one frame on by itself, without the host; childComplete() later reads this
    // new frame. The nails are looked up after the move, as a frame change may replace clips.
    m_main->nextFrame();
    m_main->stop();
    if (!m_armed) return;
    if (m_hammer) {
        m_hammer->setVisible(true);
        onPointer(m_hammer);
    }
    for (const auto& name : m_horseTackList) {
        auto nail = rt::child<rt::MovieClip>(m_horseShoe, name);
        if (!nail) continue;
        rt::WeakRef<rt::MovieClip> weak = nail;
        m_eventMap.addListener(nail, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kTap, this),
                               [this, weak](rt::Event&) {
                                   if (auto n = weak.lock()) hit(n);
                               });
        m_eventMap.addListener(nail, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this),
                               [this, weak](rt::Event& e) {
                                   if (!slidOnto(e)) return;
                                   if (auto n = weak.lock()) hit(n);
                               });
        handCursor(nail);
        nail->setMouseEnabled(true);
        nail->setMouseChildren(false);
    }
    if (m_hammer) {
        ShakeHelp::getInstance().setShakeData(m_hammer);
        CursorManager::getInstance().addHandsItem(m_hammer);
    }
}

void GameStep10_3::hit(const rt::Ref<rt::MovieClip>& nail) {
    if (!m_armed) return;
    auto keep = self();
    // each nail reacts once
    m_eventMap.removeListener(nail, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kTap, this));
    m_eventMap.removeListener(nail, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this));
    nail->setMouseEnabled(false);
    if (m_hammer) m_hammer->gotoAndPlay(1);
    nail->gotoAndPlay(1);
    MusicController::getInstance().playSound(MusicNameDefined::HORSE_SHOE, 1);
    notifyChange();
    if (!m_armed) return;
    ++m_tolLen;
    // The nail that brings the count up to the number of stored names ends the task; with seven
    // names that is the seventh hit.
    if (m_tolLen != int(m_horseTackList.size())) return;
    if (m_hammer) {
        stopDragOf(m_hammer);
        m_hammer->setVisible(false);
    }
    notifyComplete();
}

void GameStep10_3::dispose() {
    m_disposed = true;
    if (!m_armed) return;
    // From here on press(), release() and hit() return at once. The drags are stopped afterwards
    // for both shoe and hammer, as the child may be left during either part.
    m_armed = false;
    ShakeHelp::getInstance().stop();
    m_eventMap.removeAllListener();
    m_dragging = false;
    stopDragOf(m_horseShoe);
    stopDragOf(m_hammer);
    CursorManager::getInstance().addHandsItem(nullptr);
}

// --- the host

GameStep10::GameStep10() {
    // The order matters: entry 0 runs on hoof frame 1, entry 1 on frame 2, entry 2 on frame 3.
    m_clzList = {{"GameStep10_1", [] { return rt::Ref<HoofChildStep>(rt::make<GameStep10_1>()); }},
                 {"GameStep10_2", [] { return rt::Ref<HoofChildStep>(rt::make<GameStep10_2>()); }},
                 {"GameStep10_3", [] { return rt::Ref<HoofChildStep>(rt::make<GameStep10_3>()); }}};
}

void GameStep10::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_started) return;  // a step object is started once
    m_started = m_playing = true;
    GoldEffectGameStep::play(main);
    if (!main || !(m_petMouth = rt::child<rt::MovieClip>(main, "petMouth"))) return;
    m_petMouth->gotoAndStop(1);
    if (m_progressBar) m_progressBar->setTotal(TOTAL);
    setGameStep(1);
}

void GameStep10::dropChild() {
    if (!m_currentStep) return;
    // The member is emptied before dispose() runs, so a nested call finds no child and returns.
    // The listeners go first too, so nothing the child sends while ending can move the bar or the
    // hoof.
    auto child = std::move(m_currentStep);
    m_currentStep = nullptr;
    child->removeEventListener(rt::Event::CHANGE, this, &GameStep10::childChange);
    child->removeEventListener(rt::Event::COMPLETE, this, &GameStep10::childComplete);
    child->dispose();
}

void GameStep10::setGameStep(int frame) {
    // The old child goes before the hoof moves; otherwise its listeners and frame script would
    // still be armed on a frame that isn't its own.
    dropChild();
    if (!m_playing || !m_petMouth) return;
    m_petMouth->gotoAndStop(frame);
    // a hoof with more frames than children has nothing more to run
    if (frame < 1 || frame > int(m_clzList.size())) return;
    auto child = m_clzList[size_t(frame - 1)].make();
    m_currentStep = child;
    // Both listeners must be in place before play(): a hoof without stones completes inside that
    // call, which leads back into setGameStep(2) before this one has returned. The local child
    // reference keeps the first child alive meanwhile.
    child->addEventListener(rt::Event::CHANGE, this, &GameStep10::childChange);
    child->addEventListener(rt::Event::COMPLETE, this, &GameStep10::childComplete);
    child->play(m_petMouth);
}

void GameStep10::childChange() {
    if (!m_playing) return;
    showProgessBar();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
}

void GameStep10::childComplete() {
    if (!m_playing || m_finished || !m_petMouth) return;
    auto keep = self();
    // The shoe child starts on frame 3 and moves the hoof to frame 4, so with a four-frame hoof
    // its COMPLETE ends the step here. m_finished lets that happen once.
    if (m_petMouth->currentFrame() >= m_petMouth->totalFrames()) {
        m_finished = true;
        showNext();
        MusicController::getInstance().playSound(MusicNameDefined::GREAT, 1);
        return;
    }
    setGameStep(m_petMouth->currentFrame() + 1);
}

void GameStep10::dispose() {
    GoldEffectGameStep::dispose();
    // Cleared before the child is dropped, so setGameStep() can't start another child after the
    // host has ended.
    m_playing = false;
    dropChild();
}

}  // namespace game
