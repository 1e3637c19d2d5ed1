/*
 * Plays a one-shot clip for each EFFECT event on the bus, centred on the stage inside the
 * container given to init(). The handler creates the clip by name, may pick a clip nested in one
 * of its frames, and plays it from frame 1. A script on the last frame removes what was added and
 * then runs the event's callback. Container and blocker are kept per runtime and shared by the
 * effects played.
 */
#include "services/effects/EffectManager.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/effects/EffectParamVo.h"
#include "services/sound/MusicController.h"

namespace game {

namespace {
struct EffectState {
    rt::Ref<rt::DisplayObjectContainer> container;
    rt::Ref<rt::Sprite> blocker;
};
EffectState& state() {
    return rt::Runtime::current().state<EffectState>();
}

// Prefers the child named "mc" and otherwise takes the first child; the answer is null when there
// are no children or that first child is not a clip.
rt::Ref<rt::MovieClip> playableChild(const rt::MovieClip& effect) {
    if (auto mc = rt::child<rt::MovieClip>(&effect, "mc")) return mc;
    if (effect.numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<rt::MovieClip>(effect.getChildAt(0));
}
}  // namespace

rt::Ref<rt::DisplayObjectContainer> EffectManager::container() {
    return state().container;
}
rt::Ref<rt::Sprite> EffectManager::blocker() {
    return state().blocker;
}

void EffectManager::init(const rt::Ref<rt::DisplayObjectContainer>& container) {
    auto& st = state();
    st.container = container;
    API::eventListener().add(GameType::EFFECT, [](BusEvent& e) { playEffectHandler(e); });
    auto& stage = rt::Runtime::current().stage();
    st.blocker = rt::make<rt::Sprite>();
    auto& g = st.blocker->graphics();
    // The fill has zero alpha: the sprite shows nothing but still has a shape as large as the
    // stage.
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
    g.endFill();
}

void EffectManager::playEffectHandler(BusEvent& e) {
    auto vo = e.data.as<EffectParamVo>();
    if (!vo) return;
    auto& rtm = rt::Runtime::current();
    auto& st = state();
    if (!st.container || !rtm.library().has(vo->effectName)) return;
    rt::Ref<rt::MovieClip> effect;
    rt::absorb(
        [&] { effect = std::dynamic_pointer_cast<rt::MovieClip>(rtm.library().create(vo->effectName)); });
    if (!effect) return;  // not a clip: nothing to play
    st.container->addChild(effect);
    // Rounding down keeps the clip's origin on a whole pixel: a stage height of 375 gives 187.
    effect->setX(std::floor(rtm.stage().stageWidth() / 2));
    effect->setY(std::floor(rtm.stage().stageHeight() / 2));

    rt::Ref<rt::MovieClip> playing = effect;
    // With -1 the effect clip itself plays. Another value is a frame to stop the effect on, and
    // the clip found in that frame plays instead.
    if (vo->goldType != -1) {
        if (!rt::absorb([&] { effect->gotoAndStop(vo->goldType); })) return;
        playing = playableChild(*effect);
        if (!playing) {
            rt::trace("还是没有找到");
            return;
        }
    }

    rt::Ref<rt::Sprite> blocker = st.blocker;
    rt::MovieClip* raw = playing.get();
    // Taken from the clip that plays, since a nested clip has its own length.
    int last = playing->totalFrames();
    // Weak: the end step lives in the playing clip, inside the effect clip.
    rt::WeakRef<rt::MovieClip> weakEffect = effect;
    // Copies of the end step share this flag, so cleanup and callback run at most once per effect.
    auto done = std::make_shared<bool>(false);
    auto end = [raw, last, blocker, weakEffect, callback = vo->callback, done] {
        if (*done) return;
        *done = true;
        raw->stop();
        raw->addFrameScript(last, nullptr);
        if (blocker && blocker->parent()) blocker->parent()->removeChild(blocker.get());
        if (auto fx = weakEffect.lock(); fx && fx->parent()) fx->parent()->removeChild(fx.get());
        // Runs after the cleanup: a callback that starts another effect adds the shared blocker
        // again, and removing it afterwards would uncover that new effect.
        if (callback) callback();
    };
    playing->gotoAndPlay(1);
    if (last > 1) playing->addFrameScript(last, end);
    // Added after the effect, so it lies above it.
    if (blocker) st.container->addChild(blocker);
    if (!vo->musicName.empty() && rt::Sound::fromLibrary(vo->musicName))
        MusicController::getInstance().playSound(vo->musicName, 1);
    // Comes after the blocker is added, so that the end step also takes the blocker out again.
    if (last <= 1) end();  // a one-frame clip has played out at once
}

}  // namespace game
