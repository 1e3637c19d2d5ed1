/*
 * Builds the runtime's parts, makes the runtime current for its thread and drives the frame loop.
 * A tick runs input, due timers, posted work, clip advance, tweens, enter-frame listeners, frame
 * scripts and exit-frame listeners, in that order. Other threads hand in work through two queues
 * under one mutex, and it runs on the ticking thread. Frame listeners and clips are kept as raw
 * pointers paired with a life token, which must be checked before the pointer is used.
 */
#include "runtime/core/Runtime.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "runtime/core/Error.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/Foresight.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "runtime/tween/Tween.h"

namespace rt {

namespace {
// Per thread: a worker thread finds no current runtime unless it made one itself, so it must be
// handed a reference to post work.
thread_local Runtime* current_ = nullptr;
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), random_(options_.seed) {
    // Made current before the parts are built, so their constructors can already call
    // Runtime::current(). The old one is restored on destruction, so nested runtimes must end in
    // reverse order.
    previous_ = current_;
    current_ = this;
    if (options_.assetsDir.empty()) options_.assetsDir = std::string(GLIM_SOURCE_DIR) + "/assets";
    if (options_.configDir.empty()) options_.configDir = std::string(GLIM_SOURCE_DIR) + "/config";
    // Needs configDir settled first: with configDir "/c" and no devicePath, the path becomes
    // "/c/device.json".
    if (options_.devicePath.empty()) options_.devicePath = options_.configDir + "/device.json";
    if (options_.settingsPath.empty()) options_.settingsPath = options_.configDir + "/settings.json";
    clock_ = std::make_unique<Clock>();
    library_ = std::make_unique<Library>();
    classes_ = std::make_unique<ClassRegistry>();
    tweens_ = std::make_unique<TweenEngine>();
    stage_ = std::make_shared<Stage>();
}

Runtime::~Runtime() {
    // Objects may still reach the runtime while they die, so it stays current and every
    // member stays valid until the objects are gone.
    tweens_.reset();
    staticDispatchers_.clear();
    states_.clear();
    if (stage_) stage_->removeChildren();
    Ref<Stage> stage = std::move(stage_);
    stage.reset();
    posted_.clear();
    input_.clear();
    deliveryWaits_.clear();
    clock_.reset();
    classes_.reset();
    foresight_.reset();
    library_.reset();
    // A folder named in the options is left in place; the error code keeps a failed removal from
    // throwing out of the destructor.
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    current_ = previous_;
}

Runtime& Runtime::current() {
    if (!current_) throw Error("no runtime is running");
    return *current_;
}

bool Runtime::exists() { return current_ != nullptr; }

const std::string& Runtime::dataDir() {
    if (dataDir_.empty()) {
        if (!options_.dataDir.empty()) {
            dataDir_ = options_.dataDir;
        } else {
            // Tests that name no folder get a private one that goes with the runtime.
            const char* base = std::getenv("GLIM_TEST_TMP");
            std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
            std::filesystem::create_directories(root);
            std::string tmpl = root + "/glimdata-XXXXXX";
            std::vector<char> buf(tmpl.begin(), tmpl.end());
            buf.push_back(0);
            // mkdtemp replaces the six X's in place, hence the writable, zero-terminated copy of
            // the path.
            if (!mkdtemp(buf.data())) throw IOError("cannot make a temporary data folder in " + root);
            dataDir_ = buf.data();
            ownsDataDir_ = true;
        }
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
    }
    return dataDir_;
}

std::string Runtime::assetPath(const std::string& relative) const { return options_.assetsDir + "/" + relative; }
std::string Runtime::configPath(const std::string& relative) const { return options_.configDir + "/" + relative; }

SoundSource& Runtime::sounds() { return *library_; }

Foresight& Runtime::foresight() {
    if (!foresight_) foresight_ = std::make_unique<LibraryForesight>(*library_);
    return *foresight_;
}

// The shift keeps 53 of 64 bits and the factor is 2^-53, so the largest draw, 2^53 - 1, still
// lands below 1.
double Runtime::randomNumber(std::mt19937_64& g) {
    // 53 random bits: uniform in [0, 1).
    return double(g() >> 11) * (1.0 / 9007199254740992.0);
}

void Runtime::trace(std::string_view line) {
    // Dropped a batch at a time so each line costs O(1) on average.
    if (traceLines_.size() >= 2 * TRACE_KEPT) traceLines_.erase(traceLines_.begin(), traceLines_.begin() + TRACE_KEPT);
    traceLines_.emplace_back(line);
    ++traceCount_;
    if (options_.traceSink)
        options_.traceSink(line);
    else
        std::cout << line << '\n';
}

EventDispatcher& Runtime::staticDispatcher(const std::string& name) {
    // A name's first use makes an empty slot, filled below. The dispatcher sits behind a Ref, so
    // the returned reference survives later growth of the map.
    auto& d = staticDispatchers_[name];
    if (!d) d = std::make_shared<EventDispatcher>();
    return *d;
}

void Runtime::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(work));
}

void Runtime::postInput(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postMutex_);
    input_.push_back(std::move(work));
}

void Runtime::addDeliveryWait(DeliveryWait wait) { deliveryWaits_.push_back(std::move(wait)); }

void Runtime::awaitDeliveries() {
    // One deadline covers all the waits together: with 5000 ms, time used by the first is gone for
    // the others. A wait must not register another, as that could reallocate the list being
    // walked.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.deliveryWaitMs);
    for (auto& wait : deliveryWaits_) wait(deadline);
}

namespace {
// Takes the whole queue in one swap and runs it unlocked, so work can post more without
// deadlocking; what it adds to the same queue waits for the next call.
void runQueue(std::mutex& m, std::deque<std::function<void()>>& q) {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m);
        batch.swap(q);
    }
    for (auto& work : batch) absorb(work);
}

}  // namespace

void Runtime::tick() {
    ++ticks_;
    if (options_.headless) {
        awaitDeliveries();  // answers in flight land on this tick, however long the wire took
        clock_->advanceFrame(stage_->frameRate());
    }
    runQueue(postMutex_, input_);
    clock_->runDue();
    runQueue(postMutex_, posted_);
    // Playing clips on the stage advance in display order, parent before children.
    MovieClip::advanceTree(*stage_);
    absorb([this] { tweens_->update(clock_->now()); });
    broadcast(Event::ENTER_FRAME, enterFrame_);
    runFrameScripts();
    broadcast(Event::EXIT_FRAME, exitFrame_);
}

void Runtime::broadcast(const std::string& type, std::vector<FrameEntry>& list) {
    size_t n = list.size();  // listeners added during the broadcast wait for the next frame
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        // Copied, because a handler that adds a listener may reallocate the list. A listener
        // removed earlier in this broadcast shows up here as null and is skipped.
        FrameEntry entry = list[i];
        if (!entry.obj || entry.token.expired()) continue;
        Ref<Object> hold = entry.obj->self();  // keeps it alive while its handlers run
        Event e(type);
        entry.obj->dispatchAtTarget(e);
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const FrameEntry& f) { return !f.obj || f.token.expired(); }),
               list.end());
}

void Runtime::runFrameScripts() {
    // The list is swapped with a kept buffer, so a steady screen allocates nothing here.
    auto running = std::move(enteredRunning_);
    running.clear();
    // Clips that enter a frame while these scripts run are recorded in entered_, now empty, and
    // wait for the next pass.
    running.swap(entered_);
    for (auto& [clip, token] : running) {
        if (token.expired()) continue;
        Ref<Object> hold = clip->self();
        clip->runEnteredScript();
    }
    running.clear();
    enteredRunning_ = std::move(running);
    // Clips constructed by those scripts' go-tos ran their own; the list may grow while it runs.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, as a script may append to pending_ and move its storage.
        auto [clip, token] = pending_[i];
        if (token.expired()) continue;
        Ref<Object> hold = clip->self();
        clip->runPendingFrameOne();
    }
    pending_.clear();
}

// Any type but ENTER_FRAME goes to the exit list. Duplicates are kept: an object added twice is
// dispatched to twice, and one removal clears both entries.
void Runtime::addFrameListener(const std::string& type, DisplayObject* obj) {
    auto& list = type == Event::ENTER_FRAME ? enterFrame_ : exitFrame_;
    list.push_back({obj, obj->lifeToken()});
}

void Runtime::removeFrameListener(const std::string& type, DisplayObject* obj) {
    auto& list = type == Event::ENTER_FRAME ? enterFrame_ : exitFrame_;
    for (auto& e : list)
        if (e.obj == obj) e.obj = nullptr;  // compacted after the next broadcast
}

void Runtime::addPendingFrameScript(MovieClip* clip) { pending_.emplace_back(clip, clip->lifeToken()); }
void Runtime::clipEnteredFrame(MovieClip* clip) { entered_.emplace_back(clip, clip->lifeToken()); }

void Runtime::requestExit(int code) {
    exitRequested_ = true;
    exitCode_ = code;
}

void Runtime::shutdown() {
    if (shutDown_) return;
    // Set before the hooks run, so a hook that calls shutdown() again returns at once.
    shutDown_ = true;
    for (auto& hook : shutdownHooks_) absorb(hook);
}

int getTimer();  // defined with the clock

namespace detail {
// A type with no registered symbol is pushed with a null one. The push comes last, so a throw in
// the lookup leaves the stack as it was, with no entry to pop.
ConstructScope::ConstructScope(const std::type_info& type, std::string name, const SymbolDef* symbol,
                               std::function<void(DisplayObject&)> place) {
    auto& rt = Runtime::current();
    if (!symbol) {
        std::string s = rt.classes().symbolOf(type);
        if (!s.empty()) symbol = rt.library().find(s);
    }
    rt.constructStack().push_back({std::move(name), symbol, &type, std::move(place)});
}
ConstructScope::~ConstructScope() {
    if (Runtime::exists()) Runtime::current().constructStack().pop_back();
}
}  // namespace detail

}  // namespace rt
