#pragma once
// The step controller of the horse game: the root's frame 11 makes one per visit and keeps
// it as `mn3`. It owns the stage clip (`m_main`, at (613.8, 367.7)), holds the list of the 23
// step classes and moves from step to step on the game bus: NEXT_GAME (step change and
// index moves "add", "remove", "stay"), MID_LOADING (counted, maybe an interstitial, then
// passed on), SKIP (jump), MORE_GAME and RATE_US. Around the changes it shows an interstitial
// at the 4th step start and every 8th MID_LOADING (one request at a time), offers the rating
// at the 8th start and plays the horse sound at an interval drawn once per visit. The root
// calls reset_funccc() when the player leaves.
//   root.mn3 = rt::make<game::Horse_GameMain>();  root.addChild(root.mn3);
#include <string>
#include <vector>

#include "device/AdvertRequest.h"
#include "engine/EngineHooks.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/BusEvent.h"
#include "services/store/ShareObjectManager.h"
#include "services/utils/Member.h"

namespace game {

class Main;
class McMainhourse;

class Horse_GameMain : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Horse_GameMain";
    // The step game's store: one name for the controller and the store.
    static inline const std::string& gameTitle = ShareObjectManager::GAME_NAME;
    static constexpr double STAGE_X = 613.8, STAGE_Y = 367.7;
    static inline const std::string NO_CLASS = "还没有定义类对象:";  // kept as the game has it

    Horse_GameMain();

    // Step starts since the last reset, shared by every controller of the runtime.
    static int& countNext();

    Member<int> m_currentStep{this, "m_currentStep", 0};
    Member<rt::Ref<McMainhourse>> m_main{this, "m_main"};
    Member<int> m_id{this, "m_id", 0};  // the horse-sound interval, 0 when none
    Member<int> admobCounter{this, "admobCounter", 0};
    std::vector<StepClass> m_clzList;
    rt::Ref<IGameStep> m_gameStep;

    void reset_funccc();

    // --- bus handlers
    void __nextGame(BusEvent* event);
    void __moreGame(BusEvent& event);
    void __skipGame(BusEvent& event);
    void __showMid(BusEvent& event);
    void __rateUs(BusEvent& event);

    // countNext reads by name too (scripts: `expect root.mn3 countNext 2`).
    bool getProperty(const std::string& prop, rt::Value& out) const override;

    // What tests and benchmarks read.
    bool started() const { return m_started; }
    bool waitingForAdvert() const { return m_adWaiting; }
    double petSoundPeriod() const { return m_petSoundPeriod; }

  private:
    void start();
    void startWhenOnStage();
    void showInterstitial();
    void adMobclosedFnLoading();
    void petSound();
    Main* mainRoot() const;

    unsigned m_startDelay = 0;
    bool m_started = false;
    bool m_adWaiting = false;
    AdvertRequest m_advert;
    double m_petSoundPeriod = 0;
};

}  // namespace game
