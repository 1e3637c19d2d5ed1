#pragma once
// The towel (GameStep6, frame 8), blow-drying (GameStep7, frame 9) and brushing (GameStep8,
// frame 10) steps. Each puts its tool on the pointer in play(); dispose() takes off every
// listener it armed, and a second dispose() changes nothing.
#include <vector>

#include "engine/pet/Drip.h"
#include "engine/pet/Fur.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/steps/GoldEffectGameStep.h"

namespace game {

// The point lies on the horse's own shape, the falling hairs on it left out.
bool overHorse(rt::MovieClip& horse, const rt::Point& stagePoint);

// Shared by the grooming steps: the tool on the pointer, and leaving it.
class ToolStep : public GoldEffectGameStep {
  public:
    bool done() const { return m_done; }
    bool armed() const { return m_armed; }

  protected:
    // The tool follows the pointer with its origin on it, takes no pointer input, the system
    // pointer is hidden; false when the frame lacks the tool or the step is armed already.
    bool arm(const rt::Ref<rt::MovieClip>& tool);
    void dropTool();  // another step's drag is left alone
    bool disarm();    // true on the first call after arm()
    rt::Ref<rt::MovieClip> m_tool;
    bool m_done = false;
    bool m_armed = false;
};

class GameStep6 : public ToolStep {
  public:
    static constexpr int WASH_TIME = 2;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<Towel> m_towel;
    std::vector<rt::Ref<Waterstain>> m_waterList;
    std::vector<rt::Ref<Drip>> m_dripList;

  private:
    void tick();
};

class GameStep7 : public ToolStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<Dryer> m_dry;
    int m_flyIndex = 0;
    std::vector<rt::Ref<Fur>> m_furList;

  private:
    void down();
    void up();
    void tick();
    rt::Ref<rt::EventDispatcher> m_stage;
};

class GameStep8 : public ToolStep {
  public:
    static constexpr int hairMax = 200;
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    int m_hairIndex = 0;
    rt::Ref<Brush> m_brush;

  private:
    void tick();
    void stroke();
};

}  // namespace game
