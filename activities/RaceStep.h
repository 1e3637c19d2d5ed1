#pragma once
// The horse race (GameStepRate, frame 21): the chosen horse gallops beside two rivals while the
// track scrolls; Run gives it a short boost, Jump a jump. Touching one of its obstacles outside
// a jump loses (Play Again restarts at once); once the track has scrolled past its end the race
// is won. The race dialog starts it and leads on to the dress step or the more-games panel.
// Everything armed here, the dialog's callbacks included, stops acting at dispose().
#include <memory>
#include <string>
#include <vector>

#include "engine/commonLink/DialogWin.h"
#include "engine/race/PetItem.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStepRate : public GoldEffectGameStep {
  public:
    static constexpr double TRACK_SPEED = 8, HILL_SPEED = 9, GRASS_SPEED = 8, FENCE_SPEED = 8;
    static constexpr double HILL_WRAP = -3335, GRASS_WRAP = -2826, FENCE_WRAP = -2626;
    static constexpr double FINISH_X = -4197;  // the track's x the finish lies beyond
    static constexpr int BOOST = 3;
    static constexpr double JUMP_OFFSET = 80, FINISH_STEP = 80;
    static constexpr int COAT_DRAWS = 64;  // draws before a rival's coat is picked outright

    enum class State { Off, Waiting, Racing, Lost, Won };

    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;

    // A rival's coat: a random horse of 1..frames other than the chosen one where there is
    // another to show; never loops for ever (one coat only: that coat).
    static int rivalCoat(int frames, int petNo);

    // The race's own handlers, public for tests that drive them directly.
    void go();
    void onBtnRun();
    void onBtnjump();
    void onEnterFrame();
    void nextHandler(rt::Event& e);
    void reset(rt::Event& e);

    State state() const { return m_state; }
    bool armed() const { return m_run.active(); }
    size_t listenerCount() const { return m_run.listenerCount(); }

    rt::Ref<rt::MovieClip> stepMC;
    rt::Ref<PetItem> pet;
    std::vector<rt::Ref<PetItem>> petArr;  // the rivals, pet1 then pet2
    rt::Ref<rt::MovieClip> bgMC, hillMc, grassMc, libaMc;
    rt::Ref<DialogWin> dialogMC;
    rt::Ref<rt::DisplayObject> btnRun, btnJump;
    std::vector<rt::Ref<rt::DisplayObject>> jumpFlagArray;
    int currPassIndex = 0;

  private:
    struct Layer {
        rt::Ref<rt::MovieClip> clip;
        double speed, wrap;
    };
    void scroll();
    void lose();
    void finish();
    void restart();
    // A dialog callback that reaches this step only while it runs.
    DialogWin::Callback guarded(void (GameStepRate::*handler)(rt::Event&));

    std::shared_ptr<int> m_alive;
    State m_state = State::Off;
    double m_bgX = 0, m_bgY = 0;
    std::vector<Layer> m_layers;
    std::vector<double> m_layerX;
};

}  // namespace game
