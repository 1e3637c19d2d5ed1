#pragma once
// What every test program shares: a fresh folder below the test run's temporary folder, and
// runtime options that keep the trace off standard output.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/core/Runtime.h"

namespace testsupport {

inline std::filesystem::path freshDir(const std::string& tag) {
    const char* base = std::getenv("GLIM_TEST_TMP");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(root);
    std::string tmpl = (root / (tag + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

inline rt::RuntimeOptions quiet() {
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    return o;
}

}  // namespace testsupport
