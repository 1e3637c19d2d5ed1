#pragma once
// What the popup element tests share: an engine on a stage whose device clock says 2025, a
// popup built from element blocks, the elements by name, and presses where a player's finger
// would land (through the stage's hit test, so a press that nothing takes is a failure too).
#include <string>

#include "consent/elements/OrbEf.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "tests/consent/ConsentTestSupport.h"

namespace consenttest {

constexpr int kYear = 2025;

struct Popups {
    Consent t{"http://127.0.0.1:9/", {}, [](rt::platform::DeviceProfile& d) { d.clock.year = kYear; }};
    rt::Ref<game::CtrlEU> engine = t.engine();

    // Shows the popup p1 of these element blocks; p2 and p3 stand by for gotos.
    void show(const std::string& elements) {
        engine->parse("popup_group:{ p1:{ " + elements + " } p2:{ ctrl_two:{} } p3:{ ctrl_three:{} } }");
    }
    template <class T = game::OrbEf>
    rt::Ref<T> el(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(engine->curPopUp->getChildByName(name));
    }
    rt::Ref<rt::DisplayObject> at(const rt::Ref<rt::DisplayObject>& from, const std::string& path) const {
        rt::Ref<rt::DisplayObject> o = from;
        size_t begin = 0;
        while (o && begin <= path.size()) {
            size_t dot = path.find('.', begin);
            std::string part = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
            auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o.get());
            o = c ? c->getChildByName(part) : nullptr;
            if (dot == std::string::npos) break;
            begin = dot + 1;
        }
        return o;
    }
    std::string text(const rt::Ref<rt::DisplayObject>& from, const std::string& path) const {
        auto tf = std::dynamic_pointer_cast<rt::TextField>(at(from, path));
        return tf ? tf->text() : "<no text field " + path + ">";
    }

    rt::Stage& stage() const { return t.runtime->stage(); }
    // Pointer down (and up) at the centre of the object's bounds on the stage.
    void press(const rt::DisplayObject& o) const {
        rt::Rectangle b = o.getBounds(&stage());
        stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    }
    void release() const { stage().pointerUp(stage().pointer().x, stage().pointer().y); }
    void tap(const rt::DisplayObject& o) const {
        press(o);
        release();
    }
};

}  // namespace consenttest
