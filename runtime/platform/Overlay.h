#pragma once
// Full-screen stand-ins for the system screens of the native services (adverts, the consent
// form, the rate dialog) in the window host: a dimmed cover, a title, a message and buttons.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Sprite.h"

namespace rt::platform {

struct OverlayButton {
    std::string label;
    std::function<void()> onPress;  // the overlay is already closed when this runs
};

// Adds the overlay on top of the stage; each button closes it, then runs its action.
Ref<Sprite> showOverlay(const std::string& title, const std::string& message,
                        std::vector<OverlayButton> buttons);
void closeOverlay(const Ref<Sprite>& overlay);

}  // namespace rt::platform
