#pragma once
// How simulated services answer: on the game thread between ticks, after a delay or at once;
// and where they keep their files: folders of the data folder only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "runtime/core/Object.h"

namespace rt::platform {

// delayMs <= 0: posted (runs between this tick and the next); otherwise a clock delay.
// With an owner, the answer is dropped once the owner is gone.
void deliver(double delayMs, std::function<void()> fn, const Object* owner = nullptr);

// <dataDir>/<relative>, made on demand. Every part of the way must be a real folder: a
// link (or a file) on the way is refused with a traced error and nothing, so that no
// service ever writes outside the data folder. relative is the platform's own constant
// or checked text (package ids), never a path from outside.
std::optional<std::filesystem::path> dataFolder(const std::filesystem::path& relative);

// The platform's folder for its own files (<dataDir>/platform); "" when refused.
std::string platformDir();

// A path as the trace shows it: relative to the data folder where it lies inside.
std::string traceName(const std::filesystem::path& p);

}  // namespace rt::platform
