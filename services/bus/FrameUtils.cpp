/*
 * Reports arrivals at a labelled frame by wrapping the clip's frame hook; earlier hooks stay in
 * the chain and run first.
 */
#include "services/bus/FrameUtils.h"

#include "runtime/timeline/MovieClip.h"

namespace game {

void FrameUtils::frameHandlerUNDispose(const rt::Ref<rt::MovieClip>& clip, const std::string& label,
                                       std::function<void()> handler) {
    if (!clip || !handler) return;
    rt::MovieClip* raw = clip.get();  // the hook lives in the clip: no strong reference to it
    auto previous = raw->onFrameArrived;
    raw->onFrameArrived = [previous, raw, label, handler](int frame) {
        if (previous) previous(frame);
        int at = raw->frameOfLabel(label);
        // Frame 0 means no such label. The currentFrame() test skips the handler if an earlier
        // hook moved the playhead.
        if (at != 0 && at == frame && raw->currentFrame() == frame) handler();
    };
    int at = raw->frameOfLabel(label);
    if (at != 0 && raw->currentFrame() == at) handler();
}

}  // namespace game
