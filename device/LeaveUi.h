#pragma once
// The leave and resume dialog. On deactivation the resume popup opens and all sound stops,
// unless the root's busy flag preloaderActive or orbtallyInterstitial holds (an advert, a
// system screen or a page of the SDK is expected); that deactivation clears
// orbtallyInterstitial. Back and Menu open the leave popup, whose yes exits the application.
// The popups lie on the stage above the root: "resumePopup" and "leavePopup".
//   leaveui = rt::make<game::LeaveUi>(&stage, root);   // the root keeps it as `leaveui`
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

class LeaveUi : public rt::EventDispatcher {
  public:
    static inline const std::string EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static inline const std::string RESUME_SYMBOL = "LeaveUiResume";
    static inline const std::string LEAVE_SYMBOL = "LeaveUiLeave";

    LeaveUi(rt::Stage* stage, rt::DisplayObject* root, double uiWidth = 0, double uiHeight = 0);
    std::string className() const override { return "LeaveUi"; }

    bool resumeOn = false;        // the resume popup is open
    bool backgroundMode = false;  // from a deactivation to the next activation

    void openResume();
    void closeResume();
    void openLeave();
    void closeLeave();
    bool leaveOpen() const;

  private:
    void onKeyDown(rt::KeyboardEvent& e);
    void onDeactivate();
    void onActivate();
    void onExiting();
    void activateSound(bool on);
    rt::Ref<rt::DisplayObject> makePopup(const std::string& symbol, const std::string& name);

    rt::Stage* stage_;
    rt::WeakRef<rt::DisplayObject> root_;  // weak: the root keeps this dialog
    rt::Ref<rt::DisplayObject> resume_, leave_;
};

}  // namespace game
