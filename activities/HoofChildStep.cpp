/*
 * Gives the hoof children their shared tools: sending CHANGE and COMPLETE, telling a slide from a
 * press, and putting clips on and off the pointer. watchPresses() must run before slidOnto() can
 * answer true, since it arms the stage listeners that keep m_pressed.
 */
#include "activities/HoofChildStep.h"

#include <cmath>

#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

// --- shared by the children

void HoofChildStep::notifyChange() {
    rt::Event e(rt::Event::CHANGE);
    dispatchEvent(e);
}

void HoofChildStep::notifyComplete() {
    rt::Event e(rt::Event::COMPLETE);
    dispatchEvent(e);
}

void HoofChildStep::watchPresses(const rt::Ref<rt::MovieClip>& main) {
    auto stage = stageOf(main);
    if (!stage) return;
    m_run.on(stage, rt::MouseEvent::MOUSE_DOWN, "hoof.pressed", [this](rt::Event&) { m_pressed = true; });
    m_run.on(stage, rt::MouseEvent::MOUSE_UP, "hoof.pressed", [this](rt::Event&) { m_pressed = false; });
}

bool HoofChildStep::slidOnto(rt::Event& e) const {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    // m_pressed alone could be out of date if a release never reached the stage, so the event's
    // own button state must agree with it.
    return m_pressed && me && me->buttonDown;
}

void HoofChildStep::handCursor(const rt::Ref<rt::MovieClip>& clip) {
    clip->buttonMode = true;
    clip->useHandCursor = true;
}

void HoofChildStep::onPointer(const rt::Ref<rt::MovieClip>& clip) {
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    clip->startDrag(true);
}

void HoofChildStep::stopDragOf(const rt::Ref<rt::Sprite>& clip) {
    if (clip && clip->stage() && clip->stage()->dragging() == clip.get()) clip->stopDrag();
}

}  // namespace game
