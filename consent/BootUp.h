#pragma once
// The boot controller and consent facade. The root's frame 1 makes it (init()) and adds it as
// its child; one frame later it configures and starts the consent front (PrivacyPolicy), and
// when the consent popups end (or at once, when int_agree already holds a value) it runs the
// advert network's consent form where the variables ask for it (AdvertConsent), the
// advertising-id request (AdId) and startApp, which dispatches CONSENT_ACQUIRE once and only
// then sets isInit. Over every Part of it stands the child rule: a player is of age only when
// int_coppa, int_coppa_eu and int_coppa_wr are all set and 0; a child's device never asks for
// the advertising id nor reads the device id.
//   game::BootUp::instance().on(game::BootUp::CONSENT_ACQUIRE, this, &Main::startFirebase);
#include <functional>
#include <optional>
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

    // --- creation
    // The one controller of the runtime, made on the first call.
    static rt::Ref<BootUp> init();
    // rt::Error "Call init method first" before init().
    static BootUp& instance();
    static bool created();
    explicit BootUp(Token);
    std::string className() const override { return "BootUp"; }

    // --- the outcome of consent
    bool isInit() const { return isInit_; }
    bool isIBA() const { return IBA_; }  // true until startApp, then int_iba == 1
    bool isCoppa() const;                // int_coppa set and non-zero
    bool isCoppaEU() const;
    bool isCoppaWR() const;
    bool isFundingChoice() const;  // int_fundingchoice set and non-zero
    bool isSkipFundingChoice() const;
    bool isUniqueIdAnalyticsAllowed() const;
    // The child rule: a child unless each coppa flag is set and reads 0.
    bool isChild() const;
    std::string getContentRating() const;                    // "" when unset
    std::optional<std::string> approximativeRegion() const;  // str_country; nullopt when unset
    std::string os() const;                                  // str_os, once consent has started
    // The device unique id (nullopt for a child, or without the application extension) and the
    // advertising id (nullopt when none was had). Never traced.
    const std::optional<std::string>& trackingId() const { return trackingId_; }
    const std::optional<std::string>& advertiserId() const { return advertiserId_; }
    // The root clip: the parent the controller was added to (null before).
    rt::DisplayObject* root() const;

    // The network-state watcher over the root's advert wrapper, made just before
    // CONSENT_ACQUIRE (device/'s NetworkInfoState; null when no factory is registered).
    rt::Ref<rt::Object> networkState;
    using NetworkStateFactory = std::function<rt::Ref<rt::Object>(const rt::Value& adMob)>;
    // device/ registers how to make the watcher, so that consent/ needs none of its headers.
    static void setNetworkStateFactory(NetworkStateFactory factory);

    // What the publisher SDK plugs in, for the same reason: the app-group set-up, whether the
    // SDK has started, and its installed-games scan. Each one that is missing is skipped with a
    // traced line. (The registry's re-read of its rights is CtrlEU::hooks().reloadStorageRights.)
    struct SdkHooks {
        std::function<void()> appGroupInit;
        std::function<bool()> inited;
        std::function<void(const std::string& appIds, const std::string& keys)> scanInstalledGames;
    };
    static SdkHooks& sdkHooks();

    // --- other operations
    // A new settings-button clip (the library's BtnConfigMc) as the holder's child.
    void addConfigBtn(rt::DisplayObjectContainer* holder);
    // "[BootUp] " and the message.
    static void log_trace(const std::string& msg);

    // Scripts read the getters by name; the two ids only as whether one is held.
    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    void initRoot();
    void hndSeverStringLoaded();
    void hndFormsClosed();
    void requestIDFA();
    void startApp();
    // _IBA and the publisher strings the rights read, from int_iba and the advertising id's limit.
    void settleAdvertising();
    void setBusy();
    void logTcfKeys() const;

    bool isInit_ = false;
    bool IBA_ = true;
    std::optional<std::string> advertiserId_;
    std::optional<std::string> trackingId_;
    bool trackingLimited_ = false;  // the advertising id's answer: limited or none
    bool requestedIDFA_ = false;
    bool startAppStarted_ = false;
};

}  // namespace game
