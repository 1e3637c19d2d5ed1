#pragma once
// rt::Runtime owns every piece of runtime state: stage, clock, clip library, class
// registry, tweens, the trace and the game's static and singleton state. One is
// current per thread; tests make a fresh one each, so nothing leaks between them.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/core/Object.h"

namespace rt {

class Stage;
class Clock;
class Library;
class Foresight;
class ClassRegistry;
class TweenEngine;
class SoundSource;
class EventDispatcher;
class DisplayObject;
class MovieClip;
struct SymbolDef;

struct RuntimeOptions {
    bool headless = true;      // the clock advances one frame per tick
    uint64_t seed = 1;         // random generator seed
    std::string dataDir;       // writable data folder ("" = a temporary folder made on demand)
    std::string assetsDir;     // packaged assets (default: the source tree's assets/)
    std::string configDir;     // default settings and device (default: the source tree's config/)
    std::string devicePath;    // simulated device profile ("" = configDir/device.json)
    std::string settingsPath;  // service URLs, game key, advert units ("" = configDir/settings.json)
    int deliveryWaitMs = 5000;  // the longest a headless tick waits for answers in flight
    std::function<void(std::string_view)> traceSink;  // default: standard output
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();  // throws rt::Error when there is none
    static bool exists();

    const RuntimeOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    const std::string& dataDir();  // made on first use
    std::string assetPath(const std::string& relative) const;
    std::string configPath(const std::string& relative) const;

    Stage& stage() { return *stage_; }
    const Ref<Stage>& stageRef() { return stage_; }
    Clock& clock() { return *clock_; }
    Library& library() { return *library_; }
    ClassRegistry& classes() { return *classes_; }
    TweenEngine& tweens() { return *tweens_; }
    SoundSource& sounds();  // where Sound::fromLibrary finds sounds: the library
    Foresight& foresight();  // what the stage may show next, for the renderer: the library's
    std::mt19937_64& random() { return random_; }
    double randomNumber() { return randomNumber(random_); }  // Math.random(): [0, 1)
    // The same from another generator (a copy, to foretell what the next draws give).
    static double randomNumber(std::mt19937_64& g);

    // The trace. Recent lines are also kept for `expect trace`: at least the last
    // TRACE_KEPT, so a long run holds a bounded amount of them.
    static constexpr size_t TRACE_KEPT = 100000;
    void trace(std::string_view line);
    const std::vector<std::string>& traceLines() const { return traceLines_; }
    uint64_t traceCount() const { return traceCount_; }  // lines traced since the start, kept or not

    // Static and singleton state of the game, one per type, made on first use.
    template <class T>
    T& state() {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }
    // The state of that type when it has been made; null otherwise.
    template <class T>
    T* stateIfMade() {
        auto it = states_.find(std::type_index(typeid(T)));
        return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // A class-wide event source (a static dispatcher that a class owns), by name.
    EventDispatcher& staticDispatcher(const std::string& name);

    // Work for the game thread. post() may be called from any thread; the work runs
    // between ticks, after input and due timers, in the order posted.
    void post(std::function<void()> work);
    void postInput(std::function<void()> work);  // pointer, keys, lifecycle: before timers

    // Work that other threads are about to post (the answers of requests in flight). A headless
    // tick first waits, on the wall clock, until each registered wait returns: a wait returns once
    // its work is posted or the deadline (deliveryWaitMs from the tick's start) has passed. So
    // answers arrive on a fixed tick whatever the wall clock did.
    using DeliveryWait = std::function<void(std::chrono::steady_clock::time_point deadline)>;
    void addDeliveryWait(DeliveryWait wait);
    // Those waits now, as the next headless tick would run them (a script that looks at what the
    // services received wakes on the answers instead of polling): the answers are posted and
    // run at the next tick as before.
    void awaitDeliveries();

    // One tick of the frame loop (see docs/runtime.md for the order).
    void tick();
    uint64_t tickCount() const { return ticks_; }

    // Frame-loop bookkeeping used by the display tree and the timeline.
    void addFrameListener(const std::string& type, DisplayObject* obj);  // enterFrame / exitFrame broadcast
    void removeFrameListener(const std::string& type, DisplayObject* obj);
    void addPendingFrameScript(MovieClip* clip);  // a clip whose frame-1 script waits
    void clipEnteredFrame(MovieClip* clip);      // a clip that advanced this tick

    // Application lifecycle: exit() asks the host to stop after this tick.
    void requestExit(int code = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }
    // Called by the host when the application quits normally (stores are written then).
    void shutdown();
    std::vector<std::function<void()>>& shutdownHooks() { return shutdownHooks_; }

    // Construction context for rt::make: instance name and symbol of the object being built,
    // and where a timeline places it. The object's DisplayObject base takes the name and the
    // placement (once) before the class's own constructor runs, so that constructor reads both.
    struct Construct {
        std::string name;
        const SymbolDef* symbol = nullptr;
        const std::type_info* type = nullptr;
        std::function<void(DisplayObject&)> place;
    };
    std::vector<Construct>& constructStack() { return constructStack_; }

private:
    struct FrameEntry {
        DisplayObject* obj;
        std::weak_ptr<const void> token;
    };
    void broadcast(const std::string& type, std::vector<FrameEntry>& list);
    void runFrameScripts();

    RuntimeOptions options_;
    Runtime* previous_ = nullptr;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    Ref<Stage> stage_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Library> library_;
    std::unique_ptr<Foresight> foresight_;  // reads library_
    std::unique_ptr<ClassRegistry> classes_;
    std::unique_ptr<TweenEngine> tweens_;
    std::mt19937_64 random_;
    std::vector<std::string> traceLines_;
    uint64_t traceCount_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    std::unordered_map<std::string, Ref<EventDispatcher>> staticDispatchers_;
    std::mutex postMutex_;
    std::deque<std::function<void()>> posted_;
    std::deque<std::function<void()>> input_;
    std::vector<DeliveryWait> deliveryWaits_;
    std::vector<FrameEntry> enterFrame_, exitFrame_;
    std::vector<std::pair<MovieClip*, std::weak_ptr<const void>>> entered_, enteredRunning_, pending_;
    std::vector<Construct> constructStack_;
    std::vector<std::function<void()>> shutdownHooks_;
    uint64_t ticks_ = 0;
    bool exitRequested_ = false;
    bool shutDown_ = false;
    int exitCode_ = 0;
};

// Objects are made with rt::make so that library clips get their timeline and
// their frame 1 is built once the constructor has run.
template <class T, class... A>
Ref<T> make(A&&... args);

// Milliseconds since the runtime started (the clock of the current runtime).
int getTimer();

}  // namespace rt

#include "runtime/core/Make.h"
