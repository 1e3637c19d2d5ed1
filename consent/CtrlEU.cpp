// The engine's descriptions, variables, store, popups and main buttons; the command language
// is in CtrlEUCommands.cpp.
#include "consent/CtrlEU.h"

#include <algorithm>
#include <map>

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "consent/DescriptionText.h"
#include "consent/PopupKeys.h"
#include "consent/PrivacyPolicy.h"
#include "consent/elements/OrbEf.h"
#include "consent/elements/OrbPopup.h"
#include "consent/elements/PopupElements.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/net/Navigate.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

namespace {

// One per runtime, so factories and hooks can be plugged in before the engine exists. life is a
// weak token of the engine that lets INS() tell whether the raw pointer may still be used.
struct CtrlEUState {
    CtrlEU* engine = nullptr;
    std::weak_ptr<const void> life;
    std::map<std::string, CtrlEU::ElementFactory, std::less<>> factories = popupElementKinds();
    CtrlEU::Hooks hooks;
};
CtrlEUState& state() {
    return rt::Runtime::current().state<CtrlEUState>();
}

void log(const std::string& line) {
    rt::trace("[CtrlEU] " + line);
}

// The type of a variable, by the text of its name before the first "_".
enum class VarType { None, Int, Num, Bol, Str };
// The prefix alone decides: "int_agree" is Int, while "popupOnShow", which has no "_", and a name
// with an unknown prefix are None and cannot be a variable.
VarType typeOf(std::string_view name) {
    size_t cut = name.find('_');
    if (cut == std::string_view::npos) return VarType::None;
    std::string_view prefix = name.substr(0, cut);
    if (prefix == "int") return VarType::Int;
    if (prefix == "num") return VarType::Num;
    if (prefix == "bol") return VarType::Bol;
    if (prefix == "str") return VarType::Str;
    return VarType::None;
}

// Why a stored table cannot be the variable table ("" when it can).
std::string damageOf(const rt::Value& level) {
    if (!level.isObject()) return "not a table";
    const rt::Map& table = level.obj();
    if (table.size() > CtrlEU::MAX_VARIABLES)
        return std::to_string(table.size()) + " variables, more than " +
               std::to_string(CtrlEU::MAX_VARIABLES);
    // Null is a legal stored value for a typed name, since setVal writes it to unset a variable.
    // One bad entry condemns the whole table.
    for (const auto& [name, v] : table) {
        if (v.isNull()) {
            if (typeOf(name) == VarType::None) return "\"" + name + "\" has no type";
            continue;
        }
        bool fits = false;
        switch (typeOf(name)) {
            case VarType::Int:
            case VarType::Num:
                fits = v.isNumber();
                break;
            case VarType::Bol:
                fits = v.isBool();
                break;
            case VarType::Str:
                fits = v.isString() && v.str().size() <= CtrlEU::MAX_VALUE;
                break;
            case VarType::None:
                break;
        }
        if (!fits) return "\"" + name + "\" holds a value of another type";
    }
    return {};
}

// A clip of the consent library, or an empty clip in its place (traced) so that the engine
// runs on a library without it.
rt::Ref<rt::MovieClip> libraryClip(const std::string& symbol, const std::string& name) {
    try {
        // An object of another class fails the cast and falls through to the empty clip, as a
        // thrown library error does, so callers get a clip in each case.
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(
                rt::Runtime::current().library().create(symbol, name)))
            return clip;
    } catch (const rt::Error& e) {
        rt::traceError(std::string("consent: ") + e.what() + "; an empty clip stands in");
    }
    auto clip = rt::make<rt::MovieClip>();
    clip->setName(name);
    return clip;
}

}  // namespace

CtrlEU* CtrlEU::INS() {
    auto& s = state();
    return s.life.expired() ? nullptr : s.engine;
}

void CtrlEU::registerElement(const std::string& prefix, ElementFactory factory) {
    // Assignment replaces a kind already registered under this prefix, built-in ones included.
    state().factories[prefix] = std::move(factory);
}

CtrlEU::Hooks& CtrlEU::hooks() {
    return state().hooks;
}

CtrlEU::CtrlEU() : defaultSettingsData(PrivacyPolicy::builtInDescription()) {
    setName("ctrlEU");
    auto& s = state();
    // Registered before the children are made, so INS() already answers while they are being
    // constructed.
    s.engine = this;
    s.life = lifeToken();
    curPopUp = rt::make<OrbPopup>();
    addChild(curPopUp);
    cover_ = libraryClip("McBgCover", "mcBgCover");
    btnMainPrivacy = libraryClip("BtnMainPrivacy", "btnMainPrivacy");
    btnMainConsent = libraryClip("BtnMainConsent", "btnMainConsent");
    // Zero width hides the consent button, though it exists and has its listener, until something
    // gives it a scale again.
    btnMainConsent->setScaleX(0);
    btnMainPrivacy->buttonMode = btnMainConsent->buttonMode = true;
    btnMainPrivacy->on(rt::MouseEvent::MOUSE_DOWN, this, &CtrlEU::openPrivacyPage);
    btnMainConsent->on(rt::MouseEvent::MOUSE_DOWN, this, &CtrlEU::showSettings);
    // Runs last and may replace the built-in description that the initializer put into
    // defaultSettingsData.
    loadStore();
}

CtrlEU::~CtrlEU() = default;

// --- store

void CtrlEU::loadStore() {
    store_ = rt::SharedObject::getLocal("orbEU");
    const rt::Value& data = store_->data();
    rt::Value saved = data.get("defaultSettingsData");
    // A missing or empty entry quietly keeps the built-in description; a non-string or one above
    // MAX_DESCRIPTION keeps it too, but is logged.
    if (saved.isString() && !saved.str().empty() && saved.str().size() <= MAX_DESCRIPTION)
        defaultSettingsData = saved.str();
    else if (!saved.isNullish() && !(saved.isString() && saved.str().empty()))
        log("the saved description in \"orbEU\" is unreadable; the built-in one stands");
    rt::Value level = data.get("level");
    if (level.isUndefined()) {
        // This new table is not yet part of the store; save() attaches it.
        dicVal = rt::Value::object();
        return;
    }
    std::string damage = damageOf(level);
    if (damage.empty()) {
        dicVal = level;  // one object with the store's: later writes are part of it
        return;
    }
    log("the consent variables in \"orbEU\" are damaged (" + damage + "); starting from none");
    dicVal = rt::Value::object();
    data.set("level", dicVal);
}

void CtrlEU::save() {
    // Setting "level" again matters on a first run, when dicVal is still a separate object;
    // without it the flush would write no variables.
    store_->data().set("level", dicVal);
    store_->flush();
}

// --- variables

rt::Value CtrlEU::getVal(const std::string& name) const {
    VarType type = typeOf(name);
    if (type == VarType::None) return rt::null;
    // The value is converted on reading as well, because a loaded Int is checked just for being a
    // number. Untyped names and unset variables both give null.
    rt::Value v = dicVal.get(name);
    if (v.isNullish()) return rt::null;
    switch (type) {
        case VarType::Int:
            return v.toInt();
        case VarType::Num:
            return v.toNumber();
        case VarType::Bol:
            return v.toBool();
        default:
            return v.toString();
    }
}

void CtrlEU::setVal(const std::string& name, const rt::Value& val) {
    VarType type = typeOf(name);
    if (type == VarType::None) return;
    // The text "null" unsets a variable of any type, so a str_ variable cannot hold that word
    // through this path.
    if (val.isNullish() || val.toString() == "null") return setRaw(name, rt::null);
    switch (type) {
        case VarType::Int:
            return setRaw(name, val.toInt());
        case VarType::Num:
            return setRaw(name, val.toNumber());
        case VarType::Bol:
            return setRaw(name, val.toBool());
        default:
            break;
    }
    std::string text = val.toString();
    // An oversized text is refused, not cut, and the variable keeps its earlier value.
    if (text.size() > MAX_VALUE) {
        log("value of " + std::to_string(text.size()) + " characters refused for " + name + ": more than " +
            std::to_string(MAX_VALUE));
        return;
    }
    setRaw(name, text);
}

void CtrlEU::setRaw(const std::string& name, const rt::Value& val) {
    rt::Map& table = dicVal.obj();
    // The limit applies to new names alone: with 128 entries, an existing variable can still be
    // changed.
    if (table.size() >= MAX_VARIABLES && !table.count(name)) {
        log("variable " + name + " refused: the table holds " + std::to_string(MAX_VARIABLES) + " already");
        return;
    }
    table[name] = val;
}

// --- descriptions

CtrlEU::ParseOutcome CtrlEU::parse(const std::string& str) {
    ParseOutcome out;
    if (str.size() > MAX_DESCRIPTION) {
        log("description of " + std::to_string(str.size()) + " bytes refused: more than " +
            std::to_string(MAX_DESCRIPTION));
        out.refused = true;
        return out;
    }
    // A description replaces the saved one while int_agree is unset; after a choice it is applied
    // for this run without being saved. The flush is left to save().
    if (getVal("int_agree").isNull()) {
        defaultSettingsData = str;
        store_->data().set("defaultSettingsData", str);
    }
    parsed_ = true;
    // The head's commands and a popup's build can both end the popups deep inside this call;
    // comparing the counter before and after detects it without passing a result through every
    // level.
    const uint64_t endedBefore = endedCount_;
    DescriptionParts parts = splitDescription(str);
    // The head is applied before the popup list is replaced, so commands in its onStart still see
    // the list of the description before.
    for (const auto& pair : readPairs(parts.head)) applyHeadKey(pair.name, pair.value);
    screenSizeStretch();
    if (parts.group.size() >= 2) {
        bool unterminated = false;
        // Two levels are read: the body of the first outer block holds the popups, and each of
        // those becomes a name and an unread body. Both are copied, as the views point into str,
        // which may not outlive the call.
        auto groups = parseObj(parts.group, &unterminated);
        if (!groups.empty()) {
            std::vector<Popup> list;
            for (const auto& block : parseObj(groups.front().body, &unterminated))
                list.push_back({std::string(block.name), std::string(block.body)});
            popupList_ = std::move(list);
        }
        if (unterminated) log("a \"{\" of the popups is never closed: the popups after it are lost");
        // int_agree is read again because the head's commands may have set it; once it has a
        // value, the list is loaded but nothing opens by itself.
        if (!groups.empty() && getVal("int_agree").isNull() && !popupList_.empty())
            makePopup(popupList_.front().name);
    }
    out.ended = endedCount_ != endedBefore;
    return out;
}

void CtrlEU::applyHeadKey(std::string_view key, std::string_view value) {
    // onStart is run as a command list at once; other keys are written as a path that starts at
    // the engine. A failing path is traced and the next pair goes on.
    if (key == "onStart") return runCommands(std::string(value));
    try {
        setKeyPath({this, KeyTarget::Kind::Engine}, key, std::string(value));
    } catch (const rt::Error& e) {
        rt::trace("[CtrlEU]:mainParse: no parameter in element '" + std::string(key) + "' (" + e.what() +
                  ")");
    }
}

bool CtrlEU::hasPopup(const std::string& name) const {
    return std::any_of(popupList_.begin(), popupList_.end(), [&](const Popup& p) { return p.name == name; });
}

// A true result does not prove that the popup is shown: before the first parse the call does
// nothing, and during a build the name is just noted, so an unknown one is logged later.
bool CtrlEU::makePopup(const std::string& name) {
    if (!parsed_) return true;
    if (building_) {
        pendingGoto_ = name;  // the build goes on first; the latest goto wins
        return true;
    }
    auto it =
        std::find_if(popupList_.begin(), popupList_.end(), [&](const Popup& p) { return p.name == name; });
    // Checked before anything is cleared, which is what lets a wrong name leave the current popup
    // untouched.
    if (it == popupList_.end()) {
        log("findBody >> no key in arr: " + name + " (the popup on show stays)");
        return false;
    }
    Popup popup = *it;  // the list may be replaced while this one is built
    if (auto* container = parent()) container->addChild(self<CtrlEU>());  // above all the root shows
    // The order of these two calls puts the cover beneath the popup.
    addChild(cover_);
    addChild(curPopUp);
    startTickHook();
    clearPopup();
    // Must follow clearPopup, which empties this name.
    popupOnShow_ = popup.name;
    buildPopup(popup);

    // Gotos met inside the build run now, each building its own popup: popups that go to each
    // other from their onStart stop after MAX_RUN_DEPTH switches.
    const bool outermost = chainedGotos_ == 0;
    // Nested makePopup calls see chainedGotos_ above zero and skip this loop, so the outermost
    // call does the switching without growing the stack. If A and B go to each other, eight
    // switches run; the ninth raises the count to 9, above MAX_RUN_DEPTH, and the popup then shown
    // stays.
    while (outermost && !pendingGoto_.empty()) {
        // Emptied before the next build, so that a goto met in that build is not mistaken for the
        // one being run.
        std::string next = std::exchange(pendingGoto_, {});
        if (next == "game") {
            toGame();
            break;
        }
        if (++chainedGotos_ > MAX_RUN_DEPTH) {
            log("popups go to each other without end: '" + popupOnShow_ + "' stays");
            break;
        }
        makePopup(next);
    }
    if (outermost) {
        chainedGotos_ = 0;
        pendingGoto_.clear();
    }
    return true;
}

void CtrlEU::buildPopup(const Popup& popup) {
    building_ = true;
    // Clears the flag on every way out, an exception included; left set, it would make each later
    // makePopup wait for a build that has ended.
    struct EndBuild {
        bool& flag;
        ~EndBuild() { flag = false; }
    } endBuild{building_};
    bool unterminated = false;
    auto blocks = parseObj(popup.body, &unterminated);
    if (unterminated)
        log("popup '" + popup.name + "': a \"{\" is never closed; the elements after it are lost");
    if (blocks.size() > MAX_ELEMENTS)
        log("popup '" + popup.name + "': " + std::to_string(blocks.size()) + " elements, the ones after " +
            std::to_string(MAX_ELEMENTS) + " refused");
    for (size_t i = 0; i < blocks.size() && i < MAX_ELEMENTS; ++i) {
        std::string name(blocks[i].name);
        auto el = makeElement(name);
        if (!el) continue;
        // The element joins the container and the registry before its pairs are read, so a command
        // run from a pair can already find it by name.
        curPopUp->addChild(el);
        auto same =
            std::find_if(registry_.begin(), registry_.end(), [&](auto& r) { return r.first == name; });
        if (same != registry_.end())
            same->second = el;  // takes the name over; both stay shown
        else
            registry_.emplace_back(name, el);
        ++made_;
        for (const auto& pair : readPairs(blocks[i].body)) {
            // Caught per pair, so a bad key costs that key and not the rest of the element.
            try {
                setKeyPath(KeyTarget::element(el.get()), pair.name, std::string(pair.value));
            } catch (const rt::Error& e) {
                log("no parameter in element '" + name + "' " + std::string(pair.name) + " (" + e.what() +
                    ")");
            }
        }
    }
}

rt::Ref<OrbEf> CtrlEU::makeElement(const std::string& name) {
    auto& factories = state().factories;
    // The kind is the name's prefix; an unknown kind returns null, and buildPopup goes on with the
    // next block.
    auto it = factories.find(elementPrefix(name));
    if (it == factories.end()) {
        log("element '" + name + "' skipped: no element of kind '" + std::string(elementPrefix(name)) + "'");
        return nullptr;
    }
    rt::Ref<OrbEf> el = it->second();
    el->setName(name);
    return el;
}

rt::Ref<rt::DisplayObject> CtrlEU::element(std::string_view name) const {
    if (name == "this") return curPopUp;
    for (const auto& [n, el] : registry_)
        if (n == name) return el;
    return nullptr;
}

void CtrlEU::clearPopup() {
    for (auto& entry : registry_) entry.second->dispose();
    registry_.clear();
    curPopUp->dispose();
    popupOnShow_.clear();
    made_ = 0;
    // Tells a running ef() that the elements it is walking belong to a popup that is gone.
    ++popupGeneration_;
}

void CtrlEU::screenSizeStretch() {
    // Off the stage, or with no screen size to divide by, the scale stays as it is until a later
    // parse.
    if (!onStage()) return;
    double w = rt::Capabilities::screenResolutionX(), h = rt::Capabilities::screenResolutionY();
    if (w <= 0 || h <= 0) return;
    // A scale or position that the description set since the last stretch is the new base.
    if (!(curPopUp->scaleY() == stretchedScaleY_)) baseScaleY_ = curPopUp->scaleY();
    curPopUp->setScaleY(baseScaleY_ * PrivacyPolicy::INS().popupSize);
    stretchedScaleY_ = curPopUp->scaleY();
    // Corrects for a screen shaped unlike the stage: 1280 by 768 on a 1920 by 1080 screen makes
    // scaleX 0.9375 times scaleY.
    curPopUp->setScaleX(curPopUp->scaleY() * aspectStageWH / (w / h));
    if (!(curPopUp->x() == stretchedX_)) baseX_ = curPopUp->x();
    curPopUp->setX(baseX_ * curPopUp->scaleX());
    stretchedX_ = curPopUp->x();
}

// --- tick hook

void CtrlEU::startTickHook() {
    // Called for each popup shown; the flag keeps it to one listener until dispose() resets it.
    if (tickHook_) return;
    tickHook_ = true;
    on(rt::Event::ENTER_FRAME, this, &CtrlEU::ef);
}

void CtrlEU::ef() {
    const uint64_t generation = popupGeneration_;
    // The copy keeps the elements alive and the loop valid when a command clears or rebuilds
    // registry_.
    auto elements = registry_;  // a list may change the popup
    for (const auto& entry : elements) {
        if (generation != popupGeneration_) return;  // another popup now: its elements wait for the next tick
        if (!entry.second->onEf().empty()) runCommands(entry.second->onEf());
    }
}

void CtrlEU::dispose() {
    // Resetting tickHook_ along with the listener lets the next makePopup start the ticks again.
    // The emptied container stays a child.
    off(rt::Event::ENTER_FRAME, this, &CtrlEU::ef);
    tickHook_ = false;
    clearPopup();
    if (cover_->parent() == this) removeChild(cover_);
}

// --- main buttons

void CtrlEU::openPrivacyPage() {
    rt::navigateToURL(rt::URLRequest(PrivacyPolicy::TEXT_URL()));
}

void CtrlEU::showSettings() {
    // Set before either form opens, so a popup's commands can already read it.
    setVal("int_from_menu", 1);
    rt::Value choice = getVal("int_fundingchoice");
    if (!choice.isNull() && choice.toInt() == 1) {
        log("show consent form from funding choice");
        // Subscribed before the form is opened, so a completion reported during the opening is
        // still heard.
        AdvertConsent::events().addEventListener(AdvertConsent::COMPLETED,
                                                 rt::ListenerId::keyed("CtrlEU.reloadRights", this),
                                                 [this](rt::Event&) { reloadRights(); });
        if (auto& form = hooks().loadAdvertConsent)
            form(3);
        else
            log("the advert network's consent form is not available here");
        return;
    }
    log("show consent form normal popup");
    makePopup("popup_parents_flag");
}

void CtrlEU::reloadRights() {
    // False both when no hook is plugged in and when the hook reports no registry; either way the
    // trace says "none".
    bool registry = hooks().reloadStorageRights && hooks().reloadStorageRights();
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    BootUp::log_trace("rights reloaded: storage=" + flag(AdvertConsent::storageSupported()) +
                      " create=" + flag(AdvertConsent::createPersonalisedAdsSupported()) +
                      " select=" + flag(AdvertConsent::selectPersonalisedAdsSupported()) +
                      " measure=" + flag(AdvertConsent::measureAdPerformanceSupported()) + " eu=" +
                      flag(AdvertConsent::inEuZone()) + " ofAge=" + flag(AdvertConsent::userOfAge()) +
                      " registry=" + (registry ? "reloaded" : "none"));
}

bool CtrlEU::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "popupOnShow") {
        out = popupOnShow_;
        return true;
    }
    if (prop == "aspectStageWH") {
        out = aspectStageWH;
        return true;
    }
    // A typed name is answered here even when unset, with null, so it does not reach the sprite's
    // own properties.
    if (typeOf(prop) != VarType::None) {  // scripts read the consent variables by name
        out = getVal(prop);
        return true;
    }
    return rt::Sprite::getProperty(prop, out);
}

}  // namespace game
