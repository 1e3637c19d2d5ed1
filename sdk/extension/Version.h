#pragma once
// The version of the SDK's native-extension wrapper.
#include <string>

namespace game::extension {

struct Version {
    static inline const std::string VERSION = "1.1.129";
};

}  // namespace game::extension
