#pragma once
// The consent-popup engine: it reads a consent description (head pairs, then a group of popups
// of elements; consent/DescriptionText.h), keeps the consent variables in the store "orbEU",
// shows the popups above the game on a shadow cover, and runs the description's command lists
// (the command language, CtrlEUCommands.cpp). One per run, made by the front PrivacyPolicy,
// which adds it to the root as its topmost child; elements reach it through INS().
//
// What a description can hold is bounded, because all of it is stored and replayed: a
// description of at most 64 KiB, 64 elements a popup, 128 variables, 256 characters a text
// variable; command lists nest at most 8 runs and 16 blocks deep. Everything beyond is refused
// with one traced "[CtrlEU] ..." line, and the engine goes on.
//   engine->parse(text); engine->getVal("int_agree");  // null: unset
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "consent/PopupKeys.h"
#include "runtime/core/Value.h"
#include "runtime/display/Sprite.h"

namespace rt {
class MovieClip;
class SharedObject;
}  // namespace rt

namespace game {

class OrbEf;
class OrbPopup;

class CtrlEU : public rt::Sprite {
  public:
    static constexpr size_t MAX_DESCRIPTION = 64 * 1024;
    static constexpr size_t MAX_ELEMENTS = 64;
    static constexpr size_t MAX_VARIABLES = 128;
    static constexpr size_t MAX_VALUE = 256;
    static constexpr int MAX_RUN_DEPTH = 8;

    // Loads the store "orbEU". Make with rt::make; the front keeps it for the run.
    CtrlEU();
    ~CtrlEU() override;
    std::string className() const override { return "CtrlEU"; }
    // The engine of the current runtime; null before it is made.
    static CtrlEU* INS();

    // --- the fields a description's head and the front reach
    rt::Value dicVal;                                       // the consent variables (the store's "level")
    std::string defaultSettingsData;                        // the saved description
    rt::Ref<rt::MovieClip> btnMainPrivacy, btnMainConsent;  // made from the library, placed by others
    rt::Ref<OrbPopup> curPopUp;                             // the popup container, the element "this"
    double aspectStageWH = 1280.0 / 768.0;                  // set by the front

    // --- descriptions
    struct ParseOutcome {
        bool refused = false;  // too large: nothing of it was applied
        bool ended = false;    // its commands ended the popups (goto=game)
    };
    ParseOutcome parse(const std::string& str);
    // Shows the popup of that name from the last popup list; false (and the current popup kept)
    // when the list has none of that name. Inside the build of a popup the switch waits until
    // the build has ended.
    bool makePopup(const std::string& name);
    // A popup with at least one element is on show.
    bool popupShown() const { return !popupOnShow_.empty() && made_ > 0; }
    const std::string& popupOnShow() const { return popupOnShow_; }
    bool hasPopup(const std::string& name) const;

    // --- consent variables (typed by the prefix of their name: int_, num_, bol_, str_)
    rt::Value getVal(const std::string& name) const;
    void setVal(const std::string& name, const rt::Value& val);
    // Writes a variable as it is, without the conversion (the engine's int_callback and
    // int_btn_consent).
    void setRaw(const std::string& name, const rt::Value& val);
    // Puts the table into the store under "level" and writes the store at once.
    void save();

    // --- command language
    // Runs a hook's command list (onStart, onPress, onEf, a link). A failing statement stops the
    // list with one traced line; the engine goes on.
    void runCommands(std::string list);
    void gotoPopup(const std::string& arg);
    // Ends the popups: int_callback 1 when unset, save, the front's allFormsClosedFun, dispose.
    void toGame();
    // Stops the tick hook, clears the popup and takes the shadow cover away.
    void dispose();
    // The two main buttons' presses.
    void openPrivacyPage();
    void showSettings();
    void reloadRights();

    // --- what other folders plug in
    using ElementFactory = std::function<rt::Ref<OrbEf>()>;
    // The class of the elements whose name begins with prefix and "_"; "ctrl" is built in.
    static void registerElement(const std::string& prefix, ElementFactory factory);
    // The advert network's consent form, opened by the consent button with the status it asks
    // for; and the installed-games registry's re-read of its rights (false: no registry yet).
    struct Hooks {
        std::function<void(int askedStatus)> loadAdvertConsent;
        std::function<bool()> reloadStorageRights;
    };
    static Hooks& hooks();

    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    struct Popup {
        std::string name, body;
    };

    void loadStore();
    void screenSizeStretch();
    void clearPopup();
    void buildPopup(const Popup& popup);
    void startTickHook();
    void ef();
    rt::Ref<OrbEf> makeElement(const std::string& name);
    // An element of the popup on show by name, or the popup container for "this"; null.
    rt::Ref<rt::DisplayObject> element(std::string_view name) const;
    KeyTarget keyTarget(const rt::Ref<rt::DisplayObject>& named) const;
    void applyHeadKey(std::string_view key, std::string_view value);

    // The command language (CtrlEUCommands.cpp).
    void parseCmdList(std::string_view str, int nest);
    void parseCmd(std::string_view piece, int nest);
    bool checkCondition(std::string_view condition);
    void doResult(std::string_view statement);
    rt::Value toValue(std::string_view word);

    rt::Ref<rt::SharedObject> store_;
    rt::Ref<rt::DisplayObject> cover_;
    std::vector<Popup> popupList_;
    std::vector<std::pair<std::string, rt::Ref<OrbEf>>> registry_;  // the popup on show, in order
    std::string popupOnShow_;
    size_t made_ = 0;
    uint64_t popupGeneration_ = 0;  // raised whenever the popup on show changes
    uint64_t endedCount_ = 0;       // goto=game runs
    bool parsed_ = false;
    bool tickHook_ = false;
    bool building_ = false;
    std::string pendingGoto_;  // a goto met inside a build, run when it ends
    int chainedGotos_ = 0;
    int runDepth_ = 0;
    // The stretch applies popupSize to the scale and position the description gave, once.
    double baseScaleY_ = 1, stretchedScaleY_ = NAN, baseX_ = 0, stretchedX_ = NAN;
};

}  // namespace game
