#pragma once
// Shared by the fuzz targets: a quiet runtime for each input, and a check that stops the run
// (a finding) when a property that must hold does not.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/core/Runtime.h"

namespace fuzz {

// The data folder of every runtime of the process, removed at exit.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path* dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "glim-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        auto* made = new std::filesystem::path(tmpl);  // never destroyed: the exit handler needs it
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return made;
    }();
    return *dir;
}

inline rt::RuntimeOptions quietOptions(const std::filesystem::path& dataDir) {
    rt::RuntimeOptions o;
    o.dataDir = dataDir.string();
    o.traceSink = [](std::string_view) {};
    return o;
}

// A runtime for one input: the runtime keeps every trace line, so one shared by all inputs
// would grow for as long as the fuzzer runs.
struct QuietRuntime {
    rt::Runtime runtime{quietOptions(scratchDir())};
};

inline std::string_view bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(const char* what, std::string_view a, std::string_view b) {
    std::fprintf(stderr, "fuzz check failed: %s\n--- first\n%.*s\n--- second\n%.*s\n", what, int(a.size()), a.data(),
                 int(b.size()), b.data());
    std::abort();
}

inline void expectSame(const char* what, std::string_view a, std::string_view b) {
    if (a != b) fail(what, a, b);
}

}  // namespace fuzz
