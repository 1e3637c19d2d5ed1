#pragma once
// The defaults of the horse game's save store "PALFRY", written when the step controller
// starts: "LOCK_PET" (the bought horses, empty) and "LOCK_DRESS" (48 locked dress items).
// A key that holds a value of the wrong kind (a hand-edited or damaged store) is put back to
// its default with a traced error, so the game never reads garbage from it.
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace game {

class SOData {
  public:
    SOData();

    // The 48 dress items locked at first ("p1_26" .. "p4_18").
    static const std::vector<std::string>& lockedDressKeys();
    static rt::Value defaultLockDress();
    // The gold count: "SCROE" as a whole number from 0, stored as 0 when absent or anything else.
    static int gold();
};

}  // namespace game
