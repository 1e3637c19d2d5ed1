/*
 * Sends effect requests over the game's event bus and checks what EffectManager puts into its
 * container, how it blocks input and when it calls back. A playing effect sits at the bottom with
 * a blocker on top; both leave when the clip reaches its last frame, and then the callback has
 * run. Container and blocker are static state of the manager, so the fixture calls init before
 * each test.
 */
#include <gtest/gtest.h>

#include "BusSupport.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/effects/EffectManager.h"
#include "services/effects/EffectParamVo.h"
#include "services/effects/EffectType.h"
#include "services/effects/TextUpUtis.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

class EffectTest : public ServicesTest {
  protected:
    rt::Ref<rt::Sprite> main = box("main", 0, 0, 10, 10);
    int called = 0;
    EffectTest() { EffectManager::init(main); }

    // A goldType of -1 means no particular frame is wanted, and an empty musicName leaves the
    // request without a sound. The callback counts, so a second call would show up too.
    void send(const std::string& name, int goldType = -1, const std::string& music = {}) {
        auto vo = rt::make<EffectParamVo>();
        vo->effectName = name;
        vo->goldType = goldType;
        vo->musicName = music;
        vo->callback = [this] { ++called; };
        API::eventListener().send(GameType::EFFECT, vo);
    }
    rt::Ref<rt::MovieClip> effect() const {
        // Index 0 is the effect because the blocker is added above it.
        return main->numChildren() > 0 ? std::dynamic_pointer_cast<rt::MovieClip>(main->getChildAt(0))
                                       : nullptr;
    }
    // The blocker outlives an effect, so its parent tells whether input is blocked, not its
    // existence.
    bool blocked() const { return EffectManager::blocker()->parent() == main.get(); }
};

TEST_F(EffectTest, AnEffectPlaysOnceInTheMiddleBehindNoInputThenCallsBack) {
    send(EffectType::UNLOCK, -1, "pop");
    auto fx = effect();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->className(), "UnLock");
    EXPECT_EQ(fx->x(), 640);
    EXPECT_EQ(fx->y(), 384);
    EXPECT_TRUE(blocked());
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), EffectManager::blocker());
    EXPECT_TRUE(traced("@sound play pop 1"));
    // The blocker takes the pointer wherever it lies, over the effect too.
    EXPECT_EQ(stage.pointerTarget(5, 5), EffectManager::blocker());
    EXPECT_EQ(stage.pointerTarget(1200, 700), EffectManager::blocker());
    // A clip starts on frame 1, so totalFrames - 2 ticks reach the last frame but one: with 10
    // frames, 8 ticks lead to frame 9. The callback must not have run yet.
    ticks(fx->totalFrames() - 2);
    EXPECT_EQ(called, 0);
    ticks(1);  // the last frame
    EXPECT_EQ(called, 1);
    EXPECT_EQ(main->numChildren(), 0);
    ticks(30);
    EXPECT_EQ(called, 1);
}

TEST_F(EffectTest, AGoldTypeShowsThatFrameAndPlaysItsInnerClip) {
    send(EffectType::ADD_GOLD, 2);
    auto fx = effect();
    ASSERT_TRUE(fx);
    // The outer clip is held on the frame that goldType names, so its own end never comes. The
    // inner clip called mc is what plays, and its last frame finishes the effect.
    EXPECT_EQ(fx->currentFrame(), 2);
    EXPECT_FALSE(fx->isPlaying());
    auto burst = rt::child<rt::MovieClip>(fx.get(), "mc");
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(blocked());
    ticks(burst->totalFrames() - 1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(main->numChildren(), 0);
}

TEST_F(EffectTest, MalformedRequestsPlayNothing) {
    // One symbol is a clip without an inner mc, the other is no clip at all, so they fail at
    // different steps.
    load(R"({"symbols": {"BareEffect": {"kind": "clip", "totalFrames": 3},
                         "FlatEffect": {"kind": "sprite"}}})");
    send("NoSuchEffect");
    API::eventListener().send(GameType::EFFECT, 5);  // not a request record
    API::eventListener().send(GameType::EFFECT);
    send("FlatEffect");
    EXPECT_EQ(main->numChildren(), 0);
    // No clip inside to play: the effect stays, without blocker, sound or callback.
    send("BareEffect", 2, "pop");
    EXPECT_TRUE(traced("还是没有找到"));
    ASSERT_TRUE(effect());
    EXPECT_EQ(effect()->currentFrame(), 2);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(traced("@sound play pop"));
    // Ten ticks outlast the clip's 3 frames, so the callback is not just late.
    ticks(10);
    EXPECT_EQ(called, 0);
}

TEST_F(EffectTest, AMissingSoundOnlySkipsTheSound) {
    send(EffectType::UNLOCK, -1, "noSuchSound");
    ASSERT_TRUE(effect());
    EXPECT_FALSE(traced("soundError"));
    ticks(16);
    EXPECT_EQ(called, 1);
}

TEST_F(EffectTest, AfterABusResetNothingPlaysUntilTheNextInit) {
    // The reset drops the manager's listener from the bus. Requests then go unheard until init
    // registers it again.
    API::eventListener().refersh();
    send(EffectType::UNLOCK);
    EXPECT_EQ(main->numChildren(), 0);
    auto next = box("next", 0, 0, 10, 10);
    EffectManager::init(next);
    send(EffectType::UNLOCK);
    EXPECT_EQ(next->numChildren(), 2);  // the effect and the new blocker
    EXPECT_EQ(EffectManager::container(), next);
}

TEST_F(EffectTest, TextPopUpsOnlyKeepTheirContainer) {
    TextUpUtis::initContainer(main);
    // Adding a text puts no child into the container.
    TextUpUtis::addText(10);
    EXPECT_EQ(TextUpUtis::container(), main);
    EXPECT_EQ(main->numChildren(), 0);
}

}  // namespace
