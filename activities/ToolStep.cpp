#include "activities/ToolStep.h"

#include "activities/StepKit.h"
#include "engine/pet/PetHair.h"
#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/DragManager.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"

namespace game {

bool overHorse(rt::MovieClip& horse, const rt::Point& stagePoint) {
    // The hairs the brushes knock off lie on the horse clip: counted as horse, a hair dropped
    // under the brush would let it go on stroking (and dropping hairs) anywhere off the horse.
    std::vector<rt::DisplayObject*> hairs;
    for (int i = 0; i < horse.numChildren(); ++i) {
        auto c = horse.getChildAt(i);
        if (c->visible() && dynamic_cast<FallingHair*>(c.get())) hairs.push_back(c.get());
    }
    for (auto* h : hairs) h->setVisible(false);
    bool over = overShape(horse, stagePoint);
    for (auto* h : hairs) h->setVisible(true);
    return over;
}

// --- shared

bool ToolStep::arm(const rt::Ref<rt::MovieClip>& tool) {
    if (m_armed || !tool || !m_pet) return false;
    m_armed = true;
    m_tool = tool;
    // the grooming horses wear the chosen coat on their child coat
    if (auto coat = rt::child<rt::MovieClip>(m_pet, "coat")) coat->gotoAndStop(DataVo::petNo());
    tool->setMouseEnabled(false);
    tool->setMouseChildren(false);
    DragManager::startDrag(tool, true);
    rt::Mouse::hide();
    CursorManager::getInstance().addHandsItem(tool);
    return true;
}

void ToolStep::dropTool() {
    if (m_tool && DragManager::isDraging() && DragManager::getDragMC() == m_tool) DragManager::stopDrag();
}

bool ToolStep::disarm() {
    if (!m_armed) return false;
    m_armed = false;
    dropTool();
    return true;
}

}  // namespace game
