#pragma once
// The advertising identifier and the tracking authorisation. A request (loadIDFA) ends with
// exactly one class-level IDFA_RECEIVED: with the identifier and the platform's limit flag, or
// with no id (id null, trackingEnabled true) when the extension is missing, tracking is denied,
// the status is one it does not know (counted as denied), the answer carries no identifier or
// does not come within 5 s (every identifier request has that guard). On iOS an undecided user
// is asked first when the consent variables allow it. A child's device asks nothing and shows
// no prompt: its request ends at once with no id. The identifier is never traced.
//   game::AdId::addEventListener(game::AdId::IDFA_RECEIVED, rt::ListenerId::keyed("boot", this), fn);
//   game::AdId::init(); game::AdId::instance().loadIDFA();
#include <optional>
#include <string>

#include "consent/ClassEvents.h"

namespace rt {
class Timer;
}

namespace game {

class AdId : public rt::Object, public ClassEvents<AdId> {
    class Token {
        friend class AdId;
        Token() = default;
    };

  public:
    static inline const std::string IDFA_RECEIVED = "IDFA_RECEIVED";
    static constexpr double GUARD_DELAY_MS = 1000;
    static constexpr int GUARD_REPEATS = 5;

    static constexpr const char* EVENT_SOURCE = "AdId";  // the class-level source of IDFA_RECEIVED

    // --- creation
    static void init();  // makes the instance once; later calls do nothing
    // rt::Error "Call init method first" before init().
    static AdId& instance();
    static bool created();
    static bool isSupported();  // the advertising-id extension is there
    explicit AdId(Token);
    ~AdId() override;
    std::string className() const override { return "AdId"; }

    // One request; ends with IDFA_RECEIVED (possibly before it returns).
    void loadIDFA();
    // The values of the last answer: the identifier (nullopt: none), and whether tracking is
    // limited or impossible (the platform's limit flag, and true whenever no identifier came).
    const std::optional<std::string>& id() const { return id_; }
    bool trackingEnabled() const { return trackingEnabled_; }

    // "[AdId] " and the message.
    static void log_trace(const std::string& msg);

  private:
    bool promptAllowed() const;
    void actOn(const std::string& status, bool initial);
    void requestIdentifier();
    void onAuthorisation(rt::Event& e);
    void onIdentifier(rt::Event& e);
    void onGuardEnd();
    void noId();
    void answer();
    void stopGuard();

    std::optional<std::string> id_;
    bool trackingEnabled_ = false;
    rt::Ref<rt::Timer> timer_;  // the 5 s guard of the identifier request on its way
    bool waiting_ = false;      // the request has not answered yet
};

}  // namespace game
