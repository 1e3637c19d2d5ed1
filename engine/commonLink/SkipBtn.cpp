/*
 * Sets the button up as one click target with the system pointer, and lets a click flip the
 * sibling skip panel.
 */
#include "engine/commonLink/SkipBtn.h"

#include "engine/panels/SkipStepPanel.h"
#include "runtime/events/Event.h"
#include "services/drag/CursorManager.h"

namespace game {

void SkipBtn::afterConstruct() {
    rt::MovieClip::afterConstruct();
    buttonMode = true;
    setMouseChildren(false);
    CursorManager::getInstance().addStatic(self<rt::DisplayObject>());
    on(rt::MouseEvent::CLICK, this, &SkipBtn::click);
}

void SkipBtn::click() {
    if (!parent() || !onStage()) return;
    auto panel = rt::child<SkipStepPanel>(parent(), "skipPanel");
    if (!panel) return;
    // The panel's own isShow decides the direction, so the toggle stays right when other code
    // opens or closes the panel.
    if (panel->isShow)
        panel->hide();
    else
        panel->show();
}

}  // namespace game
