// The wardrobe: the outfit slot keys, the reading of a damaged "brindlecove", a restart bringing
// the outfits back, the overwrite marks going with the box, the design list's taps through
// lock overlays and its tap timer, and a print that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineHooks.h"
#include "engine/Horse_GameMain.h"
#include "engine/Register.h"
#include "engine/stage/McMainhourse.h"
#include "runtime/storage/SharedObject.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/slider/RegisterSlider.h"
#include "services/store/DataVo.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/LeastSteps.h"
#include "wardrobe/DesignList.h"
#include "wardrobe/DressSteps.h"
#include "wardrobe/OutfitSlots.h"
#include "wardrobe/Register.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

struct WardrobeGame : shelltest::Game {
    explicit WardrobeGame(const std::string& dataDir = "", const std::function<void()>& before = {})
        : shelltest::Game(
              shelltest::noAdverts,
              [&] {
                  registerSliderClasses(runtime->classes());
                  registerEngineClasses(runtime->classes());
                  registerWardrobeClasses(runtime->classes());
                  if (before) before();
                  testsupport::fillLeastSteps();
              },
              dataDir) {
        if (!until(3)) throw std::runtime_error("no title after the start-up");
    }
    Horse_GameMain& controller() const { return *std::dynamic_pointer_cast<Horse_GameMain>(root->mn3.get()); }
    McMainhourse& stage() const { return *controller().m_main.get(); }
    // Level 2 with the given horse, then the dress frame with its thumbnails filled.
    void dressFrame(int horse = 1) {
        root->gotoAndStop(Main::GAME2_PLAY);
        ticks(1);
        DataVo::petNo() = horse;
        API::eventListener().send(GameType::SKIP, 21);
        ticks(20);
        if (stage().currentFrame() != 22) throw std::runtime_error("not on the dress frame");
    }
    rt::Ref<DesignList> list() const { return rt::child<DesignList>(&stage(), "horse"); }
    rt::Ref<rt::DisplayObject> part(const std::vector<std::string>& path) const {
        rt::Ref<rt::DisplayObject> at = controller().m_main.get();
        for (const auto& name : path)
            if (!(at = rt::child(at, name))) throw std::runtime_error("no child " + name);
        return at;
    }
    rt::Point centre(const std::vector<std::string>& path) const {
        rt::Rectangle b = part(path)->getBounds(&runtime->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void tap(const std::vector<std::string>& path) {
        rt::Point p = centre(path);
        runtime->stage().pointerDown(p.x, p.y);
        runtime->stage().pointerUp(p.x, p.y);
    }
    int layer(int n) const {
        return rt::need<rt::MovieClip>(OutfitSlots::figure(stage()), "c" + std::to_string(n))->currentFrame();
    }
};

// The step the wardrobe says the skip panel's child is likely to jump to.
int likelyJump(McMainhourse& stage) {
    int frame = 0;
    for (auto& likely : engineHooks().likelyJump) frame = frame ? frame : likely(stage);
    return frame;
}

}  // namespace

TEST(OutfitSlots, KeysOfEachHorseAndSlot) {
    struct Row {
        int horse, slot;
        const char *flag, *record, *mode, *pending;
    } rows[] = {
        {1, 1, "slottvisiblity1", "personArray1011", "slottcount", "slottcount1"},
        {1, 4, "slottvisiblity4", "personArray1014", "slottcount", "slottcount4"},
        {2, 1, "slottvisiblity11", "personArray2011", "slottcount01", "slottcount11"},
        {10, 2, "slottvisiblity92", "personArray10012", "slottcount09", "slottcount92"},
        {11, 3, "slottvisiblity103", "personArray11013", "slottcount010", "slottcount103"},
        {19, 4, "slottvisiblity184", "personArray19014", "slottcount018", "slottcount184"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.horse) + "/" + std::to_string(r.slot));
        EXPECT_EQ(OutfitSlots::flagKey(r.horse, r.slot), r.flag);
        EXPECT_EQ(OutfitSlots::recordKey(r.horse, r.slot), r.record);
        EXPECT_EQ(OutfitSlots::modeKey(r.horse), r.mode);
        EXPECT_EQ(OutfitSlots::pendingKey(r.horse, r.slot), r.pending);
    }
}

TEST(OutfitSlots, DrawingAndCopyingRecords) {
    WardrobeGame g;
    g.dressFrame();
    auto figure = OutfitSlots::figure(g.stage());
    OutfitSlots::displayPerson(rt::Value::array({4, 5, 6, 7, 8}), figure);
    EXPECT_EQ(g.layer(1), 5);
    EXPECT_EQ(g.layer(4), 8);
    // A count of 2 sets two layers; 0, a word or a frame past the end takes a layer off.
    OutfitSlots::displayPerson(rt::Value::array({2, 0, "x", 9, 9}), figure);
    EXPECT_EQ(g.layer(1), 120);
    EXPECT_EQ(g.layer(2), 120);
    EXPECT_EQ(g.layer(3), 7);
    OutfitSlots::displayPerson(rt::Value::array({4, 100000, 3, 3, 3}), figure);
    EXPECT_EQ(g.layer(1), 120);
    OutfitSlots::displayPerson(rt::Value("junk"), figure);  // draws nothing, throws nothing
    rt::Value a = rt::Value::array({4, rt::Value::array({1, 2})});
    rt::Value b = OutfitSlots::clone1(a);
    b[1][0] = 9;
    EXPECT_EQ(a.at(1).at(0).toInt(), 1);
}

TEST(OutfitSlots, ADamagedStoreReadsAsEmptySlotsAndTheGameGoesOn) {
    WardrobeGame g("", [] {
        auto so = rt::SharedObject::getLocal(OutfitSlots::STORE);
        auto& d = so->data();
        d.set("slottvisiblity1", 1);
        d.set("personArray1011", rt::Value::array({4, 1, 2}));  // short
        d.set("slottvisiblity2", 1);
        d.set("personArray1012", "4,1,2,3,4");  // not an array
        d.set("slottvisiblity3", "1");          // a flag that is no number
        d.set("personArray1013", rt::Value::array({4, 1, 2, 3, 4}));
        d.set("slottvisiblity4", 1);
        d.set("personArray1014", rt::Value::array({4, 11, 12, 13, 14}));
        d.set("slottvisiblity11", rt::null);  // null is absent
        so->flush();
    });
    g.dressFrame();
    McMainhourse& s = g.stage();
    for (int slot : {1, 2, 3}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(s.get(OutfitSlots::flagKey(1, slot)).toInt(), 0);
        EXPECT_FALSE(s.get("charfemale" + std::to_string(slot)).as<rt::DisplayObject>()->visible());
    }
    EXPECT_EQ(s.get("personArray1011").toJson(), "[4,0,0,0,0]");
    EXPECT_EQ(s.get("personArray1013").toJson(), "[4,1,2,3,4]");  // kept, but its flag is bad
    EXPECT_TRUE(g.traced("personArray1011: not an outfit record"));
    EXPECT_TRUE(g.traced("slottvisiblity3: not a number"));
    auto thumb = s.get("charfemale4").as<rt::MovieClip>();
    EXPECT_TRUE(thumb->visible());
    EXPECT_EQ(rt::need<rt::MovieClip>(thumb, "c1")->currentFrame(), 11);
    // A load of a damaged slot does nothing: the panel stays open in load mode.
    s.call("onLoadBtn01");
    s.call("onSaveFunc001");
    EXPECT_TRUE(g.part({"slotMc"})->visible());
}

TEST(OutfitSlots, ARestartBringsTheOutfitsBack) {
    fs::path dir = testsupport::freshDir("wardrobe-restart");
    {
        WardrobeGame g(dir.string());
        g.dressFrame(3);
        EXPECT_EQ(likelyJump(g.stage()), 0);  // nothing kept: no step the child is likely to jump to
        g.tap({"horse", "list2", "itemList2", "ac2"});
        g.stage().call("onSaveBtn01");
        g.stage().call("onSaveFunc003");
        EXPECT_EQ(rt::SharedObject::getLocal("brindlecove")->data().get("personArray3013").toJson(),
                  "[4,2,120,120,120]");
    }
    WardrobeGame g(dir.string());
    g.dressFrame(3);
    EXPECT_EQ(g.stage().get("slottvisiblity23").toInt(), 1);
    EXPECT_EQ(g.stage().get("personArray3013").toJson(), "[4,2,120,120,120]");
    EXPECT_EQ(likelyJump(g.stage()), McMainhourse::DRESS_FRAME);  // where the kept outfit is put on
    g.stage().call("onLoadBtn01");
    g.stage().call("onSaveFunc003");
    EXPECT_EQ(g.layer(1), 2);
    EXPECT_FALSE(g.part({"slotMc"})->visible());
}

TEST(OutfitSlots, OverwriteMarksGoWithTheBox) {
    WardrobeGame g;
    g.dressFrame();
    McMainhourse& s = g.stage();
    g.tap({"horse", "list2", "itemList2", "ac1"});
    s.call("onSaveBtn01");
    s.call("onSaveFunc001");
    s.call("onSaveFunc002");
    s.call("onSaveFunc001");  // asks
    s.call("onSaveFunc002");  // asks too
    EXPECT_TRUE(g.part({"slotMc", "overwriteMc"})->visible());
    EXPECT_EQ(s.get("slottcount1").toInt(), 1);
    // Leaving the frame with the box up and coming back: no mark is left for a later Yes.
    API::eventListener().send(GameType::SKIP, 5);
    API::eventListener().send(GameType::SKIP, 21);
    g.ticks(20);
    EXPECT_EQ(s.get("slottcount1").toInt(), 0);
    EXPECT_EQ(s.get("slottcount2").toInt(), 0);
    g.tap({"horse", "list2", "itemList2", "ac2"});
    s.call("onSaveBtn01");
    s.call("onSaveFunc002");
    s.call("yesFunc001");
    auto& d = rt::SharedObject::getLocal("brindlecove")->data();
    EXPECT_EQ(d.get("personArray1011").toJson(), "[4,1,120,120,120]");
    EXPECT_EQ(d.get("personArray1012").toJson(), "[4,2,120,120,120]");
    // Yes and No on horse 1 leave another horse's marks alone.
    s.set("slottcount11", 1);
    s.call("noFunc001");
    EXPECT_EQ(s.get("slottcount11").toInt(), 1);
}

TEST(DesignList, TapsReachTheItemUnderALockAndEachPressTimesItself) {
    WardrobeGame g;
    g.dressFrame();
    auto list = g.list();
    ASSERT_TRUE(list);
    EXPECT_FALSE(g.part({"btnShow"})->visible());
    // Without adverts a locked item goes on at once, its badge stays; the overlay is not the item.
    g.tap({"horse", "list2", "itemList2", "de1"});
    EXPECT_EQ(g.layer(1), 3);
    EXPECT_TRUE(g.part({"btnShow"})->visible());
    EXPECT_TRUE(g.part({"horse", "list2", "itemList2", "de1", "btnRewardLock"})->visible());
    // A long press is no tap; the next quick press is one, whatever the last one counted.
    rt::Point p = g.centre({"horse", "list2", "itemList2", "ac2"});
    g.runtime->stage().pointerDown(p.x, p.y);
    g.ticks(12);
    g.runtime->stage().pointerUp(p.x, p.y);
    EXPECT_EQ(g.layer(1), 3);
    g.tap({"horse", "list2", "itemList2", "ac2"});
    EXPECT_EQ(g.layer(1), 2);
    // A tap over the list's frame or the figure picks nothing.
    rt::Point f = g.centre({"horse", "horse"});
    g.runtime->stage().pointerDown(f.x, f.y);
    g.runtime->stage().pointerUp(f.x, f.y);
    EXPECT_EQ(g.layer(1), 2);
}

TEST(DesignList, DragAndCoastStayWithinTheCategory) {
    WardrobeGame g;
    g.dressFrame();
    auto items = g.list()->items();
    rt::Point p = g.centre({"horse", "list2", "itemList2", "ac2"});
    auto& st = g.runtime->stage();
    st.pointerDown(p.x, p.y);
    st.pointerMove(p.x, p.y + 80);  // down: past the top
    EXPECT_EQ(items->y(), DesignList::TOP_Y);
    st.pointerMove(p.x, p.y - 35);
    g.ticks(10);  // past the tap time: the release lets it coast
    st.pointerUp(p.x, p.y - 35);
    double before = items->y();
    g.ticks(1);
    EXPECT_LT(items->y(), before);  // coasting
    g.ticks(30);
    EXPECT_GE(items->y(), DesignList::categories()[0].bottomY);
    g.tap({"horse", "itemList3", "pann", "ec3"});
    EXPECT_EQ(items->currentFrame(), 3);
    EXPECT_EQ(items->y(), DesignList::TOP_Y);
    EXPECT_EQ(g.list()->bottomY.get(), -9600.95);
}

TEST(GameStep23, APageThatCannotBeWrittenSaysSoAndTheEndingStaysUsable) {
    fs::path dir = testsupport::freshDir("wardrobe-print");
    WardrobeGame g(dir.string());
    g.dressFrame();
    g.tap({"horse", "list2", "itemList2", "ac1"});
    g.tap({"btnShow"});
    g.ticks(1);
    ASSERT_EQ(g.stage().currentFrame(), 23);
    // The printed folder's place is taken by a file.
    std::ofstream(dir / "printed") << "x";
    g.tap({"btnPrint"});
    EXPECT_TRUE(g.traced("@print start ok"));
    EXPECT_TRUE(g.traced("print: no page was written"));
    EXPECT_TRUE(g.part({"btnPrint"})->visible());
    EXPECT_TRUE(g.part({"btnReplay"})->visible());
    fs::remove(dir / "printed");
    g.tap({"btnPrint"});
    EXPECT_TRUE(g.traced("@print printed/page-0001.pdf"));
    EXPECT_EQ(rt::need<rt::MovieClip>(&g.stage(), "printNotice")->currentFrame(), 1);
    // The page holds the whole screen scaled: 1280 x 768 fits 700 wide, centred.
    rt::Matrix m = GameStep23::pageMatrix();
    EXPECT_DOUBLE_EQ(m.a, 700.0 / 1280);
    EXPECT_DOUBLE_EQ(m.ty, (500 - 768 * 700.0 / 1280) / 2);
}
