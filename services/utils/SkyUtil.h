#pragma once
#include <functional>
#include <string>

#include "runtime/core/Value.h"

namespace game {

// The device layer (input focus, screen, sleep, random numbers, browser): on this system every
// operation does nothing or answers at once.
struct SkyUtil {
    static void activeInput(const rt::Value& input) { (void)input; }
    static void updateScreen() {}
    static void lcdSleep(bool iIsSleep) { (void)iIsSleep; }
    static void srand(int iSeed) { (void)iSeed; }  // does not seed rand()
    // 0 to 99, traced.
    static int rand();
    // Opens nothing; calls cbk(0) at once.
    static bool startBrowser(const std::string& url, const std::function<void(int)>& cbk);
};

}  // namespace game
