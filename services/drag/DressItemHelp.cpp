/*
 * Carries a new item from its button to the pet. setData() swaps the button for a clip that
 * follows the pointer through DragManager, and the release compares the clip's origin with the
 * pet's shape. Only a hit announces the item's frame and part name, but CHANGE follows either way.
 * The helper stores nothing about what is worn; that is left to whoever listens.
 */
#include "services/drag/DressItemHelp.h"
#include "services/drag/DressItemClip.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "services/drag/DragManager.h"
#include "services/events/ParamEvent.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

namespace game {

namespace {
const char* kFrame = "DressItemHelp.frame";
const char* kUp = "DressItemHelp.up";
}  // namespace

void DressItemHelp::setData(const rt::Ref<rt::DisplayObjectContainer>& container,
                            const rt::Ref<rt::DisplayObject>& pet, const rt::Ref<rt::MovieClip>& partMC,
                            int partIndex, const std::string& partName, const std::string& itemClzName) {
    dispose();
    if (!container || !partMC) return;
    auto& rtm = rt::Runtime::current();
    // Both default names come from the frame the button shows: at frame 3 they are "Item3" for the
    // class and "item3" for the part.
    std::string shown = std::to_string(partMC->currentFrame());
    std::string cls = itemClzName.empty() ? "Item" + shown : itemClzName;
    rt::Ref<rt::MovieClip> item = makeDressItemClip(cls);
    if (!item) return;
    m_container = container;
    m_pet = pet;
    m_partMC = partMC;
    m_partIndex = partIndex;
    m_partName = partName.empty() ? "item" + shown : partName;
    m_item = item;
    m_active = true;

    partMC->setMouseChildren(false);
    partMC->setAlpha(0);
    rt::absorb([&] { item->gotoAndStop(partIndex); });
    // The item becomes a child of container, so the pointer is read in that container's
    // coordinates.
    item->setX(container->mouseX());
    item->setY(container->mouseY());
    container->addChild(item);
    item->setMouseEnabled(false);
    item->setMouseChildren(false);
    // The item's pointer flags are already false when DragManager records them, so its stopDrag()
    // leaves them false.
    DragManager::startDrag(item, true);
    rt::Mouse::hide();
    m_swing.start(item->x());
    item->addEventListener(
        rt::Event::ENTER_FRAME, rt::ListenerId::keyed(kFrame, this), [this](rt::Event&) { frame(); }, false,
        0, true);
    rtm.stage().addEventListener(
        rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed(kUp, this), [this](rt::Event&) { release(); }, false,
        0, true);
}

void DressItemHelp::frame() {
    if (m_item && m_item->onStage()) m_item->setRotation(m_swing.step(m_item->x()));
}

void DressItemHelp::release() {
    if (!m_active) return;
    // A listener may let go of this helper during the events below; this reference keeps it alive
    // until the method returns.
    auto keep = self();
    rt::Point at = m_item->localToGlobal({0, 0});
    rt::Ref<rt::DisplayObject> pet = m_pet;
    dispose();
    // Unlike a drag of a worn item, a null pet here means nothing is put on: only CHANGE goes out.
    if (pet && pet->hitTestPoint(at.x, at.y, true)) {
        // Goes out before CHANGE, so a listener that finishes up on CHANGE has already received
        // the item.
        ParamEvent e(ParamEvent::PARAM_EVENT, m_partIndex, m_partName);
        dispatchEvent(e);
        MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
    }
    dispatchEvent(rt::Event(rt::Event::CHANGE));
}

void DressItemHelp::dispose() {
    if (!m_active) return;
    // Cleared first, so a second call, or a release after the drag has ended, returns at once.
    m_active = false;
    if (rt::Runtime::exists())
        rt::Runtime::current().stage().removeEventListener(rt::MouseEvent::MOUSE_UP,
                                                           rt::ListenerId::keyed(kUp, this));
    if (m_partMC) m_partMC->setAlpha(1);
    rt::Mouse::show();
    if (m_item) {
        m_item->removeEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed(kFrame, this));
        DragManager::stopDrag();
        if (m_item->parent()) m_item->parent()->removeChild(m_item.get());
    }
}

}  // namespace game
