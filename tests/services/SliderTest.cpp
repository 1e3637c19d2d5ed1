/*
 * Drives a slider with simulated pointer input on a live stage and checks its value, the places of
 * its thumb and fill, and the events it sends. The fixture puts one slider on the stage and logs
 * four event types as type and value; a test acts, then reads and empties that log with take().
 * Values set from code snap, are then limited to the range and send nothing, while a drag sends
 * events. For the default range the expected values follow from (x - 100) / 3.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "services/slider/InteractionInputType.h"
#include "services/slider/RegisterSlider.h"
#include "services/slider/Slider.h"
#include "services/slider/SliderEvent.h"
#include "services/slider/SliderEventClickTarget.h"

namespace {

using game::Slider;
using game::SliderEvent;
using Lines = std::vector<std::string>;

// The library slider: a 300-pixel track from x = 0, placed at (100, 200) on the stage, so the
// thumb of value v (range 0..100) stands at stage x 100 + 3 v.
class SliderTest : public ::testing::Test {
  protected:
    Lines events;  // before the runtime: its teardown still sends removal events
    rt::Runtime runtime{[] {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};
    rt::Stage& stage = runtime.stage();
    // Declared last, so it is released first, then the runtime, and last the log its listeners
    // write to.
    rt::Ref<Slider> slider;

    void SetUp() override {
        game::registerSliderClasses(runtime.classes());
        runtime.library().loadFile(runtime.assetPath("library/services-slider.json"));
        slider = make(100, 200);
    }

    // Puts a new slider on the stage and hooks it to the log. Sliders made here share one list
    // with no mark of their own, so a test with two of them has to empty the log before it moves
    // the other.
    rt::Ref<Slider> make(double x, double y) {
        auto s = rt::make<Slider>();
        s->setX(x);
        s->setY(y);
        stage.addChild(s);
        for (const std::string& type : {SliderEvent::CHANGE, SliderEvent::THUMB_DRAG,
                                        SliderEvent::THUMB_PRESS, SliderEvent::THUMB_RELEASE}) {
            s->addEventListener(type, rt::ListenerId::keyed("log"), [this](rt::Event& e) {
                auto& se = dynamic_cast<SliderEvent&>(e);
                // Whole numbers print without decimals, so entries read "change 60" but "change
                // 0.55".
                events.push_back(se.type() + " " + rt::numberToString(se.value()));
            });
        }
        return s;
    }

    rt::Ref<rt::Sprite> part(const std::string& name) { return rt::need<rt::Sprite>(slider.get(), name); }
    // Maps the thumb's own origin to the stage: at value 50 it stands at 150 on the track, which
    // is stage x 250.
    double thumbStageX() { return part("thumb")->localToGlobal({0, 0}).x; }
    // Hands over the log and leaves it empty, so an expectation sees just the events since the
    // last call.
    Lines take() { return std::exchange(events, {}); }
};

TEST_F(SliderTest, NewSliderStartsAtFiftyOfHundredWithThumbAndFillHalfway) {
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(slider->snapInterval(), 1);
    EXPECT_TRUE(slider->liveDragging());
    EXPECT_DOUBLE_EQ(part("track")->width(), 300);
    EXPECT_DOUBLE_EQ(part("thumb")->x(), 150);
    EXPECT_DOUBLE_EQ(part("index")->scaleX(), 0.5);

    // Only the thumb takes the pointer, with the hand cursor.
    EXPECT_FALSE(part("track")->mouseEnabled());
    EXPECT_FALSE(part("track")->mouseChildren());
    EXPECT_FALSE(part("index")->mouseEnabled());
    // At value 50 the thumb is under x 250; x 120 is bare track, where the hand has to go away
    // again.
    stage.pointerMove(250, 200);
    EXPECT_TRUE(stage.handCursor());
    stage.pointerMove(120, 200);
    EXPECT_FALSE(stage.handCursor());
    EXPECT_TRUE(events.empty());
}

// The library builds the child from its symbol name alone, and it has to come out as the
// registered Slider class with its default value, with no call to make().
TEST_F(SliderTest, PlacedInAScreenTheSymbolMakesASlider) {
    runtime.library().loadJson(
        R"({"symbols": {"Screen": {"children": [{"name": "slider", "symbol": "Slider"}]}}})", "screen.json");
    auto screen = runtime.library().create("Screen");
    auto placed = rt::need<Slider>(screen.get(), "slider");
    EXPECT_EQ(placed->value(), 50);
}

TEST_F(SliderTest, SettingTheValueSnapsThenLimitsToTheRange) {
    struct Case {
        double snap, min, max, in, out;
    };
    // Halves round upwards, also below zero: 2.5 gives 3 but -2.5 gives -2. With an interval of
    // 2.5, 6.3 is 2.52 steps, so 3 steps or 7.5. The last row fixes the order: 96 snaps to 100 and
    // is then cut to 95, so a limited value need not be a multiple of the interval.
    const Case cases[] = {
        {1, 0, 100, 33.4, 33},     {1, 0, 100, 150, 100},    {1, 0, 100, -5, 0},
        {1, 0, 100, 2.5, 3},       {1, -10, 10, -2.5, -2},   {0, 0, 100, 33.5, 34},  // 0 snaps like 1
        {0.05, 0, 1, 0.52, 0.5},   {0.05, 0, 1, 0.53, 0.55}, {0.05, 0, 1, 0.47, 0.45},
        {0.05, 0, 1, 0.525, 0.55}, {0.25, 0, 1, 0.376, 0.5},  // 0.376 is first taken to 0.38
        {2.5, 0, 100, 6.3, 7.5},   {10, 0, 100, 96, 100},    {10, 0, 95, 96, 95},
    };
    for (const Case& c : cases) {
        // The slider carries its state from case to case. The range setters first pull in the old
        // value, as when -2 becomes 0 once the minimum rises from -10 to 0. The interval must be
        // set before the value, because storing it does not snap what is already there.
        slider->setMaximum(c.max);
        slider->setMinimum(c.min);
        slider->setSnapInterval(c.snap);
        slider->setValue(c.in);
        EXPECT_DOUBLE_EQ(slider->value(), c.out) << "snap " << c.snap << " value " << c.in;
        // The place depends on the distance from the minimum: for -2 in -10..10 it is 300 * 8 / 20
        // = 120.
        EXPECT_DOUBLE_EQ(part("thumb")->x(), 300 * (c.out - c.min) / (c.max - c.min)) << c.in;
        EXPECT_DOUBLE_EQ(part("index")->scaleX(), (c.out - c.min) / (c.max - c.min)) << c.in;
    }
    EXPECT_TRUE(events.empty()) << "a value set from code sends nothing";
}

TEST_F(SliderTest, SnapIntervalIsOnlyStoredUntilTheNextChange) {
    slider->setValue(33);
    slider->setSnapInterval(10);
    EXPECT_EQ(slider->value(), 33);
    // Setting the same number still runs the snapping: 33 is 3.3 steps of 10, which rounds to 3
    // steps.
    slider->setValue(slider->value());
    EXPECT_EQ(slider->value(), 30);
}

TEST_F(SliderTest, RangeSettersPullTheValueInWithoutSnappingOrEvents) {
    slider->setMaximum(200);
    EXPECT_EQ(slider->value(), 50);
    // The value stays, but its share of the range halves, so the thumb moves: 300 * 50 / 200 = 75.
    EXPECT_DOUBLE_EQ(part("thumb")->x(), 75);

    slider->setMaximum(1);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_DOUBLE_EQ(part("thumb")->x(), 300);
    EXPECT_DOUBLE_EQ(part("index")->scaleX(), 1);

    // Widening the range does not bring back the 50 that was cut to 1, so it has to be set again.
    slider->setMaximum(100);
    slider->setValue(50);
    // 60.3 survives although the interval is 1: a limit is taken as it is, without snapping.
    slider->setMinimum(60.3);
    EXPECT_EQ(slider->value(), 60.3);
    EXPECT_DOUBLE_EQ(part("thumb")->x(), 0);

    // The minimum goes down first; the value is still 60.3 until the new maximum pulls it to 33.7.
    slider->setMinimum(0);
    slider->setMaximum(33.7);
    EXPECT_EQ(slider->value(), 33.7);
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, EmptyRangeOrNaNLeavesTheThumbAndValueUsable) {
    // Minimum and maximum are now both 0, so the share of the range would be 0 / 0; thumb and fill
    // have to stand at 0 instead of NaN.
    slider->setMaximum(0);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_DOUBLE_EQ(part("thumb")->x(), 0);
    EXPECT_DOUBLE_EQ(part("index")->scaleX(), 0);
    slider->setMaximum(100);
    slider->setValue(NAN);
    slider->setMinimum(NAN);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->minimum(), 0);
    // An infinite interval must not spoil the next value: 42.4 still snaps to a whole number.
    slider->setSnapInterval(INFINITY);
    slider->setValue(42.4);
    EXPECT_EQ(slider->value(), 42);
}

TEST_F(SliderTest, DragSendsChangeOnlyWhenTheValueMovesThenThumbDragAndReleaseSendsBoth) {
    // The log listens for THUMB_PRESS too, yet it stays empty after a press.
    stage.pointerDown(250, 200);
    EXPECT_TRUE(take().empty()) << "a press alone changes nothing";

    stage.pointerMove(280, 200);  // 180 of 300
    EXPECT_EQ(take(), (Lines{"change 60", "thumbDrag 60"}));
    EXPECT_DOUBLE_EQ(thumbStageX(), 280);

    stage.pointerMove(280.5, 400);  // 60.17 snaps back to 60; off the track vertically the drag goes on
    EXPECT_EQ(take(), (Lines{"thumbDrag 60"}));

    // All three moves are limited to 100. The first changes the value, so there is one change
    // event, but each of them sends a thumbDrag.
    stage.pointerMove(520, 200);  // past the right end
    stage.pointerMove(700, 200);
    stage.pointerMove(900, 50);
    EXPECT_EQ(take(), (Lines{"change 100", "thumbDrag 100", "thumbDrag 100", "thumbDrag 100"}));
    EXPECT_DOUBLE_EQ(thumbStageX(), 400);

    stage.pointerMove(20, 200);  // past the left end
    EXPECT_EQ(take(), (Lines{"change 0", "thumbDrag 0"}));

    // A release sends thumbRelease before change, the reverse of a drag move, where change comes
    // first. The change is sent although the value was 0 already.
    stage.pointerUp(20, 200);
    EXPECT_EQ(take(), (Lines{"thumbRelease 0", "change 0"}));

    stage.pointerMove(250, 200);
    stage.pointerUp(250, 200);
    EXPECT_TRUE(take().empty()) << "the release ends the drag";
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(SliderTest, EventsCarryTheThumbAndMouseAndDoNotBubble) {
    std::vector<std::string> seen;
    slider->addEventListener(SliderEvent::CHANGE, rt::ListenerId::keyed("fields"), [&](rt::Event& e) {
        auto& se = dynamic_cast<SliderEvent&>(e);
        seen.push_back(se.toString());
        auto copy = se.clone();
        EXPECT_EQ(copy->type(), se.type());
        EXPECT_EQ(copy->value(), se.value());
        EXPECT_EQ(copy->clickTarget(), game::SliderEventClickTarget::THUMB);
        EXPECT_EQ(copy->triggerEvent(), game::InteractionInputType::MOUSE);
        EXPECT_EQ(copy->keyCode(), 0);
    });
    bool reachedStage = false;
    // The slider is a child of the stage, so a bubbling event would reach this listener.
    stage.on(SliderEvent::CHANGE, "stage", [&](rt::Event&) { reachedStage = true; });

    stage.pointerDown(250, 200);
    // 177 of 300 is 59. The move and the release each send one change, which is why the same text
    // is expected twice.
    stage.pointerMove(277, 200);
    stage.pointerUp(277, 200);
    EXPECT_EQ(seen, (Lines{"[SliderEvent type=\"change\" value=59 bubbles=false cancelable=false keyCode=0 "
                           "triggerEvent=\"mouse\" clickTarget=\"thumb\"]",
                           "[SliderEvent type=\"change\" value=59 bubbles=false cancelable=false keyCode=0 "
                           "triggerEvent=\"mouse\" clickTarget=\"thumb\"]"}));
    EXPECT_FALSE(reachedStage);
}

// A change listener therefore cannot take the event as proof that the value is a new one.
TEST_F(SliderTest, PressAndReleaseWithoutMovingSendsReleaseAndChangeWithTheSameValue) {
    stage.pointerDown(250, 200);
    stage.pointerUp(250, 200);
    EXPECT_EQ(take(), (Lines{"thumbRelease 50", "change 50"}));
}

TEST_F(SliderTest, PressOnTheTrackDoesNothing) {
    // x 130 would be value 10, but a press beside the thumb neither jumps there nor starts a drag
    // for the moves that follow.
    stage.pointerDown(130, 200);
    stage.pointerMove(160, 200);
    stage.pointerUp(160, 200);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(slider->value(), 50);
}

TEST_F(SliderTest, VolumeSliderMovesInSteps) {
    // As the step controller sets its volume slider up.
    slider->setMaximum(1);
    slider->setMinimum(0);
    slider->setSnapInterval(0.05);
    slider->setValue(0.5);
    EXPECT_TRUE(take().empty());
    EXPECT_DOUBLE_EQ(thumbStageX(), 250);

    stage.pointerDown(250, 200);
    // 159 / 300 = 0.53 snaps to 0.55 and 156 / 300 = 0.52 snaps back to 0.5, so a pointer step of
    // 3 pixels moves the thumb by 15.
    stage.pointerMove(259, 200);  // 0.53 of the track
    stage.pointerMove(256, 200);  // 0.52
    stage.pointerUp(256, 200);
    EXPECT_EQ(take(), (Lines{"change 0.55", "thumbDrag 0.55", "change 0.5", "thumbDrag 0.5",
                             "thumbRelease 0.5", "change 0.5"}));
}

TEST_F(SliderTest, ThumbFollowsThePointerOnAScaledTrack) {
    part("track")->setScaleX(2);  // laid out 600 wide
    // Scaling the track does not move the thumb by itself; setting the value again lays it out.
    // Half of 600 puts it at stage x 400.
    slider->setValue(slider->value());
    EXPECT_DOUBLE_EQ(thumbStageX(), 400);

    stage.pointerDown(400, 200);
    stage.pointerMove(700, 200);  // the track's right end
    EXPECT_EQ(slider->value(), 100);
    EXPECT_DOUBLE_EQ(thumbStageX(), 700);
    stage.pointerMove(250, 200);  // a quarter of the way
    EXPECT_EQ(slider->value(), 25);
    EXPECT_DOUBLE_EQ(thumbStageX(), 250);
    stage.pointerUp(250, 200);
}

TEST_F(SliderTest, LeavingTheStageOrDisposeStopsPressesForGood) {
    // The slider stays on the stage after this, so the silence below comes from dispose() and not
    // from a removal.
    static_cast<game::IDispose&>(*slider).dispose();  // as owners tear their parts down
    stage.pointerDown(250, 200);
    stage.pointerMove(300, 200);
    stage.pointerUp(300, 200);
    EXPECT_TRUE(take().empty());

    auto other = make(100, 400);
    // The first removal ends the listening, and adding the slider back does not restart it.
    stage.removeChild(other);
    stage.addChild(other);
    stage.pointerDown(250, 400);
    stage.pointerMove(300, 400);
    stage.pointerUp(300, 400);
    EXPECT_TRUE(take().empty()) << "added again, it does not listen again";
    EXPECT_EQ(other->value(), 50);
}

TEST_F(SliderTest, OffStageSliderStartsListeningWhenFirstAdded) {
    // This slider is not built with make(), because it has to get its position and value before it
    // is on a stage. Its events go to a list of its own.
    stage.removeChild(slider);
    auto later = rt::make<Slider>();
    later->setX(100);
    later->setY(500);
    later->setValue(10);  // works before the stage, too
    EXPECT_DOUBLE_EQ(rt::need<rt::Sprite>(later.get(), "thumb")->x(), 30);
    stage.addChild(later);
    std::vector<double> values;
    later->addEventListener(SliderEvent::CHANGE, rt::ListenerId::keyed("v"),
                            [&](rt::Event& e) { values.push_back(dynamic_cast<SliderEvent&>(e).value()); });
    // Value 10 puts the thumb at stage x 130, and 160 is value 20. The two entries are the change
    // of the move and that of the release.
    stage.pointerDown(130, 500);
    stage.pointerMove(160, 500);
    stage.pointerUp(160, 500);
    EXPECT_EQ(values, (std::vector<double>{20, 20}));
}

TEST_F(SliderTest, DragUnderWayRunsToItsReleaseAfterTheSliderLeaves) {
    stage.pointerDown(250, 200);
    // Removal stops new presses but not a drag already begun: moves and the release still count,
    // with the same arithmetic as on the stage.
    stage.removeChild(slider);
    stage.pointerMove(280, 200);
    stage.pointerUp(280, 200);
    EXPECT_EQ(take(), (Lines{"change 60", "thumbDrag 60", "thumbRelease 60", "change 60"}));
    stage.pointerMove(300, 200);
    EXPECT_TRUE(take().empty());
}

TEST_F(SliderTest, ScriptsReadAndWriteTheValueByName) {
    rt::Value v;
    ASSERT_TRUE(slider->getProperty("value", v));
    EXPECT_EQ(v.toNumber(), 50);
    // Writing by name takes the same path as setValue(): 12.6 snaps to 13 and no event is sent.
    ASSERT_TRUE(slider->setProperty("value", rt::Value(12.6)));
    EXPECT_EQ(slider->value(), 13);
    EXPECT_TRUE(events.empty());
}

}  // namespace
