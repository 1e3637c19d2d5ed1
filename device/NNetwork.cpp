#include "device/NNetwork.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "services/localization/RootText.h"

namespace game {

namespace {
struct NNetworkState {
    rt::Ref<NNetwork> ins;
};
NNetworkState& state() {
    return rt::Runtime::current().state<NNetworkState>();
}
}  // namespace

NNetwork::NNetwork(rt::DisplayObjectContainer* container) {
    if (container) container_ = container->self<rt::DisplayObjectContainer>();
    dialog_ = rt::Runtime::current().library().create(DIALOG_SYMBOL, "noNetworkDialog");
    for (const char* button : {"okBtn", "closeBtn"})
        if (auto b = rt::child(dialog_.get(), button))
            b->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("close", this),
                                [this](rt::Event&) { closeDialog(); });
}

NNetwork* NNetwork::INS() {
    return state().ins.get();
}

bool NNetwork::componentPresent() {
    return rt::Runtime::current().library().has(DIALOG_SYMBOL);
}

// A new holder replaces the last one; the last one's dialog goes first, since its buttons end
// with their holder and could not close it any more.
void NNetwork::showOn(rt::DisplayObjectContainer* container) {
    if (!componentPresent()) return;
    if (auto& last = state().ins) last->closeDialog();
    state().ins = rt::make<NNetwork>(container);
    state().ins->showDialog();
}

void NNetwork::showDialog() {
    auto container = container_.lock();
    if (!container || !dialog_) return;
    auto& stage = rt::Runtime::current().stage();
    rt::Rectangle b = dialog_->getBounds(dialog_.get());
    dialog_->setX((rt::Stage::DESIGN_WIDTH - b.width) / 2 - b.x);
    dialog_->setY((rt::Stage::DESIGN_HEIGHT - b.height) / 2 - b.y);
    container->addChild(dialog_);
    // The root clip (the stage's first child) holds the localization.
    rt::DisplayObject* root = stage.numChildren() ? stage.getChildAt(0).get() : nullptr;
    rt::absorb([&] { rootLocText(root, dialog_.get(), "text_label", "IDS_TR_NETWORK_CONNECTION_FAILED", 3); });
    if (auto ok = rt::child(dialog_.get(), "okBtn"))
        rt::absorb([&] { rootLocText(root, ok.get(), "ok_label", "IDS_TR_OK", 1, true, "caseUp"); });
}

// A press on OK or close removes the dialog that the button sits on, and nothing else.
void NNetwork::closeDialog() {
    if (dialog_ && dialog_->parent()) dialog_->parent()->removeChild(dialog_);
}

}  // namespace game
