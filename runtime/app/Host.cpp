#include "runtime/app/Host.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "runtime/app/ScriptDriver.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/net/HttpClient.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"

namespace rt {

namespace {
volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int sig) {
    g_stop = 1;
    std::signal(sig, SIG_DFL);
}
}  // namespace

void installStopSignals() {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}
bool stopSignalled() { return g_stop != 0; }
void clearStopSignal() { g_stop = 0; }

FrameLoop::FrameLoop(Runtime& rt, std::optional<uint64_t> maxFrames, ScriptDriver* script)
    : rt_(rt), maxFrames_(maxFrames), script_(script) {}

bool FrameLoop::beforeTick() {
    if (rt_.exitRequested() || stopSignalled()) return false;
    if (maxFrames_ && frames_ >= *maxFrames_) return false;
    if (script_ && !script_->step()) return false;
    // A script command may have asked the game to quit.
    return !rt_.exitRequested();
}

void FrameLoop::tick() {
    rt_.tick();
    ++frames_;
    if (!rt_.headless()) afterRealTimeTick(rt_, frames_);
}

void FrameLoop::afterRealTimeTick(Runtime& rt, uint64_t frame) {
    // A run in real time (a window, the wall clock) waits for its next frame anyway: in that time
    // it reads the clip library's symbols not read yet, a slice a tick (about a millisecond), so
    // that a later screen finds its symbols read, and the last slice checks the whole library. A
    // headless run ticks back to back and reads only the symbols it makes.
    rt.library().readAhead(kLibraryBytesPerTick);
    // The network library is opened beside the game, not in the frame of its first request.
    if (frame == 1) openCurlAhead();
}

void HeadlessHost::run(FrameLoop& loop) {
    using clock = std::chrono::steady_clock;
    Runtime& rt = loop.runtime();
    const auto start = clock::now();
    auto next = start;
    while (loop.beforeTick()) {
        if (!rt.headless()) {
            // A wall-clock runtime: keep the frame rate and let the clock follow real time.
            std::this_thread::sleep_until(next);
            next += std::chrono::microseconds(int64_t(1e6 / rt.stage().frameRate()));
            rt.clock().advanceTo(std::chrono::duration<double, std::milli>(clock::now() - start).count());
        }
        loop.tick();
    }
}

}  // namespace rt
