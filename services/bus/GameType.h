#pragma once
#include <string>

namespace game {

// Event types of the game bus. They only key the registrations.
struct GameType {
    static inline const std::string NEXT_GAME = "NEXT_GAME";
    static inline const std::string MORE_GAME = "MORE_GAME";
    static inline const std::string SKIP = "SKIP";
    static inline const std::string MID_LOADING = "MID_LOADING";
    static inline const std::string RATE_US = "RATE_US";
    static inline const std::string EFFECT = "EFFECT";
};

}  // namespace game
