#pragma once
// The settings button: a small corner menu that carries the consent engine's two buttons, the
// privacy button (the privacy page in the browser) and the consent button (the consent choices
// again). A privacy holder drawn on a screen asks for one (addConfigBtn); once on the stage the
// settings clip snaps into the stage corner nearest to where the holder was drawn, lifts the
// holder above the screen's other children, and takes the holder away on the tick after the
// screen shows another frame. The engine has one button of each, so each new settings clip
// takes them over from the one before. The toggle stays hidden: the menu is always open.
//   game::addConfigBtn(holder);  // from the holder's first frame
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class BtnConfig : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "BtnConfigMc";

    // Make it through addConfigBtn; the menu is its first child, the toggle its second.
    BtnConfig();
    void afterConstruct() override;

    rt::Ref<rt::MovieClip>
        menu;  // eight frames, two per corner: 2c - 1 without the consent button, 2c with it
    rt::Ref<rt::MovieClip> btnConfig;  // the toggle: frame 1 closed, 2 open

    // 1 top left, 2 top right, 3 bottom right, 4 bottom left.
    int orientation() const { return _orientation; }
    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    void addedToStage();
    void setUp();
    void align();
    void watch();
    void dispose();
    void toggle();

    int _orientation = 1;
    rt::WeakRef<rt::MovieClip> _stg;  // weak: the screen owns the holder, which owns this clip
    int _stgFrm = 1;
    bool setUp_ = false;
    bool watchesScreen_ = false;  // the screen is a clip whose frame is watched
};

// A privacy holder, drawn on a screen: its first frame asks for a settings clip with itself.
class PrivacyHolder : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "PrivacyHolder";
    PrivacyHolder();
};

// The boot controller's addConfigBtn: makes a settings clip ("btnConfigMc") and adds it to the
// holder. The only way a settings clip is made.
rt::Ref<BtnConfig> addConfigBtn(rt::DisplayObjectContainer* holder);

}  // namespace game
