#pragma once
#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

namespace rt {
class DisplayObjectContainer;
}

namespace game {

// Holder of the score pop-ups' container; the pop-up itself shows nothing in this game.
struct TextUpUtis {
    static void initContainer(const rt::Ref<rt::DisplayObjectContainer>& container);
    static rt::Ref<rt::DisplayObjectContainer> container();
    static void addText(int scroe, const rt::Value& pt = rt::null);
};

}  // namespace game
