#pragma once
#include <functional>
#include <string>

#include "runtime/core/Object.h"

namespace rt {
class MovieClip;
}

namespace game {

struct FrameUtils {
    // Calls handler each time the playhead of clip arrives at the frame that carries label
    // (playing, a go-to or a step), once the clip stands on it; and at once when the clip
    // already stands there, so the first label is reported too. Lasts as long as the clip.
    static void frameHandlerUNDispose(const rt::Ref<rt::MovieClip>& clip, const std::string& label,
                                      std::function<void()> handler);
};

}  // namespace game
