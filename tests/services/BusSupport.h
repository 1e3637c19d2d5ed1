#pragma once
// Fixture of the shared-services tests: a fresh runtime with the common library clips and
// sounds, a quiet trace, and a few helpers for ticks, pointer input and trace checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "tests/support/TestSupport.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace servicestest {

using testsupport::quiet;

class ServicesTest : public ::testing::Test {
  protected:
    rt::Runtime runtime{quiet()};
    rt::Stage& stage = runtime.stage();

    ServicesTest() {
        runtime.library().loadFile(std::string(GLIM_SOURCE_DIR) + "/assets/library/services-common.json");
    }

    void load(const std::string& json) { runtime.library().loadJson(json, "test.json"); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
    // Ticks until the runtime clock has passed ms more milliseconds.
    void runFor(double ms) {
        double end = runtime.clock().now() + ms;
        while (runtime.clock().now() < end) runtime.tick();
    }
    bool traced(const std::string& fragment) const {
        const auto& lines = runtime.traceLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    int tracedCount(const std::string& fragment) const {
        const auto& lines = runtime.traceLines();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        }));
    }
    template <class T = rt::MovieClip>
    rt::Ref<T> create(const std::string& symbol, const std::string& name = {}) {
        auto obj = std::dynamic_pointer_cast<T>(runtime.library().create(symbol, name));
        EXPECT_TRUE(obj) << symbol;
        return obj;
    }
    // A sprite with a filled w x h rectangle at its origin, on the stage unless told otherwise.
    rt::Ref<rt::Sprite> box(const std::string& name, double x, double y, double w, double h,
                            bool onStage = true) {
        auto s = testsupport::box(name, x, y, w, h);
        if (onStage) stage.addChild(s);
        return s;
    }
};

}  // namespace servicestest
