// Consent descriptions and command lists: the input is parsed as a description and run as a
// command list, the popup it shows ticks, every element and every clip inside it (the keys of
// the keypads, the gate's answers, the scroller's arrows) is pressed, and a drag runs over the
// popup. Nothing may throw out of the engine, and the store "orbEU" must stay within its size
// and read back.
#include <vector>

#include "consent/CtrlEU.h"
#include "consent/elements/OrbEf.h"
#include "consent/elements/OrbPopup.h"
#include "runtime/core/Error.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    auto& runtime = quiet.runtime;
    runtime.library().loadFile(runtime.assetPath("library/consent.json"));
    std::string text(fuzz::bytes(data, size));
    auto root = rt::make<rt::MovieClip>();
    runtime.stage().addChild(root);
    auto engine = rt::make<game::CtrlEU>();
    root->addChild(engine);

    engine->parse(text);
    engine->runCommands(text.substr(0, game::CtrlEU::MAX_DESCRIPTION));
    for (int i = 0; i < 3; ++i) runtime.tick();
    for (int i = engine->curPopUp->numChildren() - 1; i >= 0 && i < engine->curPopUp->numChildren(); --i) {
        rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true);
        engine->curPopUp->getChildAt(i)->dispatchEvent(down);
    }
    runtime.tick();
    // Everything inside the popup on show, taken before the presses (a press may change it).
    std::vector<rt::Ref<rt::DisplayObject>> inside;
    std::vector<rt::DisplayObjectContainer*> open{engine->curPopUp.get()};
    while (!open.empty() && inside.size() < 400) {
        auto* c = open.back();
        open.pop_back();
        for (int i = 0; i < c->numChildren(); ++i) {
            inside.push_back(c->getChildAt(i));
            if (inside.back()->isContainer())
                open.push_back(static_cast<rt::DisplayObjectContainer*>(inside.back().get()));
        }
    }
    for (auto& o : inside) {
        rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true);
        o->dispatchEvent(down);
    }
    auto& stage = runtime.stage();
    stage.pointerDown(640, 384);
    for (int i = 0; i < 4; ++i) {
        stage.pointerMove(640, 384 - 30 * (i % 2 ? 1 : -1));
        runtime.tick();
    }
    stage.pointerUp(640, 384);
    runtime.tick();

    auto store = rt::SharedObject::getLocal("orbEU");
    std::string once;
    try {
        once = store->data().toJson(rt::SharedObject::MAX_BYTES);
    } catch (const rt::Error& e) {
        fuzz::fail("the store \"orbEU\" cannot be written", text, e.what());
    }
    // Names of broken UTF-8 are mended on the first write; from then on the text stays the same.
    std::string again = rt::Value::fromJson(once).toJson();
    fuzz::expectSame("the store \"orbEU\" does not read back", again, rt::Value::fromJson(again).toJson());
    store->clear();
    return 0;
}
