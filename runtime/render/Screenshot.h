#pragma once
#include <string>

namespace rt {

// Renders the current runtime's stage at its own size and writes it as PNG. False when there is no
// runtime or the file cannot be written.
bool writeScreenshot(const std::string& path);

}  // namespace rt
