/*
 * Keeps one display container in the current runtime's state, so container() returns whatever
 * initContainer stored last on that runtime, while addText ignores both of its arguments and
 * touches nothing.
 */
#include "services/effects/TextUpUtis.h"

#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game {

namespace {
struct TextUpState {
    rt::Ref<rt::DisplayObjectContainer> container;
};
}  // namespace

void TextUpUtis::initContainer(const rt::Ref<rt::DisplayObjectContainer>& container) {
    rt::Runtime::current().state<TextUpState>().container = container;
}

rt::Ref<rt::DisplayObjectContainer> TextUpUtis::container() {
    return rt::Runtime::current().state<TextUpState>().container;
}

void TextUpUtis::addText(int scroe, const rt::Value& pt) {
    (void)scroe;
    (void)pt;
}

}  // namespace game
