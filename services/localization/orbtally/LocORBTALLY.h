#pragma once
// The publisher panel's key class: three keys and its own 27 language files.
#include <string>

#include "services/localization/orbtally/LocalizationOrb.h"

namespace game {

class LocORBTALLY : public LocalizationOrb {
  public:
    static inline const std::string FILE_PREFIX = "LocORBTALLY_";

    static inline const std::string IDS_TR_NEW = "IDS_TR_NEW";
    static inline const std::string IDS_TR_INSTALL = "IDS_TR_INSTALL";
    static inline const std::string IDS_TR_MORE_GAMES = "IDS_TR_MORE_GAMES";

    // Adds the 27 rows, chooses the stored (or device) language, then sets the reserve.
    LocORBTALLY();

    // The one object of the current runtime, made at the first read of either.
    static const rt::Ref<LocORBTALLY>& INS();
    static const rt::Ref<LocORBTALLY>& instance() { return INS(); }
};

}  // namespace game
