// The dress item panel: the category page, flipping to an item page, paging round, worn items
// hidden, selection and drops reported as PARAM_EVENT, listeners recorded once and all removed.
#include <gtest/gtest.h>

#include "engine/dress/HorseDressControllerPanel2.h"
#include "runtime/tween/Tween.h"
#include "services/events/ParamEvent.h"
#include "services/store/DataVo.h"
#include "tests/engine/PartsSupport.h"

using game::HorseDressControllerPanel2;

namespace {

// The horse and the panel are siblings in one stage clip, as setPet expects them. What the panel
// reports is collected in picked as number and part, so item p2_4 becomes (4, "p2").
struct DressPanel : ::testing::Test {
    partstest::Parts parts;
    rt::Ref<rt::Sprite> stageClip = rt::make<rt::Sprite>();
    rt::Ref<rt::Sprite> pet = testsupport::box("pet", 500, 200, 300, 300);
    rt::Ref<HorseDressControllerPanel2> panel;
    std::vector<std::pair<int, std::string>> picked;

    void SetUp() override {
        parts.stage().addChild(stageClip);
        stageClip->addChild(pet);
        panel = std::dynamic_pointer_cast<HorseDressControllerPanel2>(
            parts.runtime->library().create(HorseDressControllerPanel2::SYMBOL, "dressItem"));
        panel->setX(1100);
        panel->setY(384);
        stageClip->addChild(panel);
        panel->addEventListener(game::ParamEvent::PARAM_EVENT, rt::ListenerId::keyed("test"),
                                [this](rt::Event& e) {
                                    auto& p = static_cast<game::ParamEvent&>(e);
                                    picked.emplace_back(p.data.toInt(), p.dataType());
                                });
        parts.ticks(1);
    }
    rt::Ref<rt::MovieClip> pages() { return rt::need<rt::MovieClip>(panel, "stepMC"); }
    rt::Ref<rt::DisplayObject> item(const std::string& name) {
        return rt::need<rt::DisplayObject>(pages(), name);
    }
    // Presses and releases at the middle of the object's bounds on the stage, so the click goes
    // through the stage's pointer handling and not straight to a listener.
    void click(const rt::Ref<rt::DisplayObject>& o) {
        rt::Rectangle b = o->getBounds(&parts.stage());
        parts.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        parts.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    void openCategory(int n) {
        click(rt::need<rt::DisplayObject>(panel, "p" + std::to_string(n)));
        // The flip in may still be running after these ticks, so a test that needs it finished has
        // to tick again.
        parts.ticks(20);  // flips out and in, 0.5 s each; the page is set up half-way
    }
};

}  // namespace

TEST_F(DressPanel, OnlyItsConstructionRunsUntilSetUp) {
    EXPECT_EQ(panel->currentFrame(), 1);
    // SetUp has already added the test's own listener, yet the count is 0: it covers just the
    // listeners that the panel records for itself.
    EXPECT_EQ(panel->listenerCount(), 0u);
}

TEST_F(DressPanel, ACategoryFlipsToItsItemPage) {
    panel->setPet(stageClip, pet);
    EXPECT_EQ(panel->listenerCount(), 6u);  // click and roll-over of three buttons
    openCategory(2);
    // Category n opens on the panel's frame n + 1, since frame 1 is the category page.
    EXPECT_EQ(panel->currentFrame(), 3);
    EXPECT_EQ(pages()->currentFrame(), 1);
    // Lets the second half of the flip finish, which brings the scale back to 1.
    parts.ticks(20);
    EXPECT_EQ(panel->scaleX(), 1);
    // a flip to the page already shown does nothing
    panel->playStep(3);
    EXPECT_FALSE(rt::Tween::isTweening(panel.get()));
    // close: the listeners go, the category page comes back
    click(rt::need<rt::DisplayObject>(panel, "btnClose"));
    parts.ticks(20);
    EXPECT_EQ(panel->currentFrame(), 1);
    // Back at 6: the item page's listeners are gone and the category buttons have theirs again,
    // with none left over.
    EXPECT_EQ(panel->listenerCount(), 6u);
}

// Category 1 has two item pages, so one step either way from an end wraps to the other page.
TEST_F(DressPanel, PagesGoRoundBothWays) {
    panel->setPet(stageClip, pet);
    openCategory(1);
    click(rt::need<rt::DisplayObject>(panel, "btnUp"));
    EXPECT_EQ(pages()->currentFrame(), 2);  // up from the first page: the last
    click(rt::need<rt::DisplayObject>(panel, "btnDown"));
    EXPECT_EQ(pages()->currentFrame(), 1);  // down from the last: the first
    click(rt::need<rt::DisplayObject>(panel, "btnDown"));
    EXPECT_EQ(pages()->currentFrame(), 2);
    EXPECT_FALSE(item("lock1_11")->visible());
}

TEST_F(DressPanel, AWornItemHidesUntilAnotherOfItsPartIsPicked) {
    // The store says which item of a part is worn, here number 3 of p2. It is set before the page
    // opens, so the page comes up with p2_3 hidden.
    game::DataVo::data()["p2"] = 3;
    panel->setPet(stageClip, pet);
    openCategory(2);
    EXPECT_FALSE(item("p2_3")->visible());
    EXPECT_TRUE(item("p2_4")->visible());
    EXPECT_FALSE(item("lock2_5")->visible());
    // The count with the page open is the measure: two refreshes must leave it unchanged, or one
    // click would later be reported several times.
    size_t listeners = panel->listenerCount();
    panel->refreshPanel();
    panel->refreshPanel();
    EXPECT_EQ(panel->listenerCount(), listeners);  // each listener recorded once
    // the caller wears what the panel reports
    panel->addEventListener(game::ParamEvent::PARAM_EVENT, rt::ListenerId::keyed("wear"), [](rt::Event& e) {
        auto& p = static_cast<game::ParamEvent&>(e);
        // The panel reports a pick but leaves the wearing to its listener. This write happens
        // during the dispatch, and with no refresh by the test p2_3 shows again and p2_4 hides.
        game::DataVo::data()[p.dataType()] = p.data.toInt();
    });
    click(item("p2_4"));
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(picked.back(), std::make_pair(4, std::string("p2")));
    EXPECT_TRUE(item("p2_3")->visible());
    EXPECT_FALSE(item("p2_4")->visible());
    // After this the item can still be found and clicked, but the click reports nothing.
    panel->dispose();
    EXPECT_EQ(panel->listenerCount(), 0u);
    size_t before = picked.size();
    click(item("p2_5"));
    EXPECT_EQ(picked.size(), before);
}

TEST_F(DressPanel, HorseItemsShowTheChosenHorse) {
    // Chosen before the page is set up; the horse's number is also the frame that its items show.
    game::DataVo::petNo() = 12;
    panel->setPet(stageClip, pet);
    openCategory(3);
    // p4_2 is looked up after turning to the second page of category 3.
    click(rt::need<rt::DisplayObject>(panel, "btnDown"));
    EXPECT_EQ(rt::need<rt::MovieClip>(pages(), "p4_2")->currentFrame(), 12);
}

TEST_F(DressPanel, AnItemDroppedOnTheHorseIsReported) {
    panel->setPet(stageClip, pet);
    openCategory(1);
    auto it = item("p1_2");
    // Taken before the drag, because the second drag below presses at this same starting place.
    rt::Rectangle b = it->getBounds(&parts.stage());
    auto& s = parts.stage();
    s.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    ASSERT_TRUE(panel->runningDrag());
    // Five even moves with a tick after each, like a real drag; at i = 5 the pointer is exactly at
    // (650, 350), the middle of the 300 by 300 pet box placed at (500, 200).
    for (int i = 1; i <= 5; ++i) {
        s.pointerMove(b.x + (650 - b.x) * i / 5, b.y + (350 - b.y) * i / 5);
        parts.ticks(1);
    }
    s.pointerUp(650, 350);
    // The release ends the drag at once, without another tick.
    EXPECT_FALSE(panel->runningDrag());
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(picked.back(), std::make_pair(2, std::string("p1")));
    // dropped off the horse: nothing is reported
    size_t before = picked.size();
    s.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    // (100, 700) is left of the pet box and below it, as the box spans 500 to 800 across and 200
    // to 500 down.
    s.pointerMove(100, 700);
    s.pointerUp(100, 700);
    EXPECT_EQ(picked.size(), before);
}
