#pragma once
// Shared fixture of the timeline tests: a fresh runtime with a small library, and clips
// whose every frame script writes "name:frame" to a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/support/TestSupport.h"

namespace timeline_test {

struct Log {
    std::vector<std::string> lines;
};
inline std::vector<std::string>& log() { return rt::Runtime::current().state<Log>().lines; }

// Logs each of its frames; the constructor records the instance name it saw.
class Scripted : public rt::MovieClip {
public:
    Scripted() : nameInConstructor(name()) {
        for (int f = 1; f <= totalFrames(); ++f)
            addFrameScript(f, [this, f] { log().push_back(name() + ":" + std::to_string(f)); });
    }
    std::string nameInConstructor;
};

class TimelineTest : public ::testing::Test {
protected:
    rt::Runtime runtime{testsupport::quiet()};

    void load(const std::string& json) { runtime.library().loadJson(json, "test.json"); }
    template <class T = rt::MovieClip>
    rt::Ref<T> create(const std::string& symbol, const std::string& name = {}) {
        auto obj = std::dynamic_pointer_cast<T>(runtime.library().create(symbol, name));
        EXPECT_TRUE(obj) << symbol;
        return obj;
    }
    template <class T = rt::MovieClip>
    rt::Ref<T> kid(const rt::Ref<rt::MovieClip>& parent, const std::string& name) {
        return std::dynamic_pointer_cast<T>(parent->getChildByName(name));
    }
    std::vector<std::string> takeLog() {
        auto out = log();
        log().clear();
        return out;
    }
    bool traced(const std::string& fragment) const {
        for (auto& l : runtime.traceLines())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
};

using Lines = std::vector<std::string>;

}  // namespace timeline_test
