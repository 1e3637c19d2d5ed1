#pragma once
// What every test program shares: a fresh folder below the test run's temporary folder, and
// runtime options that keep the trace off standard output.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"

namespace testsupport {

inline std::filesystem::path freshDir(const std::string& tag) {
    const char* base = std::getenv("GLIM_TEST_TMP");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(root);
    std::string tmpl = (root / (tag + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

// Trace lines go nowhere, or into *lines when given.
inline rt::RuntimeOptions quiet(std::vector<std::string>* lines = nullptr) {
    rt::RuntimeOptions o;
    o.traceSink = [lines](std::string_view l) {
        if (lines) lines->emplace_back(l);
    };
    return o;
}

inline void ticks(rt::Runtime& r, int n) {
    for (int i = 0; i < n; ++i) r.tick();
}

inline std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void spit(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A sprite with a filled w x h rectangle at its origin, placed at (x, y).
inline rt::Ref<rt::Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = rt::make<rt::Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

}  // namespace testsupport
