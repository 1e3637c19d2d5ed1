#pragma once
// The consent-popup front: the one way to the consent engine (CtrlEU) and its variables. The
// boot controller writes its settings and starts it once (init). It chooses the description
// the engine runs: the saved one when consent was given before (int_agree 1), else the one
// downloaded from the consent service ("consent.php?&application_id=ID&os=AND"), else the
// built-in restrictive one on a failed download, on an answer that shows no popup, or after
// 150 ticks without an answer (a later answer is never heard). It also sends the consent
// callback. One per runtime, made on first use; making it also starts the privacy text page
// (PrivacyPolicyPage.cpp): the cached privacy text is laid out in the viewer and the page is
// asked for again ("privacy.mobile.html?application_id=ID&os=AND"), retried while no text is had.
//   rt::Value agree = game::PrivacyPolicy::INS().getGlobalValue("int_agree");  // null: unset
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "consent/PlatformPrivacy.h"
#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class URLLoader;
}  // namespace rt

namespace game {

class CtrlEU;
class PrivacyBottomBar;
class PrivacyView;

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
    // An address under the consent service's base URL.
    static std::string serviceURL(const std::string& path);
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

    // --- the privacy text page (PrivacyPolicyPage.cpp)
    static constexpr size_t MIN_TEXT_LEN = 3000;    // characters of an answer or cache that is shown
    static constexpr int CALL_TRY_EVERY_SEC = 240;  // ticks between two tries (spelled so: the design's name)
    static constexpr int CALL_TRY_MAX = 5;          // tries after the first request
    static inline const std::string DIRECTORY = "privacyPolicyVorelune";
    // A page answer larger than this is not read at all.
    static constexpr size_t MAX_PAGE_ANSWER = 1024 * 1024;
    int DEBUG = 0;  // non-zero: the EU-zone check shows the bar whatever the answer and the agreement
    // Opens the viewer on the stage of dsp; closes it.
    void show(rt::DisplayObject* dsp);
    void hide();
    void disposeScrolling();
    // Stops the retry loop of the page request.
    void disposeLoading();
    // The EU-zone check ("cookie.privacy.php") that may show the bottom bar on root; no caller
    // in the game.
    void EUzone(rt::MovieClip* root, double barHeight = 0);
    void hideBar();
    void saveAgree();
    PrivacyView* view() const { return view_.get(); }
    PrivacyBottomBar* bottomBar() const { return bar_.get(); }
    // The package's files in DIRECTORY of the application storage: the text ("" when the file
    // is missing, nothing when it cannot be read as a UTF string file); writing replaces it.
    static std::optional<std::string> readFile(const std::string& name);
    static bool writeFile(const std::string& name, const std::string& text);

  private:
    // "application_id=ID" and "os=CODE", each left out (and traced) when it fails its grammar.
    std::vector<std::string> platformPairs(const std::string& request) const;
    void startPrivacyPage();
    void requestPrivacyPage();
    void privacyAnswered();
    void loadingTick();
    void layoutPrivacyText(const std::optional<std::string>& text, bool clean);
    void euZoneAnswered();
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

    // The privacy text page.
    rt::Ref<PrivacyView> view_;
    rt::Ref<PrivacyBottomBar> bar_;
    rt::Ref<rt::URLLoader> pageRequest_, euRequest_;  // at most one page request at a time
    int _callDelay = CALL_TRY_EVERY_SEC, _callCount = 0;
    bool loading_ = false;    // the retry loop runs
    bool textShown_ = false;  // a usable text is laid out: a later unusable answer leaves it
    double _barHeight = 150;
    rt::WeakRef<rt::MovieClip> _par;  // the clip the EU-zone check watches
    int _parFrm = 0;
    bool watchesPar_ = false;
};

}  // namespace game
