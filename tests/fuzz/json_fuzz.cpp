// The clip libraries' JSON reader against nlohmann's: the same texts accepted, the same values read.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "runtime/core/Json.h"
#include "runtime/core/JsonTree.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::bytes(data, size);
    std::string dumped;
    bool ours = true;
    try {
        rt::JsonTree tree(text);
        dumped = tree.root().dump();
    } catch (const rt::JsonTree::ParseError&) {
        ours = false;
    }
    if (!rt::jsonDepthAtMost(text)) {
        if (ours) std::abort();  // too deep is always refused
        return 0;
    }
    if (ours != nlohmann::json::accept(text)) std::abort();
    if (ours && nlohmann::json::parse(dumped) != nlohmann::json::parse(text)) std::abort();
    return 0;
}
