/*
 * Gives the shell's small clips their behaviour, nearly all of it in frame scripts that the
 * constructors add, so it runs when a clip shows that frame and not when it is made. The classes
 * share no state; those that act on the root look it up at that moment, because a clip has no use
 * for it before then.
 */
#include "shell/ScreenClips.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/timeline/Library.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/McComboBox.h"
#include "services/localization/RootText.h"

namespace game {

const std::vector<std::string>& ShellLabel::symbols() {
    static const std::vector<std::string> names = {
        // the design's label and button clips
        "EL_096_9170_643", "bhoibhupoji_46", "EL_315_1208_695", "EL_878_8272_2325", "ryftutgyi_2102",
        "tfuftugyui_2315", "tfuftugyuicopy_2319", "yftuyi_1760",
        // the shell's own labels
        "LabelGameName", "LabelChooseLevel", "LabelLevel", "LabelBack", "LabelShow", "LabelReplay"};
    return names;
}

ShellLabel::ShellLabel() {
    addFrameScript(1, [this] {
        rt::Value extra = symbol() ? symbol()->extra : rt::Value();
        if (extra.get("stop").toBool()) stop();
        if (extra.get("handCursor").toBool()) buttonMode = true;
        if (extra.get("rootPointer").toBool())
            if (auto* r = dynamic_cast<rt::Sprite*>(root())) {
                r->setMouseEnabled(true);
                r->buttonMode = true;
            }
        std::string key = extra.get("key").toString();
        int lines = extra.has("lines") ? extra.get("lines").toInt() : 2;
        // Written only for a key that is present and not empty; without "lines" in the extra data
        // the label gets 2.
        if (!key.empty() && extra.has("key")) rootLocText(root(), this, "txt", key, lines, true, "caseUp");
    });
}

HomeButton::HomeButton() {
    addFrameScript(1, [this] { buttonMode = true; });
    addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("home", this), [this](rt::Event&) {
        if (auto* r = root()) r->call("mcc_func");
    });
}

LangMenuHolder::LangMenuHolder() {
    addFrameScript(1, [this] {
        stop();
        // A holder that already has a menu leaves it in place when frame 1 runs again.
        for (const auto& c : children())
            if (dynamic_cast<McComboBox*>(c.get())) return;
        auto* r = root();
        auto loc = r ? r->get("LOC").as<LocalizationGAMETITLE>() : nullptr;
        if (!loc) return;
        // Cleared only once LOC is found, so without it the holder keeps what it had.
        removeChildren();
        if (const auto& menu = loc->mcComboBox()) addChild(menu);
    });
}

InputBlockTransition::InputBlockTransition() {
    auto blocker = [this](bool shown) {
        if (auto* r = root())
            if (auto hide = rt::child(r, "hide_mc")) hide->setVisible(shown);
    };
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, [blocker] { blocker(true); });
    addFrameScript(11, [blocker] { blocker(false); });
    addFrameScript(12, [this] { stop(); });
}

RandomPicture::RandomPicture() {
    addFrameScript(1, [this] {
        int n = totalFrames();
        // For a random number from 0 up to but not including 1, each frame has an equal share:
        // with 4 frames, 0.6 gives floor(2.4) = 2 and so frame 3. The added 1 is there because
        // frames count from 1.
        gotoAndStop(1 + int(std::floor(rt::Runtime::current().randomNumber() * n)));
    });
}

BlankClip::BlankClip() {
    addFrameScript(1, [this] { setAlpha(0); });
}

HitArea::HitArea() {
    addFrameScript(1, [this] { buttonMode = true; });
}

PassThrough::PassThrough() {
    addFrameScript(1, [this] {
        // Both calls are needed: the first covers the clip itself, the second the children in it.
        setMouseEnabled(false);
        setMouseChildren(false);
    });
}

}  // namespace game
