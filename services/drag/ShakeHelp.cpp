/*
 * Tilts a clip each frame according to how far its x has moved; something else has to move it. The
 * clip is held by a counted reference until stop() or the next setShakeData().
 */
#include "services/drag/ShakeHelp.h"

#include "runtime/core/Runtime.h"

namespace game {

namespace {
const char* kListener = "ShakeHelp.frame";
}

ShakeHelp& ShakeHelp::getInstance() {
    return rt::Runtime::current().state<ShakeHelp>();
}

void ShakeHelp::setShakeData(const rt::Ref<rt::DisplayObject>& mc) {
    stop();
    if (!mc) return;
    m_mc = mc;
    m_swing.start(mc->x());
    mc->addEventListener(
        rt::Event::ENTER_FRAME, rt::ListenerId::keyed(kListener, this), [this](rt::Event&) { frame(); },
        false, 0, true);
}

void ShakeHelp::stop() {
    if (!m_mc) return;
    m_mc->removeEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed(kListener, this));
    m_mc.reset();
}

void ShakeHelp::frame() {
    // Off the stage the swing is not stepped, so its trailing position and speed wait unchanged.
    if (!m_mc || !m_mc->onStage()) return;
    m_mc->setRotation(m_swing.step(m_mc->x()));
}

}  // namespace game
