#pragma once
// A fresh runtime per test and a few small builders for display trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "tests/support/TestSupport.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace displaytest {

using testsupport::quiet;

struct DisplayTest : ::testing::Test {
    std::vector<std::string> log;  // before the runtime: its teardown still sends removal events
    rt::Runtime runtime{quiet()};
    rt::Stage& stage = runtime.stage();

    // A sprite with a filled w x h rectangle at its origin.
    static rt::Ref<rt::Sprite> box(const std::string& name, double x, double y, double w, double h) {
        return testsupport::box(name, x, y, w, h);
    }
    static rt::Ref<rt::Sprite> named(const std::string& name) {
        auto s = rt::make<rt::Sprite>();
        s->setName(name);
        return s;
    }

    static std::string nameOf(rt::EventDispatcher* d) {
        if (auto* o = dynamic_cast<rt::DisplayObject*>(d)) return o->name().empty() ? o->className() : o->name();
        return "?";
    }
    // Records "where:type" (and "<-target" when the event came from another object).
    void record(rt::DisplayObject& o, const std::string& type, bool capture = false) {
        o.addEventListener(
            type, rt::ListenerId::keyed("log:" + type), [this](rt::Event& e) {
                std::string line = nameOf(e.currentTarget()) + ":" + e.type();
                if (e.target() != e.currentTarget()) line += "<-" + nameOf(e.target());
                log.push_back(line);
            },
            capture);
    }
    void recordAll(rt::DisplayObject& o, const std::vector<std::string>& types) {
        for (auto& t : types) record(o, t);
    }
};

}  // namespace displaytest
