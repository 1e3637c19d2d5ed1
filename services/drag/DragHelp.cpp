/*
 * Lets the player carry a tool clip and reports whether it was dropped on the bowl. setData() arms
 * the tool, pickUp() starts the drag and listens on the stage for the mouse button, and release()
 * puts the tool back and calls the end function with the result and the tool's name. ShakeHelp
 * gets the tool at pick-up and is stopped at release.
 */
#include "services/drag/DragHelp.h"

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "services/drag/ShakeHelp.h"

namespace game {

namespace {
const char* kDown = "DragHelp.down";
const char* kOver = "DragHelp.over";
const char* kUp = "DragHelp.up";
}  // namespace

void DragHelp::setData(const rt::Ref<rt::Sprite>& handsMC, const rt::Ref<rt::DisplayObject>& bowlMC,
                       EndFun endFun) {
    // Runs before the members change, while m_handsMC still points to the old tool whose listeners
    // must come off. A null handsMC therefore just disarms the helper.
    dispose();
    if (!handsMC) return;
    m_handsMC = handsMC;
    m_bowlMC = bowlMC;
    m_endFun = std::move(endFun);
    m_initX = handsMC->x();
    m_initY = handsMC->y();
    m_dragging = false;
    // The listeners hold this strong reference, so the helper lives on until dispose() removes
    // them.
    auto me = self<DragHelp>();
    if (!me) throw rt::Error("DragHelp is made with rt::make");
    handsMC->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kDown, this),
                              [me](rt::Event&) { me->pickUp(); });
    handsMC->addEventListener(rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this),
                              [me](rt::Event& e) {
                                  auto* m = dynamic_cast<rt::MouseEvent*>(&e);
                                  // Rolling onto the tool with the button held picks it up too;
                                  // plain hovering does not.
                                  if (m && m->buttonDown) me->pickUp();
                              });
}

rt::Ref<rt::DisplayObject> DragHelp::shadow() const {
    auto tool = m_handsMC.lock();
    if (!tool || !tool->parent()) return nullptr;
    // The shadow is a sibling found by name: for a tool named "spoon" it is "spoon_shadow".
    return tool->parent()->getChildByName(tool->name() + "_shadow");
}

void DragHelp::pickUp() {
    auto tool = m_handsMC.lock();
    // A press and a roll-over can both arrive for one pick-up; the second is ignored.
    if (!tool || m_dragging) return;
    m_dragging = true;
    ShakeHelp::getInstance().setShakeData(tool);
    tool->setMouseEnabled(false);
    tool->setMouseChildren(false);
    tool->startDrag(true);
    auto me = self<DragHelp>();
    // Listening on the stage catches the release wherever the pointer is, not just over the tool.
    rt::Runtime::current().stage().addEventListener(
        rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed(kUp, this), [me](rt::Event& e) {
            auto* m = dynamic_cast<rt::MouseEvent*>(&e);
            auto& stage = rt::Runtime::current().stage();
            me->release(m ? m->stageX : stage.pointer().x, m ? m->stageY : stage.pointer().y);
        });
    m_stageListening = true;
    if (auto s = shadow()) s->setVisible(false);
}

void DragHelp::release(double stageX, double stageY) {
    // Held: the callback may drop the last reference to this helper.
    auto keep = self<DragHelp>();
    rt::Runtime::current().stage().removeEventListener(rt::MouseEvent::MOUSE_UP,
                                                       rt::ListenerId::keyed(kUp, this));
    m_stageListening = false;
    m_dragging = false;
    auto tool = m_handsMC.lock();
    if (!tool) return;
    tool->setX(m_initX);
    tool->setY(m_initY);
    ShakeHelp::getInstance().stop();
    tool->stopDrag();
    tool->setMouseEnabled(true);
    tool->setRotation(0);
    // Tests the release point, not the tool, which is already back at its start position.
    bool hit = m_bowlMC && m_bowlMC->hitTestPoint(stageX, stageY, true);
    // Copied because the end function may call setData(), which replaces the member while the call
    // still runs.
    EndFun endFun = m_endFun;
    std::string name = tool->name();
    if (hit) {
        // Disposing first leaves the end function free to arm the helper again. Without
        // m_hitWithEnd the tool stays armed for another drag.
        if (m_hitWithEnd) dispose();
        if (endFun) endFun(true, name);
    } else {
        if (auto s = shadow()) s->setVisible(true);
        if (endFun) endFun(false, name);
    }
}

void DragHelp::dispose() {
    if (auto tool = m_handsMC.lock()) {
        tool->removeEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(kDown, this));
        tool->removeEventListener(rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(kOver, this));
    }
    // After a normal release the flag is already false, so the stage is left alone.
    if (m_stageListening && rt::Runtime::exists()) {
        rt::Runtime::current().stage().removeEventListener(rt::MouseEvent::MOUSE_UP,
                                                           rt::ListenerId::keyed(kUp, this));
        m_stageListening = false;
    }
}

}  // namespace game
