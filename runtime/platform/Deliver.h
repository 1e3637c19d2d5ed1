#pragma once
// How simulated services answer: on the game thread between ticks, after a delay or at once.
#include <functional>

#include "runtime/core/Object.h"

namespace rt::platform {

// delayMs <= 0: posted (runs between this tick and the next); otherwise a clock delay.
// With an owner, the answer is dropped once the owner is gone.
void deliver(double delayMs, std::function<void()> fn, const Object* owner = nullptr);

// The platform's data folder for its own files (<dataDir>/platform), made on demand.
std::string platformDir();

}  // namespace rt::platform
