/*
 * Plays pointer gestures on a simulated stage and checks what the drag services leave behind: clip
 * positions, pointer flags, cursor, sounds and events. DragManager, the ShakeHelp instance and
 * DataVo are reached through static calls, so their state is shared between helpers rather than
 * owned by one. The helpers follow one cycle: setData arms them, pointer moves and ticks carry and
 * swing the clip, and the release point decides between a hit and a miss. Several tests therefore
 * differ in little more than where the pointer is let go.
 */
#include <gtest/gtest.h>

#include "BusSupport.h"
#include "services/drag/DragHelp.h"
#include "services/drag/DragManager.h"
#include "services/drag/DressIngItemHelp.h"
#include "services/drag/DressItemHelp.h"
#include "services/drag/ShakeHelp.h"
#include "services/events/ParamEvent.h"
#include "services/store/DataVo.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

using DragManagerTest = ServicesTest;

TEST_F(DragManagerTest, StopWithNothingDraggedOnlyClearsTheFlag) {
    DragManager::stopDrag();
    EXPECT_FALSE(DragManager::isDraging());
    EXPECT_FALSE(DragManager::getDragMC());
}

TEST_F(DragManagerTest, TheClipFollowsWithoutPointerInputAndGetsItsFlagsBack) {
    auto tool = box("tool", 100, 100, 40, 40);
    auto shy = box("shy", 300, 300, 40, 40);
    shy->setMouseEnabled(false);
    shy->setMouseChildren(false);
    // The second clip starts with both flags off, so stopDrag has to bring back saved values. A
    // version that simply turned both flags on would fail here.
    for (auto& clip : {tool, shy}) {
        SCOPED_TRACE(clip->name());
        bool enabled = clip->mouseEnabled(), children = clip->mouseChildren();
        stage.pointerMove(10, 10);
        // With true the clip's origin snaps to the pointer, so a pointer at 500 gives x 500.
        // Keeping the grab offset of 90 (100 - 10) would give 590 for the first clip.
        DragManager::startDrag(clip, true);
        EXPECT_TRUE(DragManager::isDraging());
        EXPECT_FALSE(clip->mouseEnabled());
        EXPECT_FALSE(clip->mouseChildren());
        stage.pointerMove(500, 400);
        EXPECT_EQ(clip->x(), 500);
        EXPECT_EQ(clip->y(), 400);
        DragManager::stopDrag();
        EXPECT_FALSE(DragManager::isDraging());
        EXPECT_EQ(clip->mouseEnabled(), enabled);
        EXPECT_EQ(clip->mouseChildren(), children);
        EXPECT_EQ(DragManager::getDragMC(), clip);  // still remembered
        // A stopped clip must ignore the pointer even though the manager still remembers it.
        stage.pointerMove(600, 600);
        EXPECT_EQ(clip->x(), 500);
    }
}

TEST_F(DragManagerTest, ANewDragTakesOverPauseAndResumeKeepTheSettings) {
    auto a = box("a", 0, 0, 10, 10);
    auto b = box("b", 0, 0, 10, 10);
    DragManager::startDrag(a, true);
    // Starting b while a is held switches the stage to b without giving a its flags back, so a
    // caller that wants them restored has to call stopDrag first.
    DragManager::startDrag(b, false, rt::Rectangle{0, 0, 100, 100});
    EXPECT_EQ(stage.dragging(), b.get());
    EXPECT_FALSE(a->mouseEnabled());  // not restored
    // Pausing lets go of the clip on the stage but leaves the manager's own flag on, which is how
    // a paused drag differs from a stopped one.
    DragManager::pause();
    EXPECT_EQ(stage.dragging(), nullptr);
    EXPECT_TRUE(DragManager::isDraging());
    // resume takes no arguments, so the rectangle must have been stored by startDrag. If it were
    // lost, the pointer at 900 would pull b far beyond 100.
    DragManager::resume();
    stage.pointerMove(900, 900);
    EXPECT_EQ(b->x(), 100);  // kept inside its bounds
    DragManager::stopDrag();
}

// --- DragHelp

class DragHelpTest : public ServicesTest {
  protected:
    rt::Ref<rt::Sprite> tool = box("brush", 100, 100, 40, 40);
    rt::Ref<rt::Sprite> shadowMc = box("brush_shadow", 100, 100, 40, 40);
    rt::Ref<rt::Sprite> bowl = rt::make<rt::Sprite>();
    rt::Ref<DragHelp> help = rt::make<DragHelp>();
    std::vector<std::pair<bool, std::string>> ends;

    DragHelpTest() {
        bowl->setName("bowl");
        bowl->graphics().beginFill(0x00ff00);
        // A circle of radius 50 around (600, 400) has a bounding box from (550, 350) to (650,
        // 450). The corners of that box let a test tell a shape hit from a box hit.
        bowl->graphics().drawCircle(600, 400, 50);
        bowl->graphics().endFill();
        stage.addChildAt(bowl, 0);
        // The shadow was made after the tool at the same spot and would otherwise lie over it,
        // taking the press at (110, 110) that pickUp makes.
        stage.setChildIndex(tool, stage.numChildren() - 1);
        // The check inside the callback runs on a hit and on a miss alike, and fixes the order:
        // the tool goes home first, then the callback is told.
        help->setData(tool, bowl, [this](bool hit, const std::string& name) {
            ends.emplace_back(hit, name);
            EXPECT_EQ(tool->x(), 100);  // already back at its start
        });
    }
    void pickUp() { stage.pointerDown(110, 110); }
    void dropAt(double x, double y) {
        stage.pointerMove(x, y);
        stage.pointerUp(x, y);
    }
};

TEST_F(DragHelpTest, AMissPutsTheToolBackShowsItsShadowAndCanBeRetried) {
    pickUp();
    EXPECT_FALSE(shadowMc->visible());
    EXPECT_EQ(ShakeHelp::getInstance().clip(), tool);
    EXPECT_FALSE(tool->mouseEnabled());
    EXPECT_FALSE(tool->mouseChildren());
    stage.pointerMove(300, 250);
    EXPECT_EQ(tool->x(), 300);  // origin on the pointer
    EXPECT_EQ(tool->y(), 250);
    ticks(2);
    // (560, 360) is about 56.6 from the circle's centre, more than the radius of 50, yet within
    // the bounding box from 550 to 650.
    dropAt(560, 360);  // inside the target's box, off its round shape
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(false, std::string("brush")));
    EXPECT_TRUE(shadowMc->visible());
    EXPECT_EQ(tool->y(), 100);
    // The two ticks above gave the shake time to tilt the tool, so the drop has to set the
    // rotation back as well as the position.
    EXPECT_EQ(tool->rotation(), 0);
    // mouseEnabled must come back or the second pickUp below could not reach the tool, while
    // mouseChildren is expected to stay off.
    EXPECT_TRUE(tool->mouseEnabled());
    EXPECT_FALSE(tool->mouseChildren());
    EXPECT_FALSE(ShakeHelp::getInstance().clip());
    EXPECT_EQ(stage.dragging(), nullptr);
    pickUp();
    dropAt(600, 400);
    EXPECT_EQ(ends.back(), std::make_pair(true, std::string("brush")));
}

TEST_F(DragHelpTest, AHitDisposesUnlessToldOtherwise) {
    // With false a hit leaves the helper armed, so two hits in a row both report. With true the
    // next hit is the last one.
    help->hitWithEnd(false);
    pickUp();
    dropAt(600, 400);
    pickUp();
    dropAt(610, 410);
    EXPECT_EQ(ends.size(), 2u);
    help->hitWithEnd(true);
    pickUp();
    dropAt(600, 400);
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_FALSE(shadowMc->visible());  // a hit leaves the shadow hidden
    pickUp();
    dropAt(600, 400);
    EXPECT_EQ(ends.size(), 3u);  // disposed: the tool no longer picks up
    help->dispose();             // twice is harmless
}

TEST_F(DragHelpTest, RollingOntoTheToolPicksItUpOnlyWithTheButtonDown) {
    stage.pointerMove(300, 600);
    stage.pointerMove(110, 110);
    EXPECT_EQ(stage.dragging(), nullptr);
    // The pointer leaves the tool first so that the next move crosses its edge again. The button
    // goes down over empty stage, which means the press itself cannot be what starts the drag.
    stage.pointerMove(300, 600);
    stage.pointerDown(300, 600);
    stage.pointerMove(110, 110);
    EXPECT_EQ(stage.dragging(), tool.get());
    dropAt(0, 0);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(DragHelpTest, TheToolsListenersKeepTheHelperAlive) {
    rt::WeakRef<DragHelp> weak = help;
    // This gives up the fixture's own reference. From here the listeners on the tool are what keep
    // the helper alive, and disposing must remove them or it would leak.
    help.reset();
    EXPECT_FALSE(weak.expired());
    pickUp();
    dropAt(600, 400);  // a hit disposes it, and nothing holds it any more
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_TRUE(weak.expired());
}

// --- dress items

class DressTest : public ServicesTest {
  protected:
    rt::Ref<rt::Sprite> container = box("container", 0, 0, 1, 1);
    rt::Ref<rt::Sprite> pet = box("pet", 400, 200, 300, 300);
    rt::Ref<rt::MovieClip> button;
    std::vector<std::string> events;

    DressTest() {
        load(R"({"symbols": {
            "Item3": {"kind": "clip", "totalFrames": 5, "art": [{"rect": [-20, -20, 40, 40], "fill": "#cc3366"}]},
            "Item2": {"kind": "clip", "totalFrames": 6, "art": [{"rect": [-20, -20, 40, 40], "fill": "#3366cc"}]},
            "PartButton": {"kind": "clip", "totalFrames": 4, "children": [{"name": "icon", "symbol": "Item3"}]}}})");
        button = create("PartButton", "p3");
        container->addChild(button);
        // Frame 3 differs from the frames the tests ask for (4, 2 and 1), so an item on the
        // requested frame cannot have copied it from the button.
        button->gotoAndStop(3);
    }
    void record(rt::EventDispatcher& d) {
        d.addEventListener(ParamEvent::PARAM_EVENT, rt::ListenerId::keyed("t"), [this](rt::Event& e) {
            // Casting to a reference throws if the event is not a ParamEvent, so a plain event
            // sent under that type fails the test instead of being recorded.
            auto& p = dynamic_cast<ParamEvent&>(e);
            events.push_back("param " + p.data.toString() + " " + p.dataType());
        });
        d.addEventListener(rt::Event::CHANGE, rt::ListenerId::keyed("t"),
                           [this](rt::Event&) { events.push_back("change"); });
    }
    rt::Ref<rt::MovieClip> dragged() const {
        return std::dynamic_pointer_cast<rt::MovieClip>(container->getChildAt(container->numChildren() - 1));
    }
};

TEST_F(DressTest, ANewItemDroppedOnTheHorseReportsItsFrameAndPart) {
    auto help = rt::make<DressItemHelp>();
    record(*help);
    // The pointer is placed before setData because the item appears under it at once: x is 50
    // without a further move.
    stage.pointerMove(50, 60);
    help->setData(container, pet, button, 4);
    auto item = help->item();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->className(), "Item3");
    EXPECT_EQ(item->currentFrame(), 4);
    EXPECT_EQ(item->parent(), container.get());
    EXPECT_EQ(item->x(), 50);
    EXPECT_EQ(help->partName(), "item3");
    EXPECT_EQ(button->alpha(), 0);
    EXPECT_FALSE(button->mouseChildren());
    EXPECT_TRUE(rt::Mouse::hidden());
    EXPECT_TRUE(DragManager::isDraging());
    EXPECT_EQ(DragManager::getDragMC(), item);
    stage.pointerMove(500, 300);
    ticks(2);
    stage.pointerUp(500, 300);
    // The order counts: the frame and part are reported before the general change.
    EXPECT_EQ(events, (std::vector<std::string>{"param 4 item3", "change"}));
    EXPECT_TRUE(traced("@sound play pop 1"));
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_EQ(button->alpha(), 1);
    EXPECT_FALSE(rt::Mouse::hidden());
    EXPECT_FALSE(DragManager::isDraging());
    stage.pointerDown(500, 300);
    stage.pointerUp(500, 300);  // the drag is over: nothing more
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DressTest, AnItemLetGoOffTheHorseOnlyReportsAChange) {
    auto help = rt::make<DressItemHelp>();
    record(*help);
    // The class given here wins over the button's own icon, which is an Item3.
    help->setData(container, pet, button, 2, "p1", "Item2");
    EXPECT_EQ(help->item()->className(), "Item2");
    stage.pointerMove(100, 600);
    stage.pointerUp(100, 600);
    EXPECT_EQ(events, std::vector<std::string>{"change"});
    EXPECT_FALSE(traced("@sound play pop"));
}

TEST_F(DressTest, AnItemClassThatDoesNotExistIsTracedAndChangesNothing) {
    auto help = rt::make<DressItemHelp>();
    record(*help);
    help->setData(container, pet, button, 1, "", "NoSuchItem");
    EXPECT_TRUE(traced("NoSuchItem"));
    EXPECT_FALSE(help->item());
    EXPECT_EQ(button->alpha(), 1);
    EXPECT_FALSE(rt::Mouse::hidden());
    // The release is over the pet, where a live drag would report. Silence shows that setData gave
    // up before it started listening.
    stage.pointerUp(500, 300);
    EXPECT_TRUE(events.empty());
}

TEST_F(DressTest, AWornItemPulledOffTheHorseIsTakenOff) {
    auto part = create("Item2", "p2");  // the horse's part clip, showing what it wears
    pet->addChild(part);
    part->gotoAndStop(3);
    // The worn frame is stored under the part clip's name, p2. The helper gets only the clip, so
    // name and key must agree.
    DataVo::data()["p2"] = 3;
    struct Case {
        double x, y;
        int wornAfter;
        bool sound;
    };
    // The drop back on the pet must come first, since it leaves 3 stored for the second case. A
    // removal leaves 1, and the frame check of 3 would then have nothing to start from. The sound
    // also marks the removal here, not the landing.
    for (auto c : {Case{500, 300, 3, false}, Case{50, 700, 1, true}}) {
        SCOPED_TRACE(c.x);
        events.clear();
        auto help = rt::make<DressIngItemHelp>();
        rt::WeakRef<DressIngItemHelp> weak = help;
        record(*help);
        stage.pointerMove(450, 250);
        help->setData(container, pet, part);
        EXPECT_EQ(part->currentFrame(), 1);  // nothing shown while it is held
        auto item = help->item();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->className(), "Item2");
        EXPECT_EQ(item->currentFrame(), 3);
        EXPECT_EQ(stage.dragging(), item.get());
        EXPECT_TRUE(rt::Mouse::hidden());
        help.reset();  // the stage's listener holds it until the drop
        EXPECT_FALSE(weak.expired());
        stage.pointerMove(c.x, c.y);
        stage.pointerUp(c.x, c.y);
        EXPECT_EQ(events, std::vector<std::string>{"change"});
        EXPECT_EQ(DataVo::data()["p2"], c.wornAfter);
        EXPECT_EQ(traced("@sound play pop 1"), c.sound);
        EXPECT_EQ(item->parent(), nullptr);
        EXPECT_FALSE(rt::Mouse::hidden());
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(DressTest, BothDressHelpersSwingTheItemWithTheirOwnConstants) {
    // c1 = 0.6, c2 = 0.5 from rx = 50 with the item held at x 80, worked out frame by frame:
    // xs 18, rx 68; xs 7.2 + 9 = 16.2, rx 84.2; xs -2.52 + 8.1 = 5.58.
    // Tilt = 270 + deg(atan2(35, -xs)), shown in -180..180.
    const std::vector<double> expected = {27.2161, 24.8374, 9.0584};
    auto part = create("Item2", "p2");
    pet->addChild(part);
    DataVo::data()["p2"] = 3;
    auto dressItem = rt::make<DressItemHelp>();
    auto dressIngItem = rt::make<DressIngItemHelp>();
    for (int which : {0, 1}) {
        SCOPED_TRACE(which == 0 ? "DressItemHelp" : "DressIngItemHelp");
        stage.pointerMove(50, 60);
        rt::Ref<rt::MovieClip> item;
        if (which == 0) {
            dressItem->setData(container, pet, button, 2);
            item = dressItem->item();
        } else {
            dressIngItem->setData(container, pet, part);
            item = dressIngItem->item();
        }
        ASSERT_TRUE(item);
        // The pointer jumps from 50 to 80 after setData and before the first tick, which leaves rx
        // at 50 with the item already at 80. A tick in between would shift the whole series.
        stage.pointerMove(80, 60);
        ASSERT_EQ(item->x(), 80);
        for (size_t i = 0; i < expected.size(); ++i) {
            ticks(1);
            EXPECT_NEAR(item->rotation(), expected[i], 1e-3) << "frame " << i + 1;
        }
        // Ends this helper's drag before the next one starts, as both work through the same stage.
        stage.pointerUp(80, 60);
    }
}

}  // namespace
