#pragma once
// A fresh data folder and runtime per test, a simulated device given as JSON, and a
// recorder of the events a service sends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "tests/support/TestSupport.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/platform/Device.h"

namespace platformtest {

using testsupport::freshDir;

using testsupport::slurp;
using testsupport::spit;

// Every event of the given types, as "type" or "type data-as-JSON".
struct Recorder {
    std::vector<std::string> seen;
    std::vector<rt::Value> data;
    void listen(rt::EventDispatcher& d, std::initializer_list<std::string> types) {
        for (const auto& t : types)
            d.on(t, "recorder" + std::to_string(reinterpret_cast<uintptr_t>(this)), [this](rt::Event& e) {
                seen.push_back(e.type());
                data.push_back(e.data);
            });
    }
    size_t count(const std::string& type) const { return size_t(std::count(seen.begin(), seen.end(), type)); }
};

class PlatformTest : public ::testing::Test {
  protected:
    std::filesystem::path data;
    std::unique_ptr<rt::Runtime> rt;

    void SetUp() override {
        data = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        start("{}");
    }
    void TearDown() override { rt.reset(); }

    // A new runtime on the same data folder with this device (a restart of the game).
    void start(const std::string& deviceJson) {
        rt.reset();
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.traceSink = [](std::string_view) {};
        rt = std::make_unique<rt::Runtime>(o);
        rt::platform::setDevice(rt::platform::parseDevice(deviceJson, "test-device"));
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) rt->tick();
    }
    // Enough ticks for ms of simulated time to pass (and the posted answers after them).
    void waitMs(double ms) { ticks(int(std::ceil(ms * 30 / 1000)) + 1); }
    bool traced(const std::string& text) const {
        const auto& lines = rt->traceLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    size_t tracedCount(const std::string& text) const {
        const auto& lines = rt->traceLines();
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

}  // namespace platformtest
