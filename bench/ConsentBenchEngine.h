#pragma once
// The consent benchmarks' engine: a quiet runtime with the consent clips and an engine on a root
// clip on the stage, as the front places it.
#include <memory>
#include <string_view>

#include "consent/CtrlEU.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace consentbench {

struct Engine {
    std::unique_ptr<rt::Runtime> runtime;
    rt::Ref<rt::MovieClip> root;
    rt::Ref<game::CtrlEU> engine;

    Engine() {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
        runtime->library().loadFile(runtime->assetPath("library/consent.json"));
        root = rt::make<rt::MovieClip>();
        runtime->stage().addChild(root);
        engine = rt::make<game::CtrlEU>();
        root->addChild(engine);
    }
    ~Engine() {
        engine.reset();
        root.reset();
        runtime->shutdown();
    }
};

}  // namespace consentbench
