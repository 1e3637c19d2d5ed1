#pragma once
// A store page from a banner icon, as a child's game must open one: only an https address of a
// store or of the publisher service, and only once a grown-up has answered the parental task.
// The task lies on the stage over a backdrop that holds the game's input ("orbtallyStoreGate":
// the task gate, its close button closeBtn); a right answer opens the page, a failed task or
// the close button leaves it closed. One task at a time: a new link replaces the one waiting.
//   game::openStoreLink(icon.market_url());
#include <string>

#include "sdk/StoreLink.h"

namespace game {

class OrbParentsTask;

// Shows the parental task for the link (a refused link is traced and dropped).
void openStoreLink(const std::string& url);

// The task waiting, or null (tests).
OrbParentsTask* storeGateTask();

}  // namespace game
