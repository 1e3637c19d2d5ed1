#pragma once
// The soak's player: a seeded random child in front of the running game. It runs as the script
// command "soak" (before each tick), gives pointer, key, lifecycle, network and advert input,
// and watches the game for the faults the soak fails on (see README.md beside this file).
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace rt {
class ScriptContext;
class DisplayObject;
class Stage;
}  // namespace rt

namespace soak {

// Frames at 30 a second: one minute of game time.
inline constexpr uint64_t MINUTE_TICKS = 60 * 30;

struct Tunables {
    uint64_t stuckTicks = MINUTE_TICKS;  // no way on after this long
    uint64_t errorStreakTicks = 60;      // an absorbed error on this many ticks in a row
    uint64_t minInputsWhenStuck = 30;    // input given before a screen counts as stuck
};

class Monkey {
  public:
    Monkey(uint64_t seed, uint64_t totalTicks, Tunables t = {});

    // Registers the "soak" script command, which plays until the budget is spent, the game
    // quits, or a fault is found (then it throws rt::ScriptFailure with the reason).
    void registerCommand();

    // A new run of the executable over the same data folder (after the game quit).
    void beginSession();

    bool failed() const { return !failure_.empty(); }
    // The player ended this run as the system ends an app in the background: no shutdown.
    bool killed() const { return killed_; }
    const std::string& failure() const { return failure_; }
    uint64_t ticksLeft() const { return totalTicks_ - ticksDone_; }
    uint64_t ticksDone() const { return ticksDone_; }
    int sessions() const { return sessions_; }
    // Distinct absorbed errors ("@error ...", cut to 300 characters) and how often each came.
    const std::map<std::string, uint64_t>& errors() const { return errors_; }
    // How often each screen (its fingerprint's short name) was seen and each kind of input given.
    const std::map<std::string, uint64_t>& screens() const { return screens_; }
    const std::map<std::string, uint64_t>& inputs() const { return inputs_; }

  private:
    struct Target {
        std::string path;
        double x = 0, y = 0;  // a stage point where the pointer reaches it
    };
    struct Drag {
        int stepsLeft = 0, steps = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    bool step(rt::ScriptContext& ctx);
    void scanTrace(rt::ScriptContext& ctx);
    void watchScreen(rt::ScriptContext& ctx);
    void act(rt::ScriptContext& ctx);
    void command(rt::ScriptContext& ctx, const std::string& name, const std::string& arg = "");
    void fail(const std::string& why);
    void note(const std::string& kind, const std::string& what);

    std::vector<Target> targets(rt::Stage& stage);
    std::string fingerprint(rt::Stage& stage, std::string& shortName);
    const Target* pickTarget(const std::vector<Target>& ts);

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    uint64_t below(uint64_t n) { return n ? std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_) : 0; }
    bool chance(double p) { return uniform(0, 1) < p; }

    std::mt19937_64 rng_;
    uint64_t totalTicks_, ticksDone_ = 0;
    Tunables tun_;
    int sessions_ = 0;
    std::string failure_;

    // Per session.
    size_t traceSeen_ = 0;
    uint64_t errorStreak_ = 0;
    std::string lastError_;
    uint64_t idle_ = 0;
    uint64_t inactive_ = 0;  // ticks until the app comes back (0: active)
    bool killWhenBack_ = false, killed_ = false;
    uint64_t advertAt_ = 0;  // when the child answers the advert shown (0: none shown)
    Drag drag_;
    std::vector<Target> targets_;
    std::string screen_, screenName_;
    uint64_t activeTicks_ = 0;  // ticks of this run while the app was active
    uint64_t screenSince_ = 0, inputsOnScreen_ = 0;
    uint64_t nothingSince_ = 0;  // first tick of the current run of screens with nothing to tap
    bool nothing_ = false;
    // Each state (fingerprint) seen: when last, and how often each target was tapped there.
    struct Seen {
        uint64_t last = 0;
        std::map<std::string, int> taps;
    };
    std::map<std::string, Seen> seen_;
    std::map<std::string, int>* tapsOnScreen_ = nullptr;
    bool networkOn_ = true;

    std::map<std::string, uint64_t> errors_, screens_, inputs_;
};

}  // namespace soak
