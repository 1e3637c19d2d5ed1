#pragma once
// Hosts run the frame loop: the headless host ticks as fast as it can, the window host
// (WindowHost.cpp) paces ticks to the wall clock, pumps window input and renders.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace rt {

class Runtime;
class ScriptDriver;

// What every host does around a tick: run the script up to its next tick, stop at the
// frame limit, on an exit request or on an interrupt signal.
class FrameLoop {
public:
    FrameLoop(Runtime& rt, std::optional<uint64_t> maxFrames = std::nullopt, ScriptDriver* script = nullptr);

    // Runs script commands until one needs a tick. False: the run is over.
    bool beforeTick();
    // One tick of the runtime.
    void tick();

    Runtime& runtime() { return rt_; }
    uint64_t frames() const { return frames_; }

    // What a run in real time does after its tick `frame` (from 1), in the time it waits for the
    // next one anyway; a headless run does none of it.
    static void afterRealTimeTick(Runtime& rt, uint64_t frame);
    // Clip library text read ahead after each tick of a run in real time, while symbols are left unread.
    static constexpr size_t kLibraryBytesPerTick = 64 * 1024;

private:
    Runtime& rt_;
    std::optional<uint64_t> maxFrames_;
    ScriptDriver* script_;
    uint64_t frames_ = 0;
};

class Host {
public:
    virtual ~Host() = default;
    // Runs until the script ends, the frame limit is reached, exit is requested or the window closes.
    virtual void run(FrameLoop& loop) = 0;
};

// No window: ticks back to back. With a headless runtime the clock advances one frame per
// tick; with a wall-clock runtime (a window host that could not open) it sleeps to keep 30 fps.
class HeadlessHost : public Host {
public:
    void run(FrameLoop& loop) override;
};

// The window host (SDL2), defined in WindowHost.cpp. Returns null when no window can be opened;
// the caller then runs headless.
std::unique_ptr<Host> makeWindowHost(Runtime& rt);

// SIGINT and SIGTERM end the run at the next tick, so stores are still written; a second
// signal kills as usual.
void installStopSignals();
bool stopSignalled();
void clearStopSignal();

}  // namespace rt
