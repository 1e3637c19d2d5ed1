/*
 * Builds runtimes on a chosen data folder and searches the trace lines they keep.
 */
#pragma once
// A fresh data folder per test, and runtimes that keep their trace quiet.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/core/Runtime.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

inline std::unique_ptr<rt::Runtime> runtimeOn(const std::filesystem::path& data, bool headless = true) {
    rt::RuntimeOptions o;
    o.dataDir = data.string();
    o.headless = headless;
    // Swallows the output; traced() still works because it reads the lines held by the runtime.
    o.traceSink = [](std::string_view) {};
    return std::make_unique<rt::Runtime>(o);
}

// Matches any part of a line, so "@store flush" finds a flush of whichever store.
inline bool traced(const rt::Runtime& rt, const std::string& text) {
    const auto& lines = rt.traceLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

using testsupport::slurp;
using testsupport::spit;

}  // namespace testsupport
