/*
 * Extends the step's clean-up to an open skip panel, found through m_main, which the base's
 * dispose() leaves set.
 */
#include "engine/steps/GoldEffectGameStep.h"

#include "engine/panels/SkipStepPanel.h"

namespace game {

void GoldEffectGameStep::dispose() {
    AbstractGameStep::dispose();
    if (auto panel = m_main ? rt::child<SkipStepPanel>(m_main, "skipPanel") : nullptr)
        if (panel->isShow) panel->hide();
}

}  // namespace game
