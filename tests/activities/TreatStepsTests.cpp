// The treatment, feeding and drinking steps: each played through, left at any moment with
// nothing of it running after, and fed stray pointer input.
#include <gtest/gtest.h>

#include "activities/GameStep15.h"
#include "activities/GameStep16.h"
#include "activities/GameStep17.h"
#include "engine/panels/IProgressBar.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

using acttest::Game;

// The thing's registration point in stage coordinates. It is neither the centre nor a corner of
// the bounds, and it serves below as the place to press, to drop and to compare positions.
rt::Point originOf(const rt::Ref<rt::DisplayObject>& o) {
    return o->localToGlobal({0, 0});
}

// The bar is looked up again on each call, so after a jump the same call reads the bar of the step
// now showing.
rt::Ref<game::IProgressBar> bar(Game& g) {
    return g.at<game::IProgressBar>({"progressBar"});
}

// Presses on the thing, drags it to the point and lets go there.
void carry(Game& g, const rt::Ref<rt::DisplayObject>& thing, rt::Point to) {
    // Taken before the pointer moves, since the thing's origin travels with it once the drag
    // begins.
    rt::Point from = originOf(thing);
    g.stage().pointerMove(from.x, from.y);
    g.stage().pointerDown(from.x, from.y);
    // A tick follows the press, the move and the release in turn, so handlers that run per frame
    // meet each state. Values read after carry() therefore already include one tick after the
    // drop.
    g.ticks(1);
    g.stage().pointerMove(to.x, to.y);
    g.ticks(1);
    g.stage().pointerUp(to.x, to.y);
    g.ticks(1);
}

// A snapshot of whether the stage has listeners for press and release at the moment of
// construction. They are flags, not counts, so two snapshots compare only presence.
struct Listeners {
    explicit Listeners(rt::Stage& s)
        : down(s.hasEventListener(rt::MouseEvent::MOUSE_DOWN)),
          up(s.hasEventListener(rt::MouseEvent::MOUSE_UP)) {}
    bool down, up;
};

// Step index 13 holds a GameStep15. The clip moves only when the button is down and the pointer is
// over the target, so the test breaks each condition by itself before playing the clip to its end.
TEST(TreatmentStep, DropOnTheCrossThenOneFramePerTickWhileHeldOverIt) {
    Game g;
    g.jump(13);
    auto s = g.step<game::GameStep15>();
    ASSERT_TRUE(s && s->armed());
    auto movie = s->m_toolMovie;
    const int frames = movie->totalFrames();
    ASSERT_GT(frames, 3);
    // The drop is worth HIT_GAIN and each frame the clip advances is worth one more unit.
    EXPECT_EQ(bar(g)->total(), game::GameStep15::HIT_GAIN + frames);
    EXPECT_FALSE(movie->visible());
    rt::Point toolHome{s->m_tool->x(), s->m_tool->y()};

    // a miss puts the tool back and keeps it ready
    carry(g, s->m_tool, g.global(-500, -250));
    EXPECT_EQ(s->m_tool->x(), toolHome.x);
    EXPECT_EQ(s->m_tool->y(), toolHome.y);
    EXPECT_TRUE(s->m_tool->visible());
    EXPECT_FALSE(movie->visible());

    rt::Point cross = originOf(s->m_cross);
    carry(g, s->m_tool, cross);
    EXPECT_FALSE(s->m_tool->visible());
    EXPECT_TRUE(movie->visible());
    EXPECT_EQ(bar(g)->value(), game::GameStep15::HIT_GAIN);
    // The clip takes over at the cross, not where the tool was let go. The tolerance absorbs
    // rounding in the coordinate conversions.
    rt::Point at = originOf(movie);
    EXPECT_NEAR(at.x, cross.x, 1e-9);
    EXPECT_NEAR(at.y, cross.y, 1e-9);
    // The tick inside carry() comes after the release, so with no button held the clip has not
    // moved yet.
    EXPECT_EQ(movie->currentFrame(), 1);

    // held over the cross: a frame a tick; off both, paused; released, stopped
    g.stage().pointerDown(cross.x, cross.y);
    g.ticks(3);
    // Three held ticks take the clip from frame 1 to frame 4, and the bar rises by the same three
    // units.
    EXPECT_EQ(movie->currentFrame(), 4);
    EXPECT_EQ(bar(g)->value(), game::GameStep15::HIT_GAIN + 3);
    g.stage().pointerMove(cross.x - 300, cross.y - 200);
    g.ticks(3);
    EXPECT_EQ(movie->currentFrame(), 4);
    // The pointer goes back on the cross before the release, so the halt that follows can only
    // come from letting go, not from being off the target.
    g.stage().pointerMove(cross.x, cross.y);
    g.stage().pointerUp(cross.x, cross.y);
    g.ticks(3);
    EXPECT_EQ(movie->currentFrame(), 4);
    EXPECT_FALSE(s->treating());
    // a press away from both starts the ticks; they advance once the pointer is on the cross
    g.stage().pointerDown(cross.x - 300, cross.y - 200);
    g.ticks(2);
    EXPECT_EQ(movie->currentFrame(), 4);
    g.stage().pointerMove(cross.x, cross.y);
    // The clip stands at frame 4, so frames - 4 ticks land exactly on the last one: with 10
    // frames, 6 ticks go from 4 to 10.
    g.ticks(frames - 4);
    EXPECT_EQ(movie->currentFrame(), frames);
    EXPECT_FALSE(s->fading());
    g.ticks(1);  // the first tick over the target on the last frame starts the fade
    EXPECT_TRUE(s->fading());
    EXPECT_FALSE(s->treating());
    // Starting at frame 1, the clip advances only frames - 1 times. With 10 frames the bar holds
    // HIT_GAIN + 9 against a total of HIT_GAIN + 10.
    EXPECT_EQ(bar(g)->value(), bar(g)->total() - 1);
    auto next = g.at({"btnNext"});
    EXPECT_FALSE(next->visible());
    g.ticks(20);  // 0.5 s
    EXPECT_FALSE(s->fading());
    // Hiding the cross and showing Next belong to the fade's end, which is why Next was still
    // hidden when the fade began.
    EXPECT_FALSE(s->m_cross->visible());
    EXPECT_TRUE(next->visible());
    // presses after the end arm nothing
    g.stage().pointerDown(cross.x, cross.y);
    g.ticks(1);
    EXPECT_FALSE(s->treating());
    g.stage().pointerUp(cross.x, cross.y);
}

TEST(FeedingStep, ThreeGlassesIntoTheBowlAndAnEatingClipAfterEach) {
    Game g;
    g.jump(17);
    auto s = g.step<game::GameStep16>();
    ASSERT_TRUE(s && s->armed());
    EXPECT_EQ(bar(g)->total(), 3);
    EXPECT_FALSE(s->m_movie->visible());
    const rt::Rectangle area = s->m_highRect;
    // An empty area would make both the centre and the edge point below meaningless, so the test
    // stops here.
    ASSERT_FALSE(area.isEmpty());
    rt::Point inside{area.x + area.width / 2, area.y + area.height / 2};
    auto next = g.at({"btnNext"});
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        auto glass = g.at<rt::MovieClip>({"glass" + std::to_string(i)});
        auto shadow = g.at({"glass" + std::to_string(i) + "_shadow"});
        ASSERT_TRUE(glass && shadow);
        rt::Point home{glass->x(), glass->y()};
        // the edge of the area is outside it
        carry(g, glass, {area.x, inside.y});
        EXPECT_TRUE(glass->visible());
        EXPECT_TRUE(shadow->visible());
        // A missed drop leaves the count from the earlier rounds: 0 in the first, 2 in the third.
        EXPECT_EQ(bar(g)->value(), i - 1);
        carry(g, glass, inside);
        EXPECT_FALSE(glass->visible());
        EXPECT_FALSE(shadow->visible());
        EXPECT_EQ(glass->x(), home.x);  // back home before it hides: it never shows on the bowl
        EXPECT_EQ(glass->y(), home.y);
        // The bar counts a glass at the drop, while m_tol counts it only when the eating clip
        // ends. Between the two, the bar is one ahead.
        EXPECT_EQ(bar(g)->value(), i);
        EXPECT_TRUE(s->m_movie->visible());
        EXPECT_TRUE(s->m_isEating);
        // no glass is taken up while the horse eats
        if (i < 3) {
            auto other = g.at<rt::MovieClip>({"glass" + std::to_string(i + 1)});
            rt::Point o = originOf(other);
            g.stage().pointerMove(o.x, o.y);
            g.stage().pointerDown(o.x, o.y);
            EXPECT_FALSE(s->isDraging);
            // The button is let go again so that no held press carries over into the next round's
            // drag.
            g.stage().pointerUp(o.x, o.y);
        }
        // This holds in the third round too: the bar is already at 3 of 3, yet Next waits for the
        // last clip to finish.
        EXPECT_FALSE(next->visible());
        // One tick of the clip may already have passed inside carry(), so a full clip's length is
        // enough to reach its end.
        g.ticks(s->m_movie->totalFrames());
        EXPECT_FALSE(s->m_isEating);
        EXPECT_FALSE(s->m_movie->visible());
        EXPECT_EQ(s->m_tol, i);
    }
    EXPECT_TRUE(next->visible());
}

TEST(FeedingStep, OneGlassAtATimeWhateverThePointerDoes) {
    Game g;
    g.jump(17);
    auto s = g.step<game::GameStep16>();
    ASSERT_TRUE(s);
    auto g1 = g.at<rt::MovieClip>({"glass1"});
    auto g2 = g.at<rt::MovieClip>({"glass2"});
    rt::Point home2{g2->x(), g2->y()};
    auto& stage = g.stage();
    stage.pointerUp(-400, -400);  // unmatched, off the stage
    // a roll-over without the button does nothing
    rt::Point p1 = originOf(g1), p2 = originOf(g2);
    stage.pointerMove(p1.x, p1.y);
    EXPECT_FALSE(s->isDraging);
    stage.pointerDown(p1.x, p1.y);
    // The pointer was already over the glass, so here the press picks it up. The roll-over with
    // the button held is the other way in, tried at the end.
    EXPECT_EQ(s->m_currentGlass, g1);
    // a flood of presses on the second glass while the first is carried takes nothing more
    for (int i = 0; i < 10; ++i) stage.pointerDown(p2.x, p2.y);
    g.ticks(1);
    EXPECT_EQ(s->m_currentGlass, g1);
    // An unchanged position shows that the second glass was neither picked up nor dragged along
    // with the first.
    EXPECT_EQ(g2->x(), home2.x);
    EXPECT_EQ(g2->y(), home2.y);
    // A release far outside the stage must still end the drag. It counts as a miss, so the glass
    // stays visible and the bar stays at 0.
    stage.pointerUp(5000, 5000);
    g.ticks(1);
    EXPECT_FALSE(s->isDraging);
    EXPECT_TRUE(g1->visible());
    EXPECT_EQ(bar(g)->value(), 0);
    // sliding onto a glass with the button held picks it up
    stage.pointerDown(p1.x, p1.y - 200);
    stage.pointerMove(p2.x, p2.y);
    EXPECT_EQ(s->m_currentGlass, g2);
    stage.pointerUp(p2.x, p2.y);
    EXPECT_FALSE(s->isDraging);
}

// Unlike the treatment, drinking needs no held button: one drop of the hands on the bowl starts
// the clip, and it then runs by itself.
TEST(DrinkingStep, HandsOnTheBowlFillTheBarToItsTotalAtTheClipsEnd) {
    Game g;
    g.jump(18);
    auto s = g.step<game::GameStep17>();
    ASSERT_TRUE(s && s->armed());
    EXPECT_EQ(bar(g)->total(), game::GameStep17::TOTAL);
    auto movie = s->m_movie;
    carry(g, s->m_hands, g.global(-500, -250));  // a miss
    EXPECT_TRUE(s->m_hands->visible());
    EXPECT_FALSE(movie->visible());
    carry(g, s->m_hands, originOf(s->m_bowl));
    EXPECT_FALSE(s->m_hands->visible());
    EXPECT_TRUE(movie->visible());
    EXPECT_TRUE(s->drinking());
    EXPECT_TRUE(game::MusicController::getInstance().isActive(game::MusicNameDefined::PET_DRINK));
    int v = bar(g)->value();
    // A lower bound, because the tick after the drop inside carry() may already have added to
    // HIT_GAIN.
    EXPECT_GE(v, game::GameStep17::HIT_GAIN);
    g.ticks(5);
    EXPECT_EQ(bar(g)->value(), v + 5);
    auto next = g.at({"btnNext"});
    EXPECT_FALSE(next->visible());
    // Together with the five ticks above, this runs past the clip's end. The bar must still read
    // exactly TOTAL, so surplus ticks add nothing.
    g.ticks(movie->totalFrames());
    EXPECT_FALSE(s->drinking());
    EXPECT_FALSE(movie->visible());
    EXPECT_EQ(bar(g)->value(), game::GameStep17::TOTAL);
    EXPECT_FALSE(game::MusicController::getInstance().isActive(game::MusicNameDefined::PET_DRINK));
    EXPECT_TRUE(next->visible());
}

// Each step left at a moment something of it runs: nothing of it acts after.
struct Moment {
    const char* what;
    int index;
    // Runs while the step is current and brings it to the chosen moment, often with the button
    // deliberately left down.
    std::function<void(Game&)> reach;
    // Runs after the jump away and receives the left step, which is no longer the controller's
    // current one.
    std::function<void(Game&, const rt::Ref<game::IGameStep>&)> check;
};

TEST(TreatSteps, LeftMidwayNothingOfThemRunsAfter) {
    const std::vector<Moment> moments = {
        {"treatment mid-drag", 13,
         [](Game& g) {
             auto s = g.step<game::GameStep15>();
             rt::Point p = originOf(s->m_tool);
             g.stage().pointerMove(p.x, p.y);
             g.stage().pointerDown(p.x, p.y);
             // No release here: the drag is still live when the step is left.
             g.ticks(1);
         },
         [](Game& g, const rt::Ref<game::IGameStep>& step) {
             auto s = std::dynamic_pointer_cast<game::GameStep15>(step);
             rt::Point c = originOf(s->m_cross);
             g.stage().pointerUp(c.x, c.y);  // the release of the old drag lands on the new frame
             g.ticks(2);
             // A drop on the cross would have shown the clip, so a hidden clip means the late
             // release was not taken as one.
             EXPECT_FALSE(s->m_toolMovie->visible());
             EXPECT_FALSE(s->treating());
         }},
        {"treatment held", 13,
         [](Game& g) {
             auto s = g.step<game::GameStep15>();
             rt::Point c = originOf(s->m_cross);
             carry(g, s->m_tool, c);
             g.stage().pointerDown(c.x, c.y);
             g.ticks(2);
         },
         [](Game& g, const rt::Ref<game::IGameStep>& step) {
             auto s = std::dynamic_pointer_cast<game::GameStep15>(step);
             // The button is still down over the spot where the cross was, the very state that
             // advanced the clip while the step was live.
             int frame = s->m_toolMovie->currentFrame();
             g.ticks(3);
             EXPECT_EQ(s->m_toolMovie->currentFrame(), frame);
             EXPECT_FALSE(s->treating());
         }},
        {"treatment fading", 13,
         [](Game& g) {
             auto s = g.step<game::GameStep15>();
             rt::Point c = originOf(s->m_cross);
             carry(g, s->m_tool, c);
             g.stage().pointerDown(c.x, c.y);
             // With 10 frames, 9 ticks reach the last one, the 10th starts the fade, and 12 leave
             // it two ticks into its 20.
             g.ticks(s->m_toolMovie->totalFrames() + 2);
             // A failed ASSERT returns from this lambda only, so the loop below would still go on
             // to the jump and the check.
             ASSERT_TRUE(s->fading());
         },
         [](Game& g, const rt::Ref<game::IGameStep>& step) {
             auto s = std::dynamic_pointer_cast<game::GameStep15>(step);
             // Longer than the 20 ticks of a whole fade, so an end still pending would have come
             // by now.
             g.ticks(30);
             EXPECT_FALSE(s->fading());
             EXPECT_TRUE(s->m_cross->visible());  // the fade's end never ran
         }},
        {"feeding mid-drag", 17,
         [](Game& g) {
             auto glass = g.at({"glass1"});
             rt::Point p = originOf(glass);
             g.stage().pointerMove(p.x, p.y);
             g.stage().pointerDown(p.x, p.y);
             g.ticks(1);
         },
         [](Game& g, const rt::Ref<game::IGameStep>& step) {
             auto s = std::dynamic_pointer_cast<game::GameStep16>(step);
             auto glass = s->m_currentGlass;
             g.stage().pointerMove(100, 100);
             g.ticks(1);
             EXPECT_FALSE(s->isDraging);
             // The stage keeps its own record of what is dragged, apart from the step's flag, so
             // both have to be cleared.
             EXPECT_EQ(g.stage().dragging(), nullptr);
         }},
        {"feeding while eating", 17,
         [](Game& g) {
             auto s = g.step<game::GameStep16>();
             const rt::Rectangle& a = s->m_highRect;
             carry(g, g.at({"glass1"}), {a.x + a.width / 2, a.y + a.height / 2});
             ASSERT_TRUE(s->m_isEating);
         },
         [](Game& g, const rt::Ref<game::IGameStep>& step) {
             auto s = std::dynamic_pointer_cast<game::GameStep16>(step);
             // the old clip, played to its end by hand, reaches no step
             s->m_movie->gotoAndPlay(s->m_movie->totalFrames() - 1);
             s->m_movie->nextFrame();
             g.ticks(2);
             // The drop alone does not raise m_tol. It would read 1 if the clip's end still
             // reached the step.
             EXPECT_EQ(s->m_tol, 0);
         }},
        {"drinking", 18,
         [](Game& g) {
             auto s = g.step<game::GameStep17>();
             carry(g, s->m_hands, originOf(s->m_bowl));
             ASSERT_TRUE(s->drinking());
         },
         [](Game& g, const rt::Ref<game::IGameStep>& step) {
             auto s = std::dynamic_pointer_cast<game::GameStep17>(step);
             g.ticks(3);
             EXPECT_FALSE(s->drinking());
             EXPECT_FALSE(game::MusicController::getInstance().isActive(game::MusicNameDefined::PET_DRINK));
         }},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.what);
        // Each moment gets a new game, so a button left down or a listener left over cannot leak
        // into the next case.
        Game g;
        g.jump(20);
        // Index 20 is visited first to get a baseline. The second snapshot is taken at the same
        // step, so a difference comes from the step visited in between.
        Listeners before(g.stage());  // what the race arms by itself
        g.jump(m.index);
        // This reference keeps the step alive after the controller moves on, so that check() and
        // the second dispose() have an object to work on.
        auto step = g.controller().m_gameStep;
        ASSERT_TRUE(step);
        m.reach(g);
        g.jump(20);  // the race: nothing of the left step may act there
        EXPECT_EQ(g.stage().dragging(), nullptr);
        EXPECT_FALSE(rt::Mouse::hidden());
        m.check(g, step);
        // Taken after check(), so a listener armed by its stray pointer events would show up as
        // well.
        Listeners after(g.stage());
        EXPECT_EQ(after.down, before.down);
        EXPECT_EQ(after.up, before.up);
        step->dispose();  // twice changes nothing
        // Step indexes start at 0 and clip frames at 1, so index 20 is frame 21. Another number
        // would mean the old step had moved the game on.
        EXPECT_EQ(g.controller().m_main.get()->currentFrame(), 21);
    }
}

TEST(TreatSteps, FloodsOfTapsAndStrayPointersArmNothingTwice) {
    Game g;
    g.jump(13);
    auto s = g.step<game::GameStep15>();
    ASSERT_TRUE(s);
    auto& stage = g.stage();
    stage.pointerUp(-300, -300);
    rt::Point cross = originOf(s->m_cross);
    carry(g, s->m_tool, cross);
    for (int i = 0; i < 20; ++i) stage.pointerDown(cross.x, cross.y);
    // Two ticks from frame 1 give frame 3. A handler added per press would have advanced the clip
    // many times in each tick.
    g.ticks(2);
    // one tick handler, however many presses: one frame a tick
    EXPECT_EQ(s->m_toolMovie->currentFrame(), 3);
    for (int i = 0; i < 5; ++i) stage.pointerUp(cross.x, cross.y);
    stage.pointerMove(-5000, -5000);
    g.ticks(2);
    EXPECT_EQ(s->m_toolMovie->currentFrame(), 3);
    EXPECT_FALSE(s->treating());

    g.jump(18);
    auto d = g.step<game::GameStep17>();
    ASSERT_TRUE(d);
    rt::Point bowl = originOf(d->m_bowl);
    carry(g, d->m_hands, bowl);
    // Read after the drop, so HIT_GAIN is already included and only later gains count in the
    // comparison.
    int v = bar(g)->value();
    // No tick passes during the ten taps, so the single tick after them accounts for the whole
    // expected gain.
    for (int i = 0; i < 10; ++i) {
        stage.pointerDown(bowl.x, bowl.y);
        stage.pointerUp(bowl.x, bowl.y);
    }
    g.ticks(1);
    EXPECT_EQ(bar(g)->value(), v + 1);  // no second drop: still one unit a tick
}

}  // namespace
