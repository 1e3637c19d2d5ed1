#pragma once
// The two dress-up screens of the root (frames 5 "person" and 6 "horse"): the figures' live
// outfits, the four save slots' records, the wardrobe tab last tapped, putting items on, the
// random outfits and the resets, the screens' set-up, their toggle with its interstitial and
// the hover glow. Its state and operations are root members (the member bag), so the
// wardrobe clips, the studio, scripts and other folders reach them by name
// (`expect root personArray1 ...`, root->call("wearItem1", {2, 5})); the root holds the one
// object of a run.
//   auto dressUp = std::make_unique<game::DressUp>(root);  dressUp->define();
#include <string>

#include "device/AdvertRequest.h"
#include "runtime/display/Filters.h"
#include "runtime/storage/SharedObject.h"
#include "services/utils/Member.h"

namespace game {

class Main;

class DressUp {
  public:
    static constexpr int PRINCESS = 1, HORSE = 2;

    explicit DressUp(Main& root);
    DressUp(const DressUp&) = delete;
    DressUp& operator=(const DressUp&) = delete;
    void define();  // the root members below that are operations

    // --- the run's initial values and the save slots of the store "log2" (root frames 1 and 2)
    Member<int> bgFlag;
    MemberFamily<bool> la, pa;                    // slot N loaded, per figure
    Member<int> y0, h0;                           // part counts heading stored records
    Member<rt::Ref<rt::SharedObject>> sharedobj;  // "log2", opened in frame 1
    Member<rt::Ref<rt::SharedObject>> sharedObj;  // "log2", opened again on frame 5
    MemberFamily<rt::Value> chnge_arr, horse_arr;
    MemberFamily<int> bg;
    MemberFamily<bool> star;
    MemberFamily<bool> b1x, c1x, d1x;  // b11..b14, c11.., d11..
    Member<int> cf0, hf0;
    rt::FilterList filterArray, filterclear;  // the hover glow and no filter
    Member<rt::Value> personArray1, personArray2;
    Member<int> backFrameFlag, backWpFrameFlag, showFlag;
    Member<int> okWpFlag1, okWpFlag2;
    Member<int> str2, str3;
    Member<int> frame_var;  // the category of the last wardrobe tap
    // Frame 1: no slot loaded, the slots read from "log2". Frame 2: the run's first outfits.
    void startRun();
    void newRun();

    // --- outfits: drawing a record on a figure clip. The 1 and 2 forms put the stand on
    // bgFlag too, the 11 and 12 forms (slot thumbnails) leave it. A bad record draws the
    // nearest sound outfit.
    void displayPerson1(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void displayPerson2(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void displayPerson11(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void displayPerson12(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void person_fun_arr();
    void horse_fun_arr();
    void wearItem1(int category, int item);
    void wearItem2(int category, int item);
    double randRange(double min, double max);
    void sjHandler1();
    void sjHandler2();
    void resetGame1();
    void resetGame2();
    void resetGame11();
    void resetGame21();
    // The dress-up figure (save_mc.person_mc) while its screen shows: 1 princess, 2 horse.
    rt::Ref<rt::DisplayObject> dressFigure(int which) const;
    // Reads the save slots of "log2" into the slot members; a damaged record reads as empty.
    void readSlots();

    // --- wardrobes and the two screens
    void wpContrl1();
    void wpContrl();
    void controlWp1(rt::DisplayObject* tab);
    void controlWp(rt::DisplayObject* tab);
    void next_page_fun();
    // The set-up of a figure's screen once its marker is placed (initB: the princess, initA:
    // the horse).
    void initFigure(int which);
    void initB() { initFigure(PRINCESS); }
    void initA() { initFigure(HORSE); }
    void mouseOverFun(rt::DisplayObject* target);
    void mouseOutFun(rt::DisplayObject* target);
    void remove_events();

    // --- the toggle between the two screens
    void ctrlHandler(int button);  // 1: horse, 2: princess
    void playHdHorse();
    void playHdPerson();
    void playHdHorse2();
    void playHdPerson2();
    bool toggleWaitingForAdvert() const { return toggleWait_ != 0; }

  private:
    // Tells the renderer's foresight the looks of the save slots a figure may load.
    void foretellSlots(int which);
    // Tells it the look the random button gives next.
    void foretellRandomLook(int which);
    void finishToggle(const std::string& label);
    void answerToggleAdvert();

    Main& root_;
    AdvertRequest toggleAdvert_;
    int toggleWait_ = 0;  // the toggle button whose interstitial is awaited (1 or 2, 11 or 12 from the horse)
};

}  // namespace game
