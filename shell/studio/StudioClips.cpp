/*
 * Drives the Save button and the coin popup's pages from scripts attached to their frames. Both
 * reach the rest of the game through the root by name: the button calls its resetEvt1, and the
 * pages read its award members and move it to "show". The balance is read straight from the stored
 * wallet, and nothing here writes to it.
 */
#include "shell/studio/StudioClips.h"

#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "services/localization/RootText.h"
#include "shell/ScreenClips.h"

namespace game {

namespace {
// The first number is a frame of the page clip; the other two are frames of its parent, the popup.
constexpr int kAwardPage = 5, kPopupOpen = 2, kPopupClose = 16;
}  // namespace

SaveButton::SaveButton() {
    addFrameScript(1, [this] {
        stop();
        rootLocText(root(), this, "txt", "IDS_TR_SAVE", 2, true, "caseUp");
        buttonMode = true;
        // With children out of mouse handling, a press on the label text counts as a press on the
        // button itself.
        setMouseChildren(false);
        addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("resetEvt1", this), [this](rt::Event&) {
            if (auto* r = root(); r && r->hasCallable("resetEvt1")) r->call("resetEvt1");
        });
    });
}

AwardPages::AwardPages() {
    addFrameScript(1, [this] { firstPage(); });
    addFrameScript(kAwardPage, [this] { lastPage(); });
}

// Null when the clip has no parent or the parent is not a movie clip, so callers test the result.
rt::MovieClip* AwardPages::popup() const {
    return dynamic_cast<rt::MovieClip*>(parent());
}

// Takes the page from awardFlag, falling back to 1 without a root or when the number is outside
// the clip's frames. A flag of 5 jumps to page 5 and returns before any award text is written; 0
// stays on page 1.
void AwardPages::firstPage() {
    auto* r = root();
    int page = r ? r->get("awardFlag").toInt() : 1;
    if (page < 1 || page > totalFrames()) page = 1;
    if (page != currentFrame())
        gotoAndStop(page);
    else
        stop();
    if (currentFrame() != 1) return;
    rt::absorb([&] {
        auto coins = rt::need(this, "coins_mc");
        rt::need<rt::TextField>(coins, "coinsTxt")->setText(r ? r->get("addCoinsFlag").toString() : "0");
        rt::Value balance = rt::SharedObject::getLocal("beauty-wallet", "/")->data().get("coins");
        // A wallet with no numeric balance shows 0.
        rt::need<rt::TextField>(coins, "totalTxt")->setText(balance.isNumber() ? balance.toString() : "0");
    });
    // Made by the opening frames, the pages open only a popup that rests closed.
    if (auto* p = popup(); p && p->currentFrame() == 1) p->gotoAndPlay(kPopupOpen);
    if (auto next = rt::child<rt::Sprite>(this, "next_btn")) {
        next->buttonMode = true;
        next->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("awardNext", this),
                               [this](rt::Event&) {
                                   // The show screen takes the popup off the tree: both are
                                   // kept alive until the pages have closed it.
                                   auto keep = self<AwardPages>();
                                   // Fetched before the root changes frame, because parent() may
                                   // no longer lead to the popup afterwards.
                                   auto* p = popup();
                                   auto popupKeep = p ? p->self<rt::MovieClip>() : nullptr;
                                   if (auto* r = root()) r->call("gotoAndStop", {"show"});
                                   gotoAndStop(kAwardPage);
                                   if (popupKeep) popupKeep->gotoAndPlay(kPopupClose);
                               });
    }
}

void AwardPages::lastPage() {
    if (auto close = rt::child<rt::Sprite>(this, "close_btn")) {
        close->buttonMode = true;
        close->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("awardClose", this),
                                [this](rt::Event&) {
                                    // Closing here leaves the root on its current frame, unlike
                                    // Next.
                                    if (auto* p = popup()) p->gotoAndPlay(kPopupClose);
                                    gotoAndStop(kAwardPage);
                                });
    }
}

void registerStudioClasses(rt::ClassRegistry& classes) {
    classes.registerClass<SaveButton>(SaveButton::SYMBOL);
    classes.registerClass<AwardPages>(AwardPages::SYMBOL);
    // Labels that write their key on their first frame.
    for (const char* label : {"ijophp_41", "DressSlotTitle", "DressOverwriteBox", "DressYesLabel", "DressNoLabel"})
        classes.registerClass<ShellLabel>(label);
}

}  // namespace game
