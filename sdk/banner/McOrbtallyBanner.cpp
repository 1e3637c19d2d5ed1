/*
 * Halts the artwork's own timeline as soon as it is constructed.
 */
#include "sdk/banner/McOrbtallyBanner.h"

namespace game {

McOrbtallyBanner::McOrbtallyBanner() {
    stop();
}

}  // namespace game
