#pragma once
// What the SDK may know of the player, read from the consent outcome each time it is asked.
// A player is of age only when int_coppa, int_coppa_eu and int_coppa_wr are each set and 0;
// unset or any flag true is a child's session, whose ids never leave the device and whose
// installed games are neither scanned, read nor written.
//   if (auto id = game::sdkprivacy::trackingId()) ...  // none for a child
#include <optional>
#include <string>

namespace game::sdkprivacy {

bool isChild();

// The tracking id: the device unique id of the application extension, which the boot
// controller hands to the consent rights; none for a child or where the extension is missing.
// Whether it may be sent is the measure right's question (OrbTally::getGUID).
std::optional<std::string> trackingId();

}  // namespace game::sdkprivacy
