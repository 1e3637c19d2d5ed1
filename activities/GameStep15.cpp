/*
 * Has a tool dragged onto a spot and then plays the treatment clip while the button is held there.
 * DragHelp reports the drop to crossHandler(), which swaps the tool for the clip and arms press().
 * press() hooks the release watch and the per-frame tick(), and release() unhooks both. tick()
 * moves the clip on by one frame; once the last is reached it starts the fade, whose end shows the
 * next button.
 */
#include "activities/GameStep15.h"

#include "activities/StepKit.h"
#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

// --- treatment

void GameStep15::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_run.active()) return;
    GoldEffectGameStep::play(main);
    if (!main) return;
    m_cross = rt::child<rt::MovieClip>(main, "cross");
    m_tool = rt::child<rt::MovieClip>(main, "tool");
    m_toolMovie = rt::child<rt::MovieClip>(main, "toolMovie");
    if (!m_cross || !m_tool || !m_toolMovie) return;
    m_toolMovie->setMouseEnabled(false);
    m_toolMovie->setMouseChildren(false);
    m_toolMovie->buttonMode = true;
    m_toolMovie->gotoAndStop(1);
    m_toolMovie->setVisible(false);
    m_help = rt::make<DragHelp>();
    m_help->setData(m_tool, m_cross, [this](bool hit, const std::string& name) { crossHandler(hit, name); });
    if (m_progressBar) m_progressBar->setTotal(HIT_GAIN + m_toolMovie->totalFrames());
}

void GameStep15::crossHandler(bool hasHit, const std::string&) {
    if (!hasHit || !m_run.active()) return;
    // The drag is over after the first hit, so a second drop cannot add HIT_GAIN again. A miss
    // returns above and leaves the drag in place.
    m_help->dispose();
    m_tool->setVisible(false);
    m_toolMovie->setVisible(true);
    if (m_progressBar) m_progressBar->show();
    addValue(m_progressBar, HIT_GAIN);
    m_toolMovie->setMouseEnabled(true);
    if (auto* parent = m_toolMovie->parent()) {
        // The clip and the spot may have different parents, so the spot's origin goes through
        // stage coordinates into those of the clip's parent.
        rt::Point at = parent->globalToLocal(m_cross->localToGlobal({0, 0}));
        m_toolMovie->setX(at.x);
        m_toolMovie->setY(at.y);
    }
    // The press may begin anywhere on the stage; tick() decides whether the pointer is at the
    // right place.
    m_run.on(runtimeStage(), rt::MouseEvent::MOUSE_DOWN, "press", [this](rt::Event&) { press(); });
    m_toolMovie->gotoAndStop(1);
}

void GameStep15::press() {
    // armed again on every press: one release watch and one tick at most
    m_run.on(runtimeStage(), rt::MouseEvent::MOUSE_UP, "release", [this](rt::Event&) { release(); });
    if (m_pet) m_run.on(m_pet, rt::Event::ENTER_FRAME, "treat", [this](rt::Event&) { tick(); });
}

void GameStep15::release() {
    m_run.off(runtimeStage(), rt::MouseEvent::MOUSE_UP, "release");
    m_run.off(m_pet, rt::Event::ENTER_FRAME, "treat");
}

void GameStep15::tick() {
    rt::Point p = stagePointer();
    // Off the spot the tick stays hooked and the clip holds its frame, so sliding back goes on
    // from there without a new press.
    if (!overShape(m_toolMovie, p) && !overShape(m_cross, p)) return;
    // Tested before the clip moves: with 5 frames, four ticks lead from frame 1 to 5 and the fifth
    // starts the fade.
    if (m_toolMovie->currentFrame() >= m_toolMovie->totalFrames()) {
        release();
        // With the tick and the press both off, nothing can start a second fade while this one
        // runs.
        m_run.off(runtimeStage(), rt::MouseEvent::MOUSE_DOWN, "press");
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

void GameStep15::completeEnd() {
    m_fading = false;
    m_cross->setVisible(false);
    showNext();
}

void GameStep15::endWork() {
    stopDragOf(m_help, m_tool);
    // A fade cut short may not reach completeEnd(), so the flag is cleared here too.
    m_fading = false;
}

}  // namespace game
