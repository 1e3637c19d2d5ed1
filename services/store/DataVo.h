#pragma once
#include <map>
#include <string>

namespace game {

// The horse game's data for one run: the chosen horse and the dress part frames it wears.
// Kept in the runtime, so every runtime starts from horse 1 with nothing worn.
struct DataVo {
    // The chosen horse, 1 to 19; every per-horse clip shows this frame.
    static int& petNo();
    // Dress part clip name ("p1", "p1New", ...) -> the frame it shows; 1 means nothing worn.
    static std::map<std::string, int>& data();
    // Every part back to frame 1; the part names stay.
    static void reset();
};

}  // namespace game
