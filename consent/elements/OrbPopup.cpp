/*
 * Gives the popup container its fixed name and empties it on disposal.
 */
#include "consent/elements/OrbPopup.h"

namespace game {

OrbPopup::OrbPopup() {
    setName("curPopUp");
}

void OrbPopup::dispose() {
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

}  // namespace game
