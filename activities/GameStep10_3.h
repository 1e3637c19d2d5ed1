#pragma once
// The shoe and its nails (hoof frame 3): the shoe dragged onto the hoof, then the hammer
// drives the nails in, one unit each.
#include <functional>
#include <string>
#include <vector>

#include "activities/HoofChildStep.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStep10_3 : public HoofChildStep {
  public:
    static constexpr double REACH = 45;               // how near the target a shoe is placed
    static constexpr double FIT_X = -6, FIT_Y = 201;  // the fitted shoe, in hoof coordinates
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

    rt::Ref<rt::MovieClip> m_main;
    rt::Ref<rt::MovieClip> m_horseShoe;
    rt::Ref<rt::DisplayObject> m_bowl;
    rt::Ref<rt::MovieClip> m_hammer;
    double m_initX = 0, m_initY = 0;
    rt::Point m_bowlGp;
    std::vector<std::string> m_horseTackList;
    int m_tolLen = 0;
    bool dragging() const { return m_dragging; }
    bool placed() const { return m_placed; }

  private:
    void press();
    void release();
    void startHammer();
    void hit(const rt::Ref<rt::MovieClip>& nail);
    bool m_dragging = false;
    bool m_placed = false;
};

}  // namespace game
