#pragma once
// The popup container: the engine's child that holds the elements of the popup on show, above
// the shadow cover. Descriptions reach it as "this" and as the head's curPopUp; it takes the
// display properties only.
#include "consent/elements/IPopupElement.h"
#include "runtime/display/Sprite.h"

namespace game {

class OrbPopup : public rt::Sprite, public IPopupElement {
  public:
    OrbPopup();
    std::string className() const override { return "OrbPopup"; }
    // Removes all its children, the last first.
    void dispose() override;
};

}  // namespace game
