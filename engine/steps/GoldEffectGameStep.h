#pragma once
// The direct base of the care and race steps (indices 2 to 20): the step base, and on
// dispose an open skip panel slides away.
#include "engine/steps/AbstractGameStep.h"

namespace game {

class GoldEffectGameStep : public AbstractGameStep {
  public:
    void dispose() override;
};

}  // namespace game
