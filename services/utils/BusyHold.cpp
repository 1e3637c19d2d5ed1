/*
 * Counts holders in a member on the root, so separate BusyHold objects share one flag: with two
 * holding, the first release leaves 1 and the flag set, the second leaves 0 and clears it.
 */
#include "services/utils/BusyHold.h"

#include <algorithm>

namespace game {

int BusyHold::holders(const rt::DisplayObject& root) {
    return std::max(0, root.get(HOLDERS).toInt());
}

void BusyHold::hold(rt::DisplayObject* root) {
    auto r = root ? root->self<rt::DisplayObject>() : nullptr;
    if (!r) return;
    if (held_ && root_.lock() != r) release();
    if (!held_) {
        held_ = true;
        root_ = r;
        r->set(HOLDERS, holders(*r) + 1);
    }
    r->set(FLAG, true);
}

void BusyHold::release() {
    if (!held_) return;
    held_ = false;
    auto r = root_.lock();
    root_.reset();
    if (!r) return;
    int left = std::max(0, holders(*r) - 1);
    r->set(HOLDERS, left);
    if (left == 0) r->set(FLAG, false);
}

}  // namespace game
