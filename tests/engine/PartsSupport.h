#pragma once
// A fresh runtime with the game's classes and clip library for the tests of the engine's parts
// (props, pet components, race actor, picker, dress panel); no root clip unless a test adds one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "device/Register.h"
#include "engine/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "services/localization/Register.h"
#include "shell/Register.h"
#include "tests/support/TestSupport.h"

namespace partstest {

struct Parts {
    std::vector<std::string> lines;
    std::unique_ptr<rt::Runtime> runtime;

    Parts() {
        runtime = std::make_unique<rt::Runtime>(testsupport::quiet(&lines));
        game::registerLocalizationClasses(runtime->classes());
        game::registerDeviceClasses(runtime->classes());
        game::registerShellClasses(runtime->classes());
        game::registerEngineClasses(runtime->classes());
        runtime->library().loadBuiltIn();
        runtime->library().validate();
    }
    ~Parts() { runtime->shutdown(); }

    rt::Stage& stage() { return runtime->stage(); }
    // Makes a library symbol as class T, placed on the stage at (x, y).
    template <class T>
    rt::Ref<T> place(const std::string& symbol, double x = 0, double y = 0, const std::string& name = "") {
        auto obj = std::dynamic_pointer_cast<T>(runtime->library().create(symbol, name));
        if (!obj) throw std::runtime_error("not made: " + symbol);
        obj->setX(x);
        obj->setY(y);
        stage().addChild(obj);
        return obj;
    }
    void ticks(int n) { testsupport::ticks(*runtime, n); }
    size_t count(const std::string& part) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    void clearTrace() { lines.clear(); }
};

}  // namespace partstest
