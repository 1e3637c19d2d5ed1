#pragma once
// The design list of the stage's dress frame (library symbol Symbol15_4560, the stage child
// `horse`): the horse figure (`horse`, layers c1..c4 and the coat `pet`), a vertical list of
// item pictures in four categories (list2.itemList2, frame k = category k), the tab bar
// (itemList3.pann.ec1..ec4) and lock overlays over items 3 and up. A tap puts the item on the
// figure's layer of the shown category and reveals the stage's Show; a locked item asks for a
// rewarded advert, whose reward unlocks its category for good (store "log2",
// "game3_design1".."game3_design4").
#include <array>
#include <string>

#include "device/AdvertRequest.h"
#include "runtime/time/Timer.h"
#include "runtime/timeline/MovieClip.h"
#include "services/utils/Member.h"

namespace game {

class DesignList : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Symbol15_4560";
    static constexpr int CATEGORIES = 4;
    static constexpr double TOP_Y = -327;
    static constexpr int TAP_TICKS = 4;
    struct Category {
        const char* item;     // the items' name prefix
        const char* overlay;  // the lock overlays' name prefix
        int items;
        double bottomY;
    };
    static const std::array<Category, CATEGORIES>& categories();
    static std::string unlockKey(int category) { return "game3_design" + std::to_string(category); }

    DesignList();
    ~DesignList() override;
    void afterConstruct() override;

    Member<double> deltaX{this, "deltaX", 0};
    Member<double> startScrollY{this, "startScrollY", 0};
    Member<bool> scrollMode{this, "scrollMode", false};
    Member<double> scrollSpeed{this, "scrollSpeed", 0};
    Member<double> scrollDeceleration{this, "scrollDeceleration", 10};
    Member<double> maxSpeed{this, "maxSpeed", 100};
    Member<double> topY{this, "topY", TOP_Y};
    Member<double> bottomY{this, "bottomY", -20118};
    Member<int> id{this, "id", 0};
    Member<int> frame_var{this, "frame_var", 1};
    MemberFamily<bool> game3_design{this, "game3_design", CATEGORIES};

    rt::Ref<rt::MovieClip> items() const;
    rt::Ref<rt::MovieClip> figure() const;
    int shown() const;
    rt::Timer& tapTimer() { return *timer_; }

    void mouseDown(rt::Event& e);
    void scrollMove(rt::Event& e);
    void mouseUp(rt::Event& e);
    void moveGallery1();
    void onButtonClick(rt::Event& e);
    void ad_call_aftr1();
    void ad_panel_dip();
    void rewardCheck3();
    void rewardCall2(const AdvertOutcome& outcome);
    void ad_call_aftr_apply1();
    void applay_func();

  private:
    void open();
    void clamp(rt::MovieClip& list);
    void showButton();
    // The item under a stage point, 0 when the point is over no item of the shown category.
    int itemAt(double stageX, double stageY) const;
    rt::Ref<AdMobAsV3> adverts() const;
    bool advertsSupported() const;
    rt::Ref<rt::Timer> timer_;
    AdvertRequest rewardAd_;
    bool opened_ = false;
};

// A design picture of the list: its name (prefix + item number) gives the design it shows.
class DesignItem : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DesignItem";
    void afterConstruct() override;
};

// A tab of the design list (DesignTab1..4): the button the library draws, with the picture of
// its kind of design (saddle cloths, hats, bridles, leg wraps) on it.
class DesignTab : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL_PREFIX = "DesignTab";
    static constexpr int TABS = 4;
    void afterConstruct() override;
};

// The slot panel (library symbol 元件40copy2_4909): hidden when made, its title localized.
class SlotPanel : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "元件40copy2_4909";
    void afterConstruct() override;
};

}  // namespace game
