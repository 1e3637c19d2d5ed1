#pragma once
// Opening an address in the browser or store.
#include <string>

#include "runtime/net/URLRequest.h"

namespace rt {

// Traces "@open URL". In the window host, http and https addresses go to the
// desktop's opener (xdg-open, started without a shell); other schemes are refused
// and traced. The headless host opens nothing.
void navigateToURL(const URLRequest& request, const std::string& window = "_blank");

}  // namespace rt
