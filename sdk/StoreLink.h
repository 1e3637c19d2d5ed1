#pragma once
// The one rule for a store page a child's game may open, shared by the publisher's panels and
// banner: an https address, no user part, no control characters or spaces, and the host a
// store's or the publisher service's.
//   if (game::storeLinkAllowed(entry.market_url)) ...
#include <string>

namespace game {

bool storeLinkAllowed(const std::string& url);

}  // namespace game
