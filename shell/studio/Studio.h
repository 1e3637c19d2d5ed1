#pragma once
// The studio around the two dress-up screens: the rewarded unlock of a wardrobe category
// (the offer panel and the request, which opens the category and item that asked), the four
// save slots of "log2" with their thumbnails and the overwrite question, Show with the show
// screen, Back and Replay, and the coin wallet ("beauty-wallet") with the price tables of
// "GlimmerfoalWp". Its state and operations are root members (the member bag); the slots'
// records are the dress-up screens' (shell/dressup/DressUp.h). The root holds the one object
// of a run.
//   auto studio = std::make_unique<game::Studio>(root, dressUp);  studio->define();
#include <string>

#include "device/AdvertRequest.h"
#include "runtime/storage/SharedObject.h"
#include "services/utils/Member.h"

namespace game {

class Main;
class DressUp;

class Studio {
  public:
    Studio(Main& root, DressUp& dress);
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;
    void define();  // the root members below that are operations

    // --- unlock flags of the wardrobe categories, read from "log2" on each screen's entry
    MemberFamily<bool> game1_design, game2_design;
    void readDesignFlags(int which);  // 1 princess, 2 horse

    // --- rewarded category unlock
    void ad_panel_func();
    void play_btn_funcc();
    void cls_funcc();
    void rewardCheck1();
    void rewardCheck2();
    void rewardCall1(const AdvertOutcome& outcome);
    void rewardCall2(const AdvertOutcome& outcome);
    void ad_call_aftr_apply();
    void ad_call_aftr_apply1();
    void ad_call_aftr();
    void ad_call_aftr1();
    bool rewardWaiting() const { return rewardWait_ != 0; }

    // --- save slots
    void addfun();
    void resetEvt1();
    void mk();
    void clickEvt1(rt::DisplayObject* slot);
    void resave_fun();
    void yesEvt1();
    void noEvt1();
    void save_over_fun();
    void frame_check_fun();
    void slot_store_fun();
    void shared();
    void closeEvt1();
    void loadgame();
    void clickEvt21(rt::DisplayObject* slot);
    void closeEvt21();

    // --- Show, the show screen, Back and Replay
    void showGame();
    void init2();
    void backGame();
    void replayGame();

    // --- wallet and price tables
    Member<int> awardFlag, addCoinsFlag;
    Member<std::string> SO_WALLET_NAME;
    Member<rt::Ref<rt::SharedObject>> walletSo, wpSo;  // "beauty-wallet", "GlimmerfoalWp"
    Member<rt::Value> Glimmerfoal_ITEMS_PRICE_1, Glimmerfoal_ITEMS_PRICE_2;
    // Frame 2: the wallet and the price tables opened and checked, the prices seeded once.
    void openWallet();
    void setUpWallet();
    void showResult();
    void addIncome(int n);

  private:
    MemberFamily<bool>& flagsOf(int which);
    void rewardCheck(int which);
    void rewardCall(int which, const AdvertOutcome& outcome);
    void badgeRefresh(int which, bool wear);

    Main& root_;
    DressUp& dress_;
    int rewardWait_ = 0;      // the category whose rewarded advert is awaited
    int rewardFigure_ = 0;    // and its figure (1 princess, 2 horse)
    std::string rewardItem_;  // the item tapped then
    AdvertRequest rewardAd_;
};

}  // namespace game
