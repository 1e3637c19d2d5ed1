#pragma once
// Which addresses the house interstitial may use: pictures only from the publisher service's own
// origin (https, or http on loopback for the tests' fake service), and store pages only over
// https to a store's host or the publisher's. An address with a user part, a space or a control
// character is never one of them.
//   if (game::isStoreLink(entry.market_url)) ...
#include <string>

namespace game {

// "scheme://host:port" of an address, lower case; empty when it is not of that form.
std::string originOf(const std::string& url);
bool isPublisherPicture(const std::string& url);
bool isStoreLink(const std::string& url);

}  // namespace game
