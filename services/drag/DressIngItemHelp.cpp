/*
 * Runs one drag that can take a worn part off. setData() creates the item clip, ties it to the
 * pointer and waits on the stage for the button to come up; until then each frame tilts the clip
 * by its sideways motion. The release tests the clip's origin against the pet's shape, and only a
 * miss changes the stored data. Every end of a drag goes through dispose(), which m_active turns
 * into a no-op when nothing is being dragged.
 */
#include "services/drag/DressIngItemHelp.h"
#include "services/drag/DressItemClip.h"

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"

namespace game {

namespace {
const char* kFrame = "DressIngItemHelp.frame";
const char* kUp = "DressIngItemHelp.up";
}  // namespace

void DressIngItemHelp::setData(const rt::Ref<rt::DisplayObjectContainer>& container,
                               const rt::Ref<rt::DisplayObject>& pet, const rt::Ref<rt::MovieClip>& partMC) {
    // A drag still running ends here without counting as a drop: no data changes and no CHANGE is
    // sent.
    dispose();
    if (!container || !partMC) return;
    auto me = self<DressIngItemHelp>();
    if (!me) throw rt::Error("DressIngItemHelp is made with rt::make");
    auto& rtm = rt::Runtime::current();
    m_partName = partMC->name();
    auto& data = DataVo::data();
    auto worn = data.find(m_partName);
    m_partIndex = worn == data.end() ? 1 : worn->second;
    // The class name ends in the last character of the part's name, so a part named "part3" gives
    // "Item3".
    std::string cls =
        "Item" + (m_partName.empty() ? std::string() : m_partName.substr(m_partName.size() - 1));
    // The clip is made before any field is set, so a failure leaves the helper idle.
    rt::Ref<rt::MovieClip> item = makeDressItemClip(cls);
    if (!item) return;
    m_container = container;
    m_pet = pet;
    m_partMC = partMC;
    m_item = item;
    m_active = true;

    partMC->setMouseChildren(false);
    rt::absorb([&] { partMC->gotoAndStop(1); });
    rt::absorb([&] { item->gotoAndStop(m_partIndex); });
    item->setX(container->mouseX());
    item->setY(container->mouseY());
    container->addChild(item);
    item->setMouseEnabled(false);
    item->setMouseChildren(false);
    item->startDrag(true);
    rt::Mouse::hide();
    m_swing.start(item->x());
    // This listener sits on m_item, which the helper owns, so it captures plain this; a counted
    // reference would close a cycle.
    item->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed(kFrame, this),
                           [this](rt::Event&) { frame(); });
    rtm.stage().addEventListener(rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed(kUp, this),
                                 [me](rt::Event&) { me->release(); });
}

void DressIngItemHelp::frame() {
    if (m_item && m_item->onStage()) m_item->setRotation(m_swing.step(m_item->x()));
}

void DressIngItemHelp::release() {
    if (!m_active) return;
    auto keep = self();  // the stage's listener, dropped by dispose(), held the last reference
    // The position is read while the item is still in the container, because dispose() takes it
    // out and its stage position would be lost.
    rt::Point at = m_item->localToGlobal({0, 0});
    rt::Ref<rt::DisplayObject> pet = m_pet;
    dispose();
    // A null pet counts as a miss, so the part comes off.
    if (!pet || !pet->hitTestPoint(at.x, at.y, true)) {
        DataVo::data()[m_partName] = 1;
        MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
    }
    // Sent last, so a CHANGE listener already finds the new value in DataVo::data().
    dispatchEvent(rt::Event(rt::Event::CHANGE));
}

void DressIngItemHelp::dispose() {
    if (!m_active) return;
    m_active = false;
    if (rt::Runtime::exists())
        rt::Runtime::current().stage().removeEventListener(rt::MouseEvent::MOUSE_UP,
                                                           rt::ListenerId::keyed(kUp, this));
    if (m_partMC) m_partMC->setVisible(true);
    rt::Mouse::show();
    if (m_item) {
        m_item->removeEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed(kFrame, this));
        m_item->stopDrag();
        if (m_item->parent()) m_item->parent()->removeChild(m_item.get());
    }
}

}  // namespace game
