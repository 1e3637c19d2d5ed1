#pragma once
// The leave and resume dialog: one clip (library symbol "LeaveUi") with two faces. The resume
// face (`resume_ui`) opens when the application goes to the background, unless the root's busy
// flag `preloaderActive` or its `orbtallyInterstitial` says that an advert, a system screen or a
// page of the publisher's SDK is expected (that deactivation clears `orbtallyInterstitial`); a
// tap on it closes it and gives the sound back. Back and Menu open the leave face (`leave_ui`),
// whose yes exits the application and whose no closes the dialog; other keys do nothing.
// While the dialog is on the stage it hides the advert banner and carries the publisher's banner
// carousel, which is asked for only while the game is in the foreground, so a dialog opened in
// the background shows its carousel at the next activation.
//   leaveui = rt::make<game::LeaveUi>(&stage, root);   // the root keeps it as `leaveui`
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

class LeaveUi : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "LeaveUi";
    static inline const std::string EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static inline const std::string EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static inline const std::string EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
    static inline const std::string EVENT_LEAVE_CLOSE = "LEAVEUI_LEAVE_CLOSE";
    static constexpr int DESIGN_WIDTH = 800, DESIGN_HEIGHT = 480;

    // Width and height 0 take 95 % of the stage width at 800 x 480's proportions; one of them 0
    // follows the other. The library makes the clip without a stage: it then stays inert.
    explicit LeaveUi(rt::Stage* stage = nullptr, rt::DisplayObject* mc = nullptr, double uiWidth = 0,
                     double uiHeight = 0);
    std::string className() const override { return "LeaveUi"; }

    bool resumeOn = false;        // the resume face is open
    bool backgroundMode = false;  // from a deactivation to the next activation

    int uiWidth() const { return _uiWidth; }
    int uiHeight() const { return _uiHeight; }
    double widthRatio() const { return _widthRatio; }
    double heightRatio() const { return _heightRatio; }
    bool bannerShown() const { return bannerShown_; }  // the carousel was asked for on this stay

    void openResume();
    void closeResume();
    void openLeave();
    void closeLeave();
    bool onStage() const { return stage() != nullptr; }

    bool getProperty(const std::string& prop, rt::Value& out) const override;
    void afterConstruct() override;  // sizes the faces; their texts are written when one first opens

  private:
    void onKeyDown(rt::KeyboardEvent& e);
    void onDeactivate();
    void onActivate();
    void onExiting();
    void addedToStage();
    void removedFromStage();
    void showBanner();
    void setAdvertBanner(bool visible);
    void activateSound(bool on);
    void writeTexts();
    void addToStage();
    rt::Ref<rt::DisplayObject> face(const char* name) const;

    rt::Stage* _stage;
    rt::WeakRef<rt::DisplayObject> _mc;  // weak: the root keeps this dialog
    int _uiWidth = DESIGN_WIDTH, _uiHeight = DESIGN_HEIGHT;
    double _widthRatio = 1, _heightRatio = 1;
    double _stageWidth = 0, _stageHeight = 0;
    bool wired_ = false;
    bool textsWritten_ = false;
    bool bannerShown_ = false;
    bool soundTaken_ = false;  // the resume face stopped the sound and has not given it back
};

}  // namespace game
