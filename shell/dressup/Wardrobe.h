#pragma once
// A dress-up screen's wardrobe (`wp_mc`): frame k shows category k with its tab bar `wp`, its
// page clip `p` and the page arrows `npControl_mc`. Arming a page gives its item buttons the
// tap handler; a tap on a free item puts it on the figure through the root, any other item
// goes to the root's reward offer (ad_panel_func, when the game has one). One class serves
// both twins: the symbol's extra "figure" picks the princess's names (setVariable_func,
// applay_func, start_ad/end_ad) or the horse's (setVariable_func1, applay_func1,
// start_ad1/end_ad1), which other clips and the root call by name.
#include <string>

#include "runtime/events/Event.h"
#include "runtime/timeline/MovieClip.h"
#include "services/utils/Member.h"
#include "shell/dressup/WardrobeTables.h"

namespace game {

class Wardrobe : public rt::MovieClip {
  public:
    Wardrobe();

    DressFigure figure() const { return figure_; }
    const WardrobeTables& tables() const { return WardrobeTables::of(figure_); }
    bool isHorse() const { return figure_ == DressFigure::Horse; }

    // setVariable_func / setVariable_func1: the page shown is looked up and armed.
    void setVariable_func();
    void start_func();
    void touch_function(rt::Event& e);
    // applay_func / applay_func1: the last tapped item is put on in the category shown.
    void applay_func();

    // The page clip `p` of the category shown, or null.
    rt::Ref<rt::MovieClip> page() const;

  private:
    const DressFigure figure_;

  public:
    Member<int> start_v{this, "start_v", 0}, end_v{this, "end_v", 0};
    Member<int> start_ad{this, isHorse() ? "start_ad1" : "start_ad", 0},
        end_ad{this, isHorse() ? "end_ad1" : "end_ad", 0};
    Member<std::string> str{this, "str"};  // the last tapped item, as the text after the button's "a"
};

}  // namespace game
