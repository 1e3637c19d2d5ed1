#pragma once
// The boot controller and consent facade. The root's frame 1 makes it (init()) and adds it as
// its child; one frame later it configures and starts the consent front (PrivacyPolicy), and
// when the consent popups end (or at once, when int_agree already holds a value) it starts the
// app: the consent callback, then CONSENT_ACQUIRE once, then isInit. Until the advert
// network's consent form and the advertising id join, the app starts with the restrictive
// values a child's device must assume (no personalised adverts, child-directed, under age).
//   game::BootUp::instance().on(game::BootUp::CONSENT_ACQUIRE, this, &Main::startFirebase);
#include <functional>
#include <string>

#include "runtime/display/Sprite.h"

namespace game {

class BootUp : public rt::Sprite {
    // Only init() makes a controller (the design's private constructor token).
    class Token {
        friend class BootUp;
        Token() = default;
    };

  public:
    static inline const std::string CONSENT_ACQUIRE = "CONSENT_ACQUIRE";
    static constexpr int STAGE_WIDTH = 1280, STAGE_HEIGHT = 768;

    // The one controller of the runtime, made on the first call.
    static rt::Ref<BootUp> init();
    // rt::Error "Call init method first" before init().
    static BootUp& instance();
    static bool created();

    explicit BootUp(Token);
    std::string className() const override { return "BootUp"; }

    bool isInit() const { return isInit_; }
    bool isIBA() const { return IBA_; }
    bool isCoppa() const;
    bool isCoppaEU() const;
    bool isCoppaWR() const;
    std::string getContentRating() const;  // "" when unset
    std::string os() const;                // the platform code, once consent has started
    // The root clip: the parent the controller was added to (null before).
    rt::DisplayObject* root() const;

    // The network-state watcher over the root's advert wrapper, made just before
    // CONSENT_ACQUIRE (device/'s NetworkInfoState; null when no factory is registered).
    rt::Ref<rt::Object> networkState;
    using NetworkStateFactory = std::function<rt::Ref<rt::Object>(const rt::Value& adMob)>;
    // device/ registers how to make the watcher, so that consent/ needs none of its headers.
    static void setNetworkStateFactory(NetworkStateFactory factory);

    // "[BootUp] " and the message.
    static void log_trace(const std::string& msg);

  private:
    void initRoot();
    void hndSeverStringLoaded();
    void hndFormsClosed();
    void startApp();

    bool isInit_ = false;
    bool IBA_ = true;
    bool startAppStarted_ = false;
};

}  // namespace game
