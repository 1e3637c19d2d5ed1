#pragma once
// The base of the steps that put a tool on the pointer (the towel, the dryer, the brushes):
// play() takes the tool, dispose() takes off every listener the step armed, and a second
// dispose() changes nothing.
#include <vector>

#include "engine/pet/Drip.h"
#include "engine/pet/Fur.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/steps/GoldEffectGameStep.h"

namespace game {

// The point lies on the horse's own shape, the falling hairs on it left out.
bool overHorse(rt::MovieClip& horse, const rt::Point& stagePoint);

// Shared by the grooming steps: the tool on the pointer, and leaving it.
class ToolStep : public GoldEffectGameStep {
  public:
    bool done() const { return m_done; }
    bool armed() const { return m_armed; }

  protected:
    // The tool follows the pointer with its origin on it, takes no pointer input, the system
    // pointer is hidden; false when the frame lacks the tool or the step is armed already.
    bool arm(const rt::Ref<rt::MovieClip>& tool);
    void dropTool();  // another step's drag is left alone
    bool disarm();    // true on the first call after arm()
    rt::Ref<rt::MovieClip> m_tool;
    bool m_done = false;
    bool m_armed = false;
};

}  // namespace game
