/*
 * Plays three care steps: rubbing a treatment clip over a target, feeding from glasses, and a
 * drink that runs by itself once the hands are brought to the bowl. The first and last begin with
 * a DragHelp drag whose handler, on a hit, hides the dragged clip and starts the second phase;
 * feeding does its own dragging and repeats pick-up, drop and eating clip. All three look up their
 * clips in play(), arm nothing if a required one is lacking, move the progress bar on and call
 * showNext() at the end. dispose() stops a half-finished drag and ends m_run.
 */
#include "activities/TreatSteps.h"

#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

namespace game {

namespace {
rt::Ref<rt::EventDispatcher> stageOf() {
    return rt::Runtime::current().stage().self<rt::EventDispatcher>();
}
rt::Point stagePointer() {
    return rt::Runtime::current().stage().pointer();
}
bool onShape(const rt::Ref<rt::MovieClip>& o, const rt::Point& p) {
    return o && o->hitTestPoint(p.x, p.y, true);
}
void addValue(const rt::Ref<IProgressBar>& bar, int d) {
    if (bar) bar->setValue(bar->value() + d);
}
// A drag the step started and did not end (the step left mid-drag) stops with the step.
void stopDragOf(const rt::Ref<DragHelp>& help, const rt::Ref<rt::MovieClip>& clip) {
    if (!help) return;
    if (help->dragging() && clip) {
        clip->stopDrag();
        clip->setMouseEnabled(true);
    }
    help->dispose();
}
}  // namespace

// --- treatment

void GameStep15::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_run.active()) return;
    GoldEffectGameStep::play(main);
    if (!main) return;
    m_cross = rt::child<rt::MovieClip>(main, "cross");
    m_tool = rt::child<rt::MovieClip>(main, "tool");
    m_toolMovie = rt::child<rt::MovieClip>(main, "toolMovie");
    if (!m_cross || !m_tool || !m_toolMovie) return;
    m_run.begin();
    // The clip stays hidden and deaf to the pointer until crossHandler() reveals it.
    m_toolMovie->setMouseEnabled(false);
    m_toolMovie->setMouseChildren(false);
    m_toolMovie->buttonMode = true;
    m_toolMovie->gotoAndStop(1);
    m_toolMovie->setVisible(false);
    m_help = rt::make<DragHelp>();
    m_help->setData(m_tool, m_cross, [this](bool hit, const std::string& name) { crossHandler(hit, name); });
    if (m_progressBar) m_progressBar->setTotal(HIT_GAIN + m_toolMovie->totalFrames());
}

// A miss leaves the drag help in place; a hit disposes it, swaps the tool for toolMovie at the
// target and starts listening for presses on the stage.
void GameStep15::crossHandler(bool hasHit, const std::string&) {
    if (!hasHit || !m_run.active()) return;
    m_help->dispose();
    m_tool->setVisible(false);
    m_toolMovie->setVisible(true);
    if (m_progressBar) m_progressBar->show();
    addValue(m_progressBar, HIT_GAIN);
    m_toolMovie->setMouseEnabled(true);
    if (auto* parent = m_toolMovie->parent()) {
        // The two clips may have different parents, so the target's origin goes through stage
        // coordinates into those of toolMovie's parent.
        rt::Point at = parent->globalToLocal(m_cross->localToGlobal({0, 0}));
        m_toolMovie->setX(at.x);
        m_toolMovie->setY(at.y);
    }
    m_run.on(stageOf(), rt::MouseEvent::MOUSE_DOWN, "press", [this](rt::Event&) { press(); });
    m_toolMovie->gotoAndStop(1);
}

void GameStep15::press() {
    // armed again on every press: one release watch and one tick at most
    m_run.on(stageOf(), rt::MouseEvent::MOUSE_UP, "release", [this](rt::Event&) { release(); });
    if (m_pet) m_run.on(m_pet, rt::Event::ENTER_FRAME, "treat", [this](rt::Event&) { tick(); });
}

void GameStep15::release() {
    m_run.off(stageOf(), rt::MouseEvent::MOUSE_UP, "release");
    m_run.off(m_pet, rt::Event::ENTER_FRAME, "treat");
}

// Called once a frame while the button is held, so holding still over the clip or the target
// counts as rubbing. Moving off or letting go pauses the treatment at the current frame without
// resetting it. A clip of 30 frames takes 29 such ticks to reach its end, and the 30th starts the
// fade.
void GameStep15::tick() {
    rt::Point p = stagePointer();
    if (!onShape(m_toolMovie, p) && !onShape(m_cross, p)) return;
    if (m_toolMovie->currentFrame() >= m_toolMovie->totalFrames()) {
        // The listeners go before the fade starts; otherwise a further press would bring tick()
        // back and start the fade again.
        release();
        m_run.off(stageOf(), rt::MouseEvent::MOUSE_DOWN, "press");
        m_fading = true;
        rt::TweenOptions options;
        options.ease = rt::Eases::quadOut();
        options.onComplete = [this] { completeEnd(); };
        m_run.tween("fade", m_toolMovie, FADE_SECONDS, {{"alpha", 0.0}}, std::move(options));
        return;
    }
    m_toolMovie->nextFrame();
    addValue(m_progressBar, 1);
}

// The target stays visible until the fade is over, and only then does the game move on.
void GameStep15::completeEnd() {
    m_fading = false;
    m_cross->setVisible(false);
    showNext();
}

void GameStep15::dispose() {
    GoldEffectGameStep::dispose();
    if (!m_run.active()) return;
    stopDragOf(m_help, m_tool);
    m_fading = false;
    m_run.end();  // the press, release and tick listeners and the fade with its end
}

// --- feeding

void GameStep16::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    if (!main) return;
    m_bowl = rt::child<rt::MovieClip>(main, "bowl");
    m_movie = rt::child<rt::MovieClip>(main, "movie");
    if (!m_bowl || !m_movie) return;
    m_armed = true;
    m_run.begin();
    for (int i = 1; i <= GLASSES; ++i) {
        auto glass = rt::child<rt::MovieClip>(main, "glass" + std::to_string(i));
        if (!glass) continue;
        glass->setMouseEnabled(true);
        glass->setMouseChildren(false);
        glass->buttonMode = true;
        // The listeners hold the glass weakly, so they do not by themselves keep the clip alive.
        rt::WeakRef<rt::MovieClip> weak = glass;
        m_eventMap.addListener(glass, rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("feed.down", this),
                               [this, weak](rt::Event&) {
                                   if (auto g = weak.lock()) pickUp(g, false, true);
                               });
        // Rolling onto a glass with the button already down picks it up as well, so a press need
        // not begin on it.
        m_eventMap.addListener(glass, rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed("feed.over", this),
                               [this, weak](rt::Event& e) {
                                   auto* m = dynamic_cast<rt::MouseEvent*>(&e);
                                   if (auto g = weak.lock()) pickUp(g, true, m && m->buttonDown);
                               });
    }
    m_movie->setVisible(false);
    m_movie->gotoAndStop(1);
    m_movie->addFrameScript(m_movie->totalFrames(), m_run.guard([this] { endMovie(); }));
    rt::Point corner = m_bowl->localToGlobal({0, 0});
    rt::Rectangle size = m_bowl->getBounds(m_main.get());
    m_highRect = {corner.x, corner.y, size.width, size.height};
    if (m_progressBar) m_progressBar->setTotal(GLASSES);
}

// glass2 is paired with glass2_shadow; the result is null when there is no such child.
rt::Ref<rt::MovieClip> GameStep16::shadowOf(const rt::Ref<rt::MovieClip>& glass) const {
    return m_main ? rt::child<rt::MovieClip>(m_main, glass->name() + "_shadow") : nullptr;
}

// The position is saved before startDrag(), which moves the glass to the pointer, since release()
// puts it back there. Nothing can be picked up while the eating clip plays.
void GameStep16::pickUp(const rt::Ref<rt::MovieClip>& glass, bool rolledOver, bool buttonDown) {
    if (!m_armed || m_isEating) return;
    if (rolledOver && !buttonDown) return;
    // One glass at a time, pressed or rolled onto: a second press while one is carried (a
    // second finger) would leave the first stuck on the pointer, never to be fed.
    if (isDraging) return;
    m_currentGlass = glass;
    m_initX = glass->x();
    m_initY = glass->y();
    glass->setMouseEnabled(false);
    glass->startDrag(true);
    isDraging = true;
    if (auto shadow = shadowOf(glass)) shadow->setVisible(false);
    ShakeHelp::getInstance().setShakeData(glass);
    CursorManager::getInstance().addHandsItem(glass);
    m_eventMap.addListener(stageOf(), rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed("feed.up", this),
                           [this](rt::Event& e) { release(e); });
}

// The glass returns to its starting place on a hit as well as a miss; a miss shows its shadow
// again, a hit hides the glass and plays the eating clip. m_isEating then blocks pickUp() until
// endMovie() clears it.
void GameStep16::release(rt::Event& e) {
    m_eventMap.removeListener(stageOf(), rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed("feed.up", this));
    if (!m_armed || !isDraging || !m_currentGlass) return;
    auto glass = m_currentGlass;
    isDraging = false;
    ShakeHelp::getInstance().stop();
    glass->stopDrag();
    glass->setMouseEnabled(true);
    glass->setX(m_initX);
    glass->setY(m_initY);
    // The event's own point is preferred; the stage pointer serves when the event carries no mouse
    // data.
    auto* m = dynamic_cast<rt::MouseEvent*>(&e);
    rt::Point pt = m ? rt::Point{m->stageX, m->stageY} : stagePointer();
    if (!isBetween(pt, m_highRect)) {
        if (auto shadow = shadowOf(glass)) shadow->setVisible(true);
        return;
    }
    MusicController::getInstance().playSound(MusicNameDefined::GLASS, 1);
    showProgessBar();
    addValue(m_progressBar, 1);
    m_movie->setVisible(true);
    m_movie->gotoAndPlay(1);
    m_isEating = true;
    glass->setVisible(false);
    CursorManager::getInstance().addHandsItem(nullptr);
}

// The edges count as outside: with a rectangle at (100, 200) sized 80 by 50, (101, 201) is in and
// (100, 220) is not.
bool GameStep16::isBetween(const rt::Point& pt, const rt::Rectangle& rect) {
    return pt.x > rect.x && pt.x < rect.x + rect.width && pt.y > rect.y && pt.y < rect.y + rect.height;
}

void GameStep16::endMovie() {
    if (!m_armed) return;
    m_isEating = false;
    m_movie->setVisible(false);
    m_movie->gotoAndStop(1);
    // A glass counts when its clip has finished, not when it is dropped, so the last serving is
    // seen to the end before the step completes.
    if (++m_tol == GLASSES) {
        showNext();
        MusicController::getInstance().playSound(MusicNameDefined::VERY_NICE, 1);
    }
}

void GameStep16::dispose() {
    GoldEffectGameStep::dispose();
    if (!m_armed) return;
    m_armed = false;
    if (isDraging && m_currentGlass) {
        m_currentGlass->stopDrag();
        m_currentGlass->setMouseEnabled(true);
    }
    m_eventMap.removeAllListener();
    isDraging = false;
    m_run.end();  // the eating clip's end no longer reaches this step
}

// --- drinking

void GameStep17::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_run.active()) return;
    GoldEffectGameStep::play(main);
    if (!main) return;
    m_movie = rt::child<rt::MovieClip>(main, "movie");
    m_hands = rt::child<rt::MovieClip>(main, "hands");
    m_bowl = rt::child<rt::MovieClip>(main, "bowl");
    if (!m_movie || !m_hands || !m_bowl) return;
    m_run.begin();
    m_movie->gotoAndStop(1);
    m_movie->setVisible(false);
    m_hands->buttonMode = true;
    m_help = rt::make<DragHelp>();
    m_help->setData(m_hands, m_bowl, [this](bool hit, const std::string& name) { handler(hit, name); });
    if (m_progressBar) m_progressBar->setTotal(TOTAL);
}

void GameStep17::handler(bool hasHit, const std::string&) {
    if (!hasHit || !m_run.active()) return;
    m_help->dispose();
    if (m_progressBar) m_progressBar->show();
    addValue(m_progressBar, HIT_GAIN);
    m_hands->setVisible(false);
    m_movie->setVisible(true);
    m_movie->gotoAndPlay(1);
    m_run.on(m_movie, rt::Event::ENTER_FRAME, "drink", [this](rt::Event&) { tick(); });
    auto& music = MusicController::getInstance();
    // The sound is started only if it is not already playing, so it does not overlap itself.
    if (!music.isActive(MusicNameDefined::PET_DRINK)) music.play(MusicNameDefined::PET_DRINK, 2);
}

// The bar moves one per frame while the clip plays, then is set straight to its total on the last
// frame, so TOTAL need not match HIT_GAIN plus the clip's length.
void GameStep17::tick() {
    addValue(m_progressBar, 1);
    if (m_movie->currentFrame() < m_movie->totalFrames()) return;
    MusicController::getInstance().stop(MusicNameDefined::PET_DRINK);
    m_run.off(m_movie, rt::Event::ENTER_FRAME, "drink");
    m_movie->stop();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->total());
    m_movie->setVisible(false);
    showNext();
}

void GameStep17::dispose() {
    GoldEffectGameStep::dispose();
    if (!m_run.active()) return;
    // The hands come off the pointer if the step is left before they reach the bowl.
    stopDragOf(m_help, m_hands);
    // left while drinking: its sound ends with it
    if (drinking()) MusicController::getInstance().stop(MusicNameDefined::PET_DRINK);
    m_run.end();
}

}  // namespace game
