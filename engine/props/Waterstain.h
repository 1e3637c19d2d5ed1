#pragma once
// A water stain placed inside the horse clip of the shower and towel frames. The activities
// count its washes in washTime; show() plays its drip animation (its child a's own child a).
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/bus/IDispose.h"
#include "services/utils/Member.h"

namespace game {

class Waterstain : public rt::MovieClip, public IDispose {
  public:
    static inline const std::string SYMBOL = "Waterstain";
    Member<double> washTime{this, "washTime", 0};

    void show();
    void dispose() override {}
};

}  // namespace game
