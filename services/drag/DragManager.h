#pragma once
#include <optional>

#include "runtime/display/Geometry.h"
#include "runtime/display/Sprite.h"

namespace game {

// The one remembered drag. The dragged clip takes no pointer input while it follows the
// pointer; its two pointer flags come back as they were when the drag stops.
struct DragManager {
    static void startDrag(const rt::Ref<rt::Sprite>& mc, bool lockcenter = false,
                          const std::optional<rt::Rectangle>& bounds = std::nullopt);
    // Stops the remembered clip's drag and restores its flags; the clip stays remembered.
    static void stopDrag();
    static void pause();
    static void resume();
    static rt::Ref<rt::Sprite> getDragMC();
    static bool isDraging();
};

}  // namespace game
