#include "device/LeaveUi.h"

#include <cmath>

#include "device/AdMobAsV3.h"
#include "runtime/core/Trace.h"
#include "runtime/core/Value.h"
#include "runtime/platform/NativeApplication.h"
#include "sdk/OrbTally.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/Register.h"

namespace game {

namespace {

// The carousel's own design box and the box it takes in the 800 x 480 dialog design.
constexpr double CAROUSEL_W = 780, CAROUSEL_H = 300;
constexpr double THUMBS_X = 20, THUMBS_Y = 20, THUMBS_W = 742, THUMBS_H = 264, THUMB = 242;
constexpr double BOX_X = 206, BOX_Y = 300, BOX_W = 386, BOX_H = 148;

// Writes one line of the game's text for the key into the field, in the case given.
void writeText(const rt::DisplayObject* holder, const char* field, const char* key, const char* toCase) {
    auto tf = rt::child<rt::TextField>(holder, field);
    auto* loc = localizationClassInstance(LocalizationGAMETITLE::CLASS_NAME);
    if (!tf || !loc) return;
    rt::absorb([&] { loc->locText(tf, key, 1, true, toCase, true); });
}

}  // namespace

LeaveUi::LeaveUi(rt::Stage* stage, rt::DisplayObject* mc, double uiWidth, double uiHeight) : _stage(stage) {
    if (mc) _mc = mc->self<rt::DisplayObject>();
    if (!_stage) return;
    _stageWidth = _stage->stageWidth();
    _stageHeight = _stage->stageHeight();
    double w = uiWidth, h = uiHeight;
    if (w == 0 && h == 0) {
        w = int(_stageWidth * 0.95);
        h = int(w * DESIGN_HEIGHT / DESIGN_WIDTH);
    } else if (h == 0) {
        h = int(w * DESIGN_HEIGHT / DESIGN_WIDTH);
    } else if (w == 0) {
        w = int(DESIGN_WIDTH * h / DESIGN_HEIGHT);
    }
    _uiWidth = int(w);
    _uiHeight = int(h);
    _widthRatio = double(_uiWidth) / DESIGN_WIDTH;
    _heightRatio = double(_uiHeight) / DESIGN_HEIGHT;
    _stage->on(rt::KeyboardEvent::KEY_DOWN, this, &LeaveUi::onKeyDown);
    auto& app = rt::platform::app();
    app.on(rt::Event::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.on(rt::Event::EXITING, this, &LeaveUi::onExiting);
    app.on(rt::Event::ACTIVATE, this, &LeaveUi::onActivate);
    setName("leaveui");
    setVisible(false);
    on(rt::Event::ADDED_TO_STAGE, this, &LeaveUi::addedToStage);
    on(rt::Event::REMOVED_FROM_STAGE, this, &LeaveUi::removedFromStage);
}

void LeaveUi::afterConstruct() {
    rt::MovieClip::afterConstruct();
    stop();
    for (const char* name : {"resume_ui", "leave_ui"}) {
        if (auto f = face(name)) {
            f->setScaleX(_widthRatio);
            f->setScaleY(_heightRatio);
            f->setVisible(false);
        }
    }
    // The faces reach their localization object as they are made (it may be made now, in the
    // language stored now); their texts are written when one first opens.
    localizationClassInstance(LocalizationGAMETITLE::CLASS_NAME);
}

rt::Ref<rt::DisplayObject> LeaveUi::face(const char* name) const {
    return rt::child(this, name);
}

// Written when a face first opens, not with the dialog: most runs never open it, and its five
// fitted texts were about half a millisecond of the start's first frame.
void LeaveUi::writeTexts() {
    if (textsWritten_) return;
    textsWritten_ = true;
    if (auto resume = face("resume_ui")) {
        writeText(resume.get(), "resume", "IDS_TR_RESUME_THE_GAME", "caseUpFirst");
        writeText(rt::child(resume.get(), "leaveui_yes").get(), "ok", "IDS_TR_OK", "caseUp");
    }
    if (auto leave = face("leave_ui")) {
        writeText(leave.get(), "exit", "IDS_TR_EXIT_THE_GAME", "caseUpFirst");
        writeText(rt::child(leave.get(), "leaveui_yes").get(), "yes", "IDS_TR_YES", "caseUp");
        writeText(rt::child(leave.get(), "leaveui_no").get(), "no", "IDS_TR_NO", "caseUp");
    }
}

bool LeaveUi::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "resumeOn")
        out = resumeOn;
    else if (prop == "backgroundMode")
        out = backgroundMode;
    else if (prop == "_uiWidth")
        out = _uiWidth;
    else if (prop == "_uiHeight")
        out = _uiHeight;
    else if (prop == "_widthRatio")
        out = _widthRatio;
    else if (prop == "_heightRatio")
        out = _heightRatio;
    else
        return rt::MovieClip::getProperty(prop, out);
    return true;
}

void LeaveUi::activateSound(bool on) {
    auto root = _mc.lock();
    if (root && root->hasCallable("activateSound")) root->call("activateSound", {on});
}

// --- faces

void LeaveUi::addToStage() {
    writeTexts();
    if (_stage) _stage->addChild(self<rt::DisplayObject>());  // on top of everything
}

void LeaveUi::openResume() {
    if (!_stage) return;
    if (resumeOn && onStage()) return;  // already the face shown: nothing opens twice
    activateSound(false);
    soundTaken_ = true;
    addToStage();
    rt::Event open(EVENT_RESUME_OPEN);
    dispatchEvent(open);
    auto resume = face("resume_ui");
    if (auto leave = face("leave_ui")) leave->setVisible(false);
    if (resume) {
        resume->setVisible(true);
        resume->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("resume", this),
                                 [this](rt::Event&) { closeResume(); });
    }
    resumeOn = true;
}

void LeaveUi::closeResume() {
    if (!resumeOn) return;
    rt::Event close(EVENT_RESUME_CLOSE);
    dispatchEvent(close);
    if (auto resume = face("resume_ui")) resume->setVisible(false);
    if (parent()) parent()->removeChild(self<rt::DisplayObject>());
    resumeOn = false;
    soundTaken_ = false;
    activateSound(true);
}

void LeaveUi::openLeave() {
    if (!_stage) return;
    addToStage();
    rt::Event open(EVENT_LEAVE_OPEN);
    dispatchEvent(open);
    auto leave = face("leave_ui");
    if (leave && !wired_) {
        wired_ = true;
        if (auto yes = rt::child(leave.get(), "leaveui_yes"))
            yes->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("yes", this),
                                  [](rt::Event&) {
                                      rt::trace("[LeaveUi] leaving the game");
                                      rt::platform::app().exit(0);
                                  });
        if (auto no = rt::child(leave.get(), "leaveui_no"))
            no->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("no", this),
                                 [this](rt::Event&) { closeLeave(); });
    }
    if (leave) leave->setVisible(true);
    if (auto resume = face("resume_ui")) resume->setVisible(false);
    resumeOn = false;
}

void LeaveUi::closeLeave() {
    if (!onStage() || resumeOn) return;
    if (parent()) parent()->removeChild(self<rt::DisplayObject>());
    rt::Event close(EVENT_LEAVE_CLOSE);
    dispatchEvent(close);
    // Back over the resume face took the player here: the sound that face stopped comes back.
    if (soundTaken_) {
        soundTaken_ = false;
        activateSound(true);
    }
}

// --- on the stage

void LeaveUi::addedToStage() {
    setVisible(true);
    setX((_stageWidth - _uiWidth) / 2);
    setY((_stageHeight - _uiHeight) / 2);
    showBanner();
    setAdvertBanner(false);
}

void LeaveUi::removedFromStage() {
    setVisible(false);
    bannerShown_ = false;
    setAdvertBanner(true);
}

// The carousel sends its list request and impressions when it is shown, and showing it drops a
// banner shown elsewhere together with the more-games panel: so it is asked for only while the
// game is in the foreground, the dialog is up and no panel of the player's is open.
void LeaveUi::showBanner() {
    if (bannerShown_ || !onStage() || !rt::platform::app().active() || OrbTally::moreGamesOpen()) return;
    bannerShown_ = true;
    const double wr = _widthRatio, hr = _heightRatio;
    const double fx = BOX_W / CAROUSEL_W, fy = BOX_H / CAROUSEL_H;
    const double box[] = {BOX_X * wr, BOX_Y * hr, BOX_W * wr, BOX_H * hr};
    // Rounded to thousandths for the trace only.
    auto n = [](double v) { return rt::numberToString(std::round(v * 1000) / 1000); };
    rt::trace("[LeaveUi] banner " + n(box[0]) + " " + n(box[1]) + " " + n(box[2]) + " " + n(box[3]) + " thumbs " +
              n(THUMBS_X * fx * wr) + " " + n(THUMBS_Y * fy * hr) + " " + n(THUMBS_W * fx * wr) + " " +
              n(THUMBS_H * fy * hr) + " " + n(THUMB * fx * wr));
    OrbTally::show("horizontal", box[0], box[1], box[2], box[3], this, THUMBS_X * fx * wr, THUMBS_Y * fy * hr,
                   THUMBS_W * fx * wr, THUMBS_H * fy * hr, THUMB * fx * wr);
}

void LeaveUi::setAdvertBanner(bool visible) {
    auto root = _mc.lock();
    auto ads = root ? root->get("adMob").as<AdMobAsV3>() : nullptr;
    if (ads && ads->isSupported()) ads->setVisibility(visible);
}

// --- application

void LeaveUi::onKeyDown(rt::KeyboardEvent& e) {
    if (e.keyCode == rt::Keyboard::BACK) {
        e.preventDefault();  // the leave face asks instead of the system's Back
        openLeave();
    } else if (e.keyCode == rt::Keyboard::MENU) {
        openLeave();
    }
    // Any other key, Search included, leaves the game and its sound as they are.
}

void LeaveUi::onDeactivate() {
    backgroundMode = true;
    auto root = _mc.lock();
    bool busy = root && root->get("preloaderActive").toBool();
    bool sdkPage = root && root->get("orbtallyInterstitial").toBool();
    if (!busy && !sdkPage) openResume();
    if (sdkPage) root->set("orbtallyInterstitial", false);
}

void LeaveUi::onActivate() {
    backgroundMode = false;
    showBanner();  // a dialog opened in the background shows its carousel now
}

void LeaveUi::onExiting() {
    activateSound(false);
}

}  // namespace game
