/*
 * The constructor writes the version line to the trace and drops both menu arguments.
 */
#include "services/localization/orbtally/LocalizationOrb.h"

#include "runtime/core/Trace.h"

namespace game {

LocalizationOrb::LocalizationOrb(int flagColumnNum, const std::string& alignment) {
    (void)flagColumnNum;
    (void)alignment;
    rt::trace(VERSION_TRACE);
}

}  // namespace game
