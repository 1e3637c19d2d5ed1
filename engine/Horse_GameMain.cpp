/*
 * Drives the game through its list of steps. Construction resets the state and sets a short delay;
 * once the clip is on the stage, start subscribes to the bus, builds the stage clip and begins the
 * first step. From then on bus events lead to __nextGame, which ends the running step, moves the
 * stage clip to the matching frame and plays a new step. Counts of step starts and of MID_LOADING
 * events decide when an advert or the rating dialog appears.
 */
#include "engine/Horse_GameMain.h"

#include "consent/PrivacyPolicy.h"
#include "engine/stage/McMainhourse.h"
#include "engine/steps/SOData.h"
#include "runtime/core/Error.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/drag/CursorManager.h"
#include "services/drag/FadeScreenHelp.h"
#include "services/effects/EffectManager.h"
#include "services/effects/TextUpUtis.h"
#include "services/slider/Slider.h"
#include "services/slider/SliderEvent.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "shell/Main.h"

namespace game {

namespace {
// Held by the runtime, not by the controller, so the count outlives a single controller;
// reset_funccc, which the constructor also calls, sets it back to 0.
struct ControllerStatics {
    int countNext = 0;
};
}  // namespace

int& Horse_GameMain::countNext() {
    return rt::Runtime::current().state<ControllerStatics>().countNext;
}

Horse_GameMain::Horse_GameMain() {
    reset_funccc();
    API::eventListener().refersh();
    defineMember("reset_funccc", [this](const std::vector<rt::Value>&) {
        reset_funccc();
        return rt::Value();
    });
    // The handle is kept so that reset_funccc can cancel a start that has not happened yet.
    m_startDelay = rt::Runtime::current().clock().setTimeout([this] { startWhenOnStage(); }, 10, this);
}

bool Horse_GameMain::getProperty(const std::string& prop, rt::Value& out) const {
    // countNext lives in the runtime's state and not on the clip, so a lookup by name is answered
    // here; other names go to MovieClip.
    if (prop != "countNext") return rt::MovieClip::getProperty(prop, out);
    out = rt::Value(countNext());
    return true;
}

Main* Horse_GameMain::mainRoot() const {
    return dynamic_cast<Main*>(root());
}

void Horse_GameMain::startWhenOnStage() {
    // The timer has fired, so its handle is dropped; otherwise a later reset would clear a timer
    // that is gone.
    m_startDelay = 0;
    if (onStage()) {
        start();
        return;
    }
    addEventListener(rt::Event::ADDED_TO_STAGE, rt::ListenerId::keyed("start", this), [this](rt::Event& e) {
        if (e.target() != this) return;
        removeEventListener(rt::Event::ADDED_TO_STAGE, rt::ListenerId::keyed("start", this));
        start();
    });
}

void Horse_GameMain::start() {
    // Start runs at most once for each controller: reset_funccc leaves this flag set.
    if (m_started) return;
    m_started = true;
    if (auto* s = stage()) {
        s->align = rt::StageAlign::TOP_LEFT;
        s->quality = rt::StageQuality::MEDIUM;
        s->scaleMode = rt::StageScaleMode::EXACT_FIT;
        s->displayState = rt::StageDisplayState::FULL_SCREEN_INTERACTIVE;
    }
    // Each handler ends on its own failure: a bad event never reaches the step that sent it.
    auto& bus = API::eventListener();
    auto guarded = [this](void (Horse_GameMain::*fn)(BusEvent&)) {
        // The bus gets weak references, so a subscription does not keep the controller alive, and
        // an event that comes after its end does nothing.
        rt::WeakRef<Horse_GameMain> weak = self<Horse_GameMain>();
        return [weak, fn](BusEvent& e) {
            if (auto c = weak.lock()) rt::absorb([&] { ((*c).*fn)(e); });
        };
    };
    rt::WeakRef<Horse_GameMain> weak = self<Horse_GameMain>();
    // Registered apart from the others because __nextGame takes a pointer, where null means a
    // plain advance by one.
    bus.add(GameType::NEXT_GAME, [weak](BusEvent& e) {
        if (auto c = weak.lock()) rt::absorb([&] { c->__nextGame(&e); });
    });
    bus.add(GameType::MORE_GAME, guarded(&Horse_GameMain::__moreGame));
    bus.add(GameType::SKIP, guarded(&Horse_GameMain::__skipGame));
    bus.add(GameType::MID_LOADING, guarded(&Horse_GameMain::__showMid));
    bus.add(GameType::RATE_US, guarded(&Horse_GameMain::__rateUs));

    auto me = self<rt::DisplayObjectContainer>();
    EffectManager::init(me);
    SOData();
    TextUpUtis::initContainer(me);
    // A copy of the hooks' list: classes put in after this moment are not seen, and the reset
    // empties only the copy.
    m_clzList = engineHooks().steps;
    FadeScreenHelp::setStage(me);

    auto stageClip = std::dynamic_pointer_cast<McMainhourse>(
        rt::Runtime::current().library().create(McMainhourse::SYMBOL, "m_main"));
    // The library may give nothing, or a clip of another class, which the cast turns into null;
    // the controller then goes on with a bare stage clip.
    if (!stageClip) stageClip = rt::make<McMainhourse>();
    stageClip->setX(STAGE_X);
    stageClip->setY(STAGE_Y);
    stageClip->setVisible(true);
    addChild(stageClip);
    m_main = stageClip;

    // Minus one, so that the plain advance lands on step 0. A failure of that step is absorbed,
    // and the slider and the pet sound below are still set up.
    m_currentStep = -1;
    rt::absorb([this] { __nextGame(nullptr); });

    if (auto slider = rt::child<Slider>(this, "slider")) {
        // The slider owns this listener, so the listener holds it weakly to avoid a cycle.
        rt::WeakRef<Slider> ws = slider;
        slider->addEventListener(SliderEvent::CHANGE, rt::ListenerId::keyed("volume", this),
                                 [ws](rt::Event&) {
                                     if (auto s = ws.lock())
                                         MusicController::getInstance().setBgSoundVolume(s->value());
                                 });
        slider->setMaximum(1);
        slider->setMinimum(0);
        slider->setSnapInterval(0.05);
        slider->setValue(0.5);
        CursorManager::getInstance().addStatic(slider);
    }
    if (auto music = rt::child(this, "btnMusic")) CursorManager::getInstance().addStatic(music);

    if (m_id != 0) rt::clearInterval(unsigned(m_id.get()));
    // In milliseconds, and drawn once: a draw of 0.4 gives (30 + 10) * 1000 = 40000, and the sound
    // then repeats at that same interval.
    m_petSoundPeriod = (30 + rt::Runtime::current().randomNumber() * 25) * 1000;
    m_id = int(rt::Runtime::current().clock().setInterval([this] { petSound(); }, m_petSoundPeriod, this));
}

void Horse_GameMain::petSound() {
    Main* r = mainRoot();
    if (r && r->leaveui.get() && r->leaveui->backgroundMode) return;
    MusicController::getInstance().playSound(MusicNameDefined::PET_SOUND, 1);
}

void Horse_GameMain::__nextGame(BusEvent* event) {
    // The member is emptied before dispose, so a call that comes back in here during dispose finds
    // no running step and does not dispose it twice.
    if (auto running = m_gameStep) {
        m_gameStep = nullptr;
        running->dispose();
    }
    int index = m_currentStep;
    std::string how = event ? event->dataType : "";
    // From step 5, "add" with 2 leads to 7, "remove" with 2 to 3, and "stay" with 5 plays step 5
    // anew; any other type, or no event, leads to 6.
    if (how == "add")
        index += event->data.toInt();
    else if (how == "remove")
        index -= event->data.toInt();
    else if (how == "stay")
        index = event->data.toInt();
    else
        index += 1;
    m_currentStep = index;

    auto stageClip = m_main.get();
    // Frames below 1 do not exist: the stage stays where it is and the error below follows.
    if (stageClip && index >= 0) stageClip->gotoAndStop(index + 1);
    // A listed step whose class was not put in has an empty maker and ends here too. The old step
    // is already disposed by then, and countNext is not raised.
    if (index < 0 || index >= int(m_clzList.size()) || !m_clzList[size_t(index)].make)
        throw rt::Error(NO_CLASS + std::to_string(index));
    m_gameStep = m_clzList[size_t(index)].make();
    m_gameStep->play(stageClip);
    ++countNext();

    Main* r = mainRoot();
    auto* ads = r ? r->adMob.get().get() : nullptr;
    bool supported = ads && ads->isSupported();
    // The dialog can come only at the 8th step start since the reset. The counter must not be a
    // multiple of 8: after 3 MID_LOADING events it may come, after 0 or 8 it does not.
    if (supported && countNext() == 8 && admobCounter % 8 != 0 && r->rateBox.get() &&
        !r->rateBox->isRatingControllerLimitReached()) {
        rt::Value bootup = PrivacyPolicy::INS().getGlobalValue("int_bootup");
        if (!bootup.isNullish() && bootup.toNumber() > 1) r->rateBox->showRatingDialog();
    }
    if (countNext() == 4 && supported) showInterstitial();
}

void Horse_GameMain::showInterstitial() {
    Main* r = mainRoot();
    if (!r || !r->adMob.get()) return;
    // One request at a time: the 8th MID_LOADING may fall on the 4th step start.
    if (m_adWaiting) return;
    // Set before the request, so an answer given during the call can clear it again.
    m_adWaiting = true;
    auto ads = r->adMob.get();
    ads->destroyAd();
    r->activateSound(false);
    // The outcome is not looked at: whatever it is, the answer turns the sound back on and allows
    // the next request.
    m_advert.interstitial(ads, [this](const AdvertOutcome&) { adMobclosedFnLoading(); });
}

void Horse_GameMain::adMobclosedFnLoading() {
    m_adWaiting = false;
    if (Main* r = mainRoot()) r->activateSound(true);
}

void Horse_GameMain::__showMid(BusEvent& event) {
    // Counted even without advert support; the 8th, 16th and 24th event can ask for an advert.
    admobCounter = admobCounter + 1;
    Main* r = mainRoot();
    if (admobCounter % 8 == 0 && r && r->adMob.get() && r->adMob->isSupported()) showInterstitial();
    // The event carried along is sent on at once, without waiting for the advert's answer.
    if (!event.copyEvent.empty()) API::eventListener().send(event.copyEvent, event.data, event.dataType);
}

void Horse_GameMain::__skipGame(BusEvent& event) {
    int goal = event.data.toInt();
    // A skip to the current step does nothing, so it does not restart it.
    if (goal == m_currentStep) return;
    // One below the goal, because the null event advances by one: for goal 5 this is 4, and step 5
    // starts.
    m_currentStep = goal - 1;
    __nextGame(nullptr);
}

void Horse_GameMain::__moreGame(BusEvent&) {
    if (Main* r = mainRoot()) r->btnLinkHandler();
}

void Horse_GameMain::__rateUs(BusEvent&) {
    Main* r = mainRoot();
    // A direct request: unlike the dialog in __nextGame, it looks at neither the counters nor the
    // rating limit.
    if (r && r->rateBox.get()) r->rateBox->showRatingDialog();
}

void Horse_GameMain::reset_funccc() {
    if (auto running = m_gameStep) {
        m_gameStep = nullptr;
        running->dispose();
    }
    m_currentStep = 0;
    if (m_id != 0) rt::Runtime::current().clock().clear(unsigned(m_id.get()));
    m_id = 0;
    // A start still waiting for its delay never comes once the game is left.
    if (m_startDelay) rt::Runtime::current().clock().clear(m_startDelay);
    m_startDelay = 0;
    // With the list empty, a later call of __nextGame finds no class and ends in its error, so no
    // step can start after the reset.
    m_clzList.clear();
    admobCounter = 0;
    countNext() = 0;
}

}  // namespace game
