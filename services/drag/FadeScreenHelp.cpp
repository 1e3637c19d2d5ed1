/*
 * Lays a white shape over a container, tweens its alpha to 0 and then removes it. The container is
 * kept per runtime rather than per object, so one setStage() serves later start() calls from any
 * instance.
 */
#include "services/drag/FadeScreenHelp.h"

#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/tween/Tween.h"

namespace game {

namespace {
struct FadeState {
    rt::Ref<rt::DisplayObjectContainer> stage;
};
FadeState& state() {
    return rt::Runtime::current().state<FadeState>();
}
}  // namespace

rt::Ref<rt::DisplayObjectContainer> FadeScreenHelp::stage() {
    return state().stage;
}
void FadeScreenHelp::setStage(const rt::Ref<rt::DisplayObjectContainer>& container) {
    state().stage = container;
}

void FadeScreenHelp::start() {
    auto container = state().stage;
    if (!container) return;  // no controller has set it yet
    auto white = rt::make<rt::Shape>();
    auto& g = white->graphics();
    g.lineStyle(1);
    g.beginFill(0xFFFFFF);
    // Reaches 5000 units each way from the container's origin, so the origin need not be at the
    // screen's corner.
    g.drawRect(-5000, -5000, 10000, 10000);
    g.endFill();
    container->addChild(white);
    rt::TweenOptions o;
    o.ease = rt::Eases::quadOut();
    rt::Shape* raw = white.get();  // the tween holds the shape
    o.onComplete = [raw] {
        // The shape may have been taken out before the fade ends, so its parent is checked first.
        if (raw->parent()) raw->parent()->removeChild(raw);
    };
    rt::Tween::to(white, 1.5, {{"alpha", 0}}, o);
}

}  // namespace game
