#pragma once
// The horse picker of the stage clip's frame 2: a strip of 19 horses (stepMCnew.childMain) that
// the player drags with the kinetic scroller and taps to choose the horse of the whole game
// (DataVo::petNo), and the rewarded unlock of its twelve locked horses: one advert that grants
// its reward opens all twelve for good ("game4_design1" of the store "log2") and chooses the
// horse that asked. The offer panel ad_panel_mc1 is the stage's own, shared with the design
// list of frame 22, to which the panel's operations hand over on that frame.
//
// One picker per stage clip, kept by the clip and reached through of(stage); its state and
// operations are the stage's members by name (game4_design1, str4, scv, ad_panel_func1,
// common_call, rewardCheck1, ...), so the design list and scripts reach them as the design says.
//   game::HorsePicker::of(stage)->frame2();   // the stage's frame-2 set-up
#include <array>
#include <memory>
#include <string>

#include "device/AdvertRequest.h"
#include "runtime/display/Filters.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/MovieClip.h"
#include "services/drag/TouchScroller.h"
#include "services/utils/Member.h"

namespace game {

class HorsePicker : public rt::Object {
  public:
    static constexpr int HORSES = 19;
    static constexpr double MASK_WIDTH = 2400, MASK_HEIGHT = 375;
    static inline const std::string UNLOCK_KEY = "game4_design1";
    // The locked horses, in the order of their badges de1..de12.
    static constexpr std::array<int, 12> LOCKED = {2, 4, 6, 8, 9, 11, 13, 15, 16, 17, 18, 19};
    static bool isLocked(int horse);

    explicit HorsePicker(rt::MovieClip& stage);
    ~HorsePicker() override;
    static rt::Ref<HorsePicker> of(rt::MovieClip& stage);

    // --- the stage's state (members of the stage clip)
    Member<bool> game4_design1;
    Member<rt::Ref<rt::SharedObject>> sharedObj;
    Member<int> str4;         // the last tapped horse
    Member<bool> scv;         // the finger moved during this press
    Member<bool> _mouseOver;  // a drag of the strip is running

    // --- frame 2 and the strip
    void frame2();
    // Each tap area takes the pointer and clicks, or none does.
    void armTaps(bool on);
    bool tapsArmed() const { return armed_; }
    void tap(int horse);
    void applay_func();
    TouchScroller& scroller() { return scroller_; }
    const rt::GlowFilter& glow() const { return glow_; }

    // --- the offer panel and the rewarded unlock
    void ad_panel_func1();
    void common_call();
    void play_btn_funcc();
    void cls_funcc();
    void rewardCheck1();
    void rewardCall2(const AdvertOutcome& outcome);
    void ad_call_aftr_apply2();
    void ad_call_aftr2();
    // A rewarded request is on its way: the strip takes no taps until it ends.
    bool requestPending() const { return pending_ != 0; }

  private:
    rt::Ref<rt::DisplayObjectContainer> strip() const;
    rt::Ref<rt::DisplayObject> stripPart(const std::string& name) const;
    rt::Ref<AdMobAsV3> adverts() const;
    bool advertsSupported() const;
    void rootCall(const std::string& member, const rt::Value& arg);
    void showBadges();
    void panelButtons(bool on);
    void press(rt::Event& e);
    void move(rt::Event& e);
    void release(rt::Event& e);
    bool sameVisit(uint64_t visit) const;

    rt::MovieClip* stage_;
    TouchScroller scroller_;
    rt::GlowFilter glow_;
    bool armed_ = false;
    uint64_t visit_ = 0;
    int pending_ = 0;  // the horse whose rewarded request is on its way, or 0
    AdvertRequest rewardAd_;
    rt::Point pressAt_{};
};

}  // namespace game
