#include "device/LeaveUi.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/timeline/Library.h"
#include "services/localization/RootText.h"

namespace game {

LeaveUi::LeaveUi(rt::Stage* stage, rt::DisplayObject* root, double, double) : stage_(stage) {
    if (root) root_ = root->self<rt::DisplayObject>();
    stage_->on(rt::KeyboardEvent::KEY_DOWN, this, &LeaveUi::onKeyDown);
    auto& app = rt::platform::app();
    app.on(rt::Event::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.on(rt::Event::ACTIVATE, this, &LeaveUi::onActivate);
    app.on(rt::Event::EXITING, this, &LeaveUi::onExiting);
}

void LeaveUi::activateSound(bool on) {
    if (auto root = root_.lock()) root->call("activateSound", {on});
}

rt::Ref<rt::DisplayObject> LeaveUi::makePopup(const std::string& symbol, const std::string& name) {
    auto popup = rt::Runtime::current().library().create(symbol, name);
    rt::DisplayObject* root = root_.lock().get();
    auto write = [&](const rt::DisplayObject* holder, const char* field, const char* key, int lines) {
        if (holder && rt::child(holder, field))
            rt::absorb([&] { rootLocText(root, holder, field, key, lines, true, "caseUp"); });
    };
    if (symbol == RESUME_SYMBOL) {
        write(popup.get(), "title", "IDS_TR_RESUME_THE_GAME", 2);
        write(popup.get(), "txt", "IDS_TR_TAP_HERE_TO_RESUME", 2);
        popup->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("resume", this),
                                [this](rt::Event&) { closeResume(); });
    } else {
        write(popup.get(), "title", "IDS_TR_EXIT_THE_GAME", 2);
        auto yes = rt::child(popup.get(), "yes_btn");
        auto no = rt::child(popup.get(), "no_btn");
        write(yes.get(), "txt", "IDS_TR_YES", 1);
        write(no.get(), "txt", "IDS_TR_NO", 1);
        if (yes)
            yes->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("yes", this),
                                  [this](rt::Event&) {
                                      closeLeave();
                                      rt::trace("[LeaveUi] leaving the game");
                                      rt::platform::app().exit(0);
                                  });
        if (no)
            no->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("no", this),
                                 [this](rt::Event&) { closeLeave(); });
    }
    return popup;
}

void LeaveUi::openResume() {
    if (!resume_) resume_ = makePopup(RESUME_SYMBOL, "resumePopup");
    activateSound(false);
    resumeOn = true;
    stage_->addChild(resume_);
    rt::Event e(EVENT_RESUME_OPEN);
    dispatchEvent(e);
}

void LeaveUi::closeResume() {
    if (resume_ && resume_->parent()) resume_->parent()->removeChild(resume_);
    if (!resumeOn) return;
    resumeOn = false;
    activateSound(true);
}

void LeaveUi::openLeave() {
    if (leaveOpen()) return;
    if (!leave_) leave_ = makePopup(LEAVE_SYMBOL, "leavePopup");
    stage_->addChild(leave_);
}

void LeaveUi::closeLeave() {
    if (leave_ && leave_->parent()) leave_->parent()->removeChild(leave_);
}

bool LeaveUi::leaveOpen() const {
    return leave_ && leave_->parent();
}

void LeaveUi::onKeyDown(rt::KeyboardEvent& e) {
    if (e.keyCode == rt::Keyboard::BACK) {
        e.preventDefault();  // the leave popup asks instead of the system's Back
        openLeave();
    } else if (e.keyCode == rt::Keyboard::MENU) {
        openLeave();
    } else if (e.keyCode != rt::Keyboard::SEARCH) {
        activateSound(false);
    }
}

void LeaveUi::onDeactivate() {
    backgroundMode = true;
    auto root = root_.lock();
    bool expected =
        root && (root->get("preloaderActive").toBool() || root->get("orbtallyInterstitial").toBool());
    if (!expected && !resumeOn) openResume();
    if (root) root->set("orbtallyInterstitial", false);
}

void LeaveUi::onActivate() {
    backgroundMode = false;
}

void LeaveUi::onExiting() {
    activateSound(false);
}

}  // namespace game
