/*
 * Builds a modal screen out of display objects: a cover, two centred texts and a row of buttons,
 * added to the stage as one sprite. A click on a button first takes that sprite off the stage and
 * then runs the button's action, so an action may open another overlay at once. Whether the sprite
 * still has a parent is the only record of the overlay being open.
 */
#include "runtime/platform/Overlay.h"

#include <algorithm>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"

namespace rt::platform {

namespace {

Ref<TextField> label(const std::string& text, double size, double width, double height, bool bold) {
    auto tf = std::make_shared<TextField>();
    TextFormat f;
    f.font = "Noto Sans";
    f.size = size;
    f.color = 0xFFFFFF;
    f.bold = bold;
    f.align = "center";
    tf->setDefaultTextFormat(f);
    tf->setFieldSize(width, height);
    tf->setWordWrap(true);
    tf->selectable = false;
    tf->setMouseEnabled(false);
    tf->setText(text);
    return tf;
}

}  // namespace

Ref<Sprite> showOverlay(const std::string& title, const std::string& message,
                        std::vector<OverlayButton> buttons) {
    auto& stage = Runtime::current().stage();
    double w = Stage::DESIGN_WIDTH, h = Stage::DESIGN_HEIGHT;
    auto overlay = std::make_shared<Sprite>();
    overlay->setName("platformOverlay");
    // The cover takes every pointer event, so nothing under it answers.
    overlay->graphics().beginFill(0x101018, 0.92);
    overlay->graphics().drawRect(0, 0, w, h);
    overlay->graphics().endFill();

    auto t = label(title, 40, w - 160, 60, true);
    t->setX(80);
    t->setY(h * 0.22);
    overlay->addChild(t);
    auto m = label(message, 24, w - 240, 120, false);
    m->setX(120);
    m->setY(h * 0.22 + 80);
    overlay->addChild(m);

    double bw = 260, bh = 70, gap = 40;
    // The gaps lie only between buttons: two buttons need 2 * 260 + 40 = 560. The empty case is
    // split off because size() is unsigned and size() - 1 would wrap to a huge number.
    double total = buttons.size() * bw + (buttons.empty() ? 0 : (buttons.size() - 1) * gap);
    double x = (w - total) / 2;
    // The overlay owns its buttons and they own their click listeners; a strong reference captured
    // there would form a cycle and the overlay would never be freed.
    WeakRef<Sprite> weak = overlay;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto b = std::make_shared<Sprite>();
        b->setName("overlayButton" + std::to_string(i));
        b->graphics().beginFill(i == 0 ? 0x2E7D32 : 0x455A64);
        b->graphics().drawRoundRect(0, 0, bw, bh, 24);
        b->graphics().endFill();
        b->buttonMode = true;
        // The click then targets the button itself and not the label on it.
        b->setMouseChildren(false);
        auto l = label(buttons[i].label, 26, bw, 40, true);
        l->setY((bh - 40) / 2);
        b->addChild(l);
        b->setX(x + i * (bw + gap));
        b->setY(h * 0.65);
        auto action = std::make_shared<std::function<void()>>(std::move(buttons[i].onPress));
        b->on(MouseEvent::CLICK, std::string("overlay"), [weak, action](Event&) {
            auto o = weak.lock();
            // A second click, or one after closeOverlay() was called from elsewhere, finds no
            // parent and runs nothing. The locked reference also keeps the overlay alive while its
            // own listener removes it.
            if (!o || !o->parent()) return;  // one answer per overlay
            closeOverlay(o);
            if (*action) (*action)();
        });
        overlay->addChild(b);
    }
    stage.addChild(overlay);
    return overlay;
}

void closeOverlay(const Ref<Sprite>& overlay) {
    // Closing a null or already removed overlay does nothing, so callers need not track whether it
    // is still shown.
    if (overlay && overlay->parent()) overlay->parent()->removeChild(overlay.get());
}

}  // namespace rt::platform
