#pragma once
// The petting step (NewGameStep18, frame 20): the hand strokes the horse over three hidden
// love circles until the heart bar is full; a heart plays at the hand and Next shows a second
// later. Everything it armed, the delay included, ends with dispose().
#include <string>
#include <vector>

#include "engine/pet/PetLoveCircle.h"
#include "engine/steps/GoldEffectGameStep.h"

namespace game {

// The heart that plays at the hand when the bar is full: its first 65 frames once, then gone.
class Heart : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Heart";
    static constexpr int LAST_FRAME = 65;
    Heart();
};

class NewGameStep18 : public GoldEffectGameStep {
  public:
    static constexpr int total = 100;
    static constexpr double circleRadius = 1000;
    static constexpr int GAIN = 3;
    static constexpr double MOVE = 5;
    static constexpr int CIRCLES = 3;
    static constexpr double NEXT_DELAY_MS = 1000;

    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_hands;
    std::vector<rt::Ref<PetLoveCircle>> m_circleList;
    bool armed() const { return m_armed; }
    bool nextPending() const { return m_delay != 0; }

  protected:
    std::string progressBarName() const override { return "heartProgressBar"; }

  private:
    void getCircle();
    void tick();
    void filled();
    double m_oldX = 0, m_oldY = 0;
    bool m_armed = false;
    unsigned m_delay = 0;
};

}  // namespace game
