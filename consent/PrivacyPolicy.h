#pragma once
// The consent-popup front: the one way to the consent engine (CtrlEU) and its variables. The
// boot controller writes its settings and starts it once (init). It chooses the description
// the engine runs: the saved one when consent was given before (int_agree 1), else the one
// downloaded from the consent service ("consent.php?&application_id=ID&os=AND"), else the
// built-in restrictive one on a failed download, on an answer that shows no popup, or after
// 150 ticks without an answer (a later answer is never heard). It also sends the consent
// callback. One per runtime, made on first use.
//   rt::Value agree = game::PrivacyPolicy::INS().getGlobalValue("int_agree");  // null: unset
#include <functional>
#include <string>
#include <vector>

#include "consent/PlatformPrivacy.h"
#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

namespace rt {
class DisplayObjectContainer;
class MovieClip;
class URLLoader;
}  // namespace rt

namespace game {

class CtrlEU;

class PrivacyPolicy {
  public:
    static PrivacyPolicy& INS();
    PrivacyPolicy();
    ~PrivacyPolicy();

    // --- settings (the boot controller writes them before init, show_EUbar right after)
    double popupSize = 1;
    std::function<void()> allFormsClosedFun;
    std::function<void()> severStringLoaded;
    bool btnConfigMagnetCorner = false;
    double btnConfigSize = 1;
    int btnConfigBorder = 5;
    bool show_EUbar = false;

    // --- constants
    static constexpr int POPUP_REQUST_DELAY = 150;  // spelled so on purpose: the design's name
    static const std::string& builtInDescription();
    // The privacy page: "privacy.mobile.html" under the consent service's base URL.
    static std::string TEXT_URL();
    static constexpr size_t MAX_CALLBACK_URL = 8192;

    // Starts the engine on root, placed for a design stage of stgW x stgH.
    void init(rt::DisplayObjectContainer* root, double stgW, double stgH);
    bool started() const { return engine_ != nullptr; }
    CtrlEU* engine() const { return engine_.get(); }

    // The variable typed by its prefix; null while unset or before init.
    rt::Value getGlobalValue(const std::string& name) const;
    // Nothing happens before init.
    void setGlobalValue(const std::string& name, const rt::Value& val);
    // The consent callback: with the check, only while int_callback holds 1.
    void makeCallbackToServer(bool checkCallBackVar = true);

    // The engine's privacy and consent buttons; null before init.
    rt::MovieClip* btnMainPrivacy() const;
    rt::MovieClip* btnMainConsent() const;

    const PlatformPrivacy& platform() const { return platform_; }

  private:
    void loadPopupSettings();
    void loadPopupData();
    void answered();
    void failed();
    void efPopup();
    void endWait();
    void loadDefaultGlobVar();
    void setConsentButtonScale(const rt::Value& v);

    PlatformPrivacy platform_;
    rt::Ref<CtrlEU> engine_;
    rt::DisplayObjectContainer* root_ = nullptr;
    std::string taken_;  // the description text taken
    int waited_ = 0;
    bool waiting_ = false;
    rt::Ref<rt::URLLoader> request_;
    std::vector<rt::Ref<rt::URLLoader>> callbacks_;  // in flight
};

}  // namespace game
