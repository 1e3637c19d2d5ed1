// First forms of screens that later parts of the game complete: the care games of frames 7
// and 8 (care/ replaces their root members through mainHooks().extendRoot), and the reading
// of the save slots from the store "log2" (the slots themselves: shell/studio/).
#include <cmath>

#include "runtime/core/Trace.h"
#include "runtime/tween/Tween.h"
#include "shell/Main.h"

namespace game {

namespace {

rt::MovieClip* asClip(const rt::Ref<rt::DisplayObject>& o) {
    return dynamic_cast<rt::MovieClip*>(o.get());
}

constexpr int kMaxPartFrame = 999;  // no part layer has more frames
constexpr int kTrashItems = 8;      // l1..l8 of the horse care game
constexpr int kFaceCareTools = 10;  // obj1..obj10 of the face-care game

}  // namespace

// --- care games

void Main::exposeCareFirstForms() {
    // Back of the horse care game: the game's things are hidden, then the horse screen.
    defineOp("backfu51", [this](auto&) {
        for (int n = 1; n <= kTrashItems; ++n) hideIfPlaced("l" + std::to_string(n));
        for (int n = 1; n <= 12; ++n) hideIfPlaced("obj" + std::to_string(n));
        for (const char* name : {"trash_mc", "water", "leg_panel", "lip_mc"}) hideIfPlaced(name);
        gotoAndStop(HORSE);
    });
    defineOp("nextClik_fun", [this](auto&) { gotoAndStop(HORSE); });
    // A trash item pressed: it flies into the bin; when all eight are in, Next shows.
    defineOp("strightClik_fun", [this](const std::vector<rt::Value>& args) {
        sound_fun();
        auto item = args.empty() ? nullptr : args[0].as<rt::MovieClip>();
        if (!item || item->currentFrame() != 1) return;
        item->removeEventListener(
            rt::MouseEvent::MOUSE_DOWN,
            rt::ListenerId::keyed(rt::MouseEvent::MOUSE_DOWN + ":strightClik_fun", this));
        item->buttonMode = false;
        auto bin = placed("trash_mc");
        rt::TweenOptions o;
        rt::WeakRef<rt::MovieClip> weak = item;
        o.onComplete = [this, weak] {
            auto it = weak.lock();
            if (!it) return;
            it->gotoAndStop(2);
            int inBin = 0;
            for (int n = 1; n <= kTrashItems; ++n)
                if (auto* l = asClip(placed("l" + std::to_string(n))); l && l->currentFrame() == 2) ++inBin;
            if (inBin < kTrashItems) {
                start_fun();
            } else if (auto next = placed("next_btn")) {
                next->setVisible(true);
                wireMember(next, rt::MouseEvent::MOUSE_DOWN, "nextClik_fun");
            }
        };
        rt::Tween::to(item, 0.4, {{"x", bin ? bin->x() : item->x()}, {"y", bin ? bin->y() : item->y()}},
                      std::move(o));
    });
    // One step of the face-care game: the hand points at tool nxt, armed for a press; after
    // the tenth, Next leads back to the princess screen.
    defineOp("person_start_fun", [this](auto&) {
        auto guide = placed("guide_mc");
        if (nxt > kFaceCareTools) {
            if (guide) guide->setAlpha(0);
            if (auto next = placed("next_btn1")) {
                next->setVisible(true);
                wireMember(next, rt::MouseEvent::MOUSE_DOWN, "backfun3");
            }
            return;
        }
        auto tool = std::dynamic_pointer_cast<rt::MovieClip>(placed("obj" + std::to_string(nxt.get())));
        if (!tool || tool->currentFrame() != 1) return;
        if (guide) {
            guide->setX(tool->x());
            guide->setY(tool->y());
            guide->setAlpha(1);
        }
        tool->buttonMode = true;
        tool->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("faceCareTool", this),
                               [this](rt::Event& e) {
                                   auto used = e.currentTargetAs<rt::MovieClip>();
                                   if (!used) return;
                                   used->removeEventListener(rt::MouseEvent::MOUSE_DOWN,
                                                             rt::ListenerId::keyed("faceCareTool", this));
                                   used->buttonMode = false;
                                   used->gotoAndStop(2);
                                   sound_fun();
                                   nxt = nxt + 1;
                                   call("person_start_fun");
                               });
    });
}

// --- the save slots of "log2"

namespace {

// A stored record is [parts, frame 1, ..., frame parts]; anything else reads as an empty
// record (null), with one traced line naming the key.
rt::Value checkedRecord(const rt::Value& v, int parts, const std::string& key) {
    if (v.isNullish()) return rt::null;
    std::string why;
    if (!v.isArray())
        why = "not a list";
    else if (int(v.length()) != parts + 1)
        why = std::to_string(v.length()) + " elements, not " + std::to_string(parts + 1);
    else
        for (size_t i = 0; i < v.length() && why.empty(); ++i) {
            rt::Value e = v.at(i);
            double d = e.isNumber() ? e.toNumber() : NAN;
            if (!e.isNumber() || d != std::floor(d))
                why = "element " + std::to_string(i) + " is not a whole number";
            else if (i == 0 && d != parts)
                why = "element 0 is not " + std::to_string(parts);
            else if (i > 0 && (d < 1 || d > kMaxPartFrame))
                why = "element " + std::to_string(i) + " is no frame (1.." + std::to_string(kMaxPartFrame) +
                      ")";
        }
    if (why.empty()) return v;
    rt::traceError("store \"log2\" " + key + ": " + why + "; read as an empty record");
    return rt::null;
}

int checkedFrame(const rt::Value& v, const std::string& key) {
    if (v.isNullish()) return 0;
    double d = v.isNumber() ? v.toNumber() : NAN;
    if (v.isNumber() && d == std::floor(d) && d >= 0 && d <= kMaxPartFrame) return int(d);
    rt::traceError("store \"log2\" " + key + ": not a background frame; read as 0");
    return 0;
}

bool checkedFlag(const rt::Value& v, const std::string& key) {
    if (v.isNullish()) return false;
    if (v.isBool() || v.isNumber()) return v.toBool();
    rt::traceError("store \"log2\" " + key + ": not a flag; read as false");
    return false;
}

}  // namespace

void Main::readSlots() {
    const rt::Value& data = sharedobj->data();
    for (int n = 1; n <= 4; ++n) {
        chnge_arr[n] = checkedRecord(data.get(chnge_arr[n].name()), y0, chnge_arr[n].name());
        horse_arr[n] = checkedRecord(data.get(horse_arr[n].name()), h0, horse_arr[n].name());
        bg[n] = checkedFrame(data.get(bg[n].name()), bg[n].name());
        star[n] = checkedFlag(data.get(star[n].name()), star[n].name());
        for (auto* family : {&b1x, &c1x, &d1x})
            (*family)[n] = checkedFlag(data.get((*family)[n].name()), (*family)[n].name());
    }
}

}  // namespace game
