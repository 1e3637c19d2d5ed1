#pragma once
// The care stage engine: the stage's `bgclip` on frames 15, 16 and 17. The player takes the
// tools one at a time from the sliding panel `panelm` and works each on its targets; after
// each tool a praise, and after the stage's last one the stage's Next shows. Everything the
// engine arms (delays, tweens, pointer watches, the drag of the tool in hand) dies with it
// when the stage moves on, so nothing of one care stage acts on the next frame.
#include <string>

#include "engine/steps/GoldEffectGameStep.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/StepRun.h"
#include "services/utils/Member.h"

namespace game {

class CareStage : public rt::MovieClip {
  public:
    static constexpr double FIRST_SLIDE_MS = 1000;
    static constexpr double SLIDE_S = 1;
    static constexpr double DREAM_MS = 100, NEXT_TOOL_MS = 4000, DREAM_SHOW_MS = 2000, HINT_MS = 2000;
    static constexpr double PANEL_OUT_X = 400, PLATE_OUT_X = -300, LENS_PARK_X = -400, HAND_LEFT = 110;
    static constexpr int LOADER_DONE = 37;

    explicit CareStage(int stage);
    ~CareStage() override;

    Member<int> nxtVar{this, "nxtVar", 1};
    Member<int> str{this, "str", 1};
    Member<rt::Ref<rt::DisplayObject>> dummy_mc{this, "dummy_mc"};
    Member<int> movecnt{this, "movecnt", 1};
    Member<int> hintboxcount{this, "hintboxcount", 0};
    Member<int> lenseHitBool1{this, "lenseHitBool1", 0}, lenseHitBool2{this, "lenseHitBool2", 0},
        lenseHitBool3{this, "lenseHitBool3", 0};

    int stageNo() const { return m_stage; }
    int firstTool() const;
    int lastTool() const;
    double praiseMs() const { return m_stage == 2 ? 2000 : 1000; }

    // Callbacks of the child clips.
    void visiblefun();
    void visiblefun1();
    void visiblefun4();

    // What tests read: the run of armed work, and whether the stage is done.
    const StepRun& work() const { return m_run; }
    bool finished() const { return m_finished; }
    bool watchingUp() const { return m_watchUp; }
    bool watchingMoves() const { return m_watchMoves; }
    bool watchingTool8Up() const { return m_watch8Up; }
    int armedTool() const { return m_armed; }

  private:
    rt::Ref<rt::MovieClip> clip(const std::string& name) const;
    rt::Ref<rt::MovieClip> panelChild(const std::string& stem, int n) const;
    rt::Ref<rt::MovieClip> ear() const;
    rt::Ref<rt::MovieClip> earSpot(const std::string& name) const;
    void showMarker(const rt::Ref<rt::MovieClip>& target, bool on);
    void raise(const rt::Ref<rt::DisplayObject>& o);
    void follow(const rt::Ref<rt::MovieClip>& o);
    void unfollow(const rt::Ref<rt::MovieClip>& o);
    void watchPointer();
    void showHint(int hint);

    void start();
    void level2();
    void tweenfun();
    void startFun();
    void armItem(int tool);
    void itemfun1(int tool);
    void setUpTool(int tool);
    void itemfuns1();
    void itemmovefuns();
    void rubAct(int tool);
    void platefun();
    void hidefun4();
    void delay();
    void comFun();
    void dreamFunc1();
    void dreamFunc2();
    void hinboxfffun();
    void hintdelay();
    void idleSwitch();
    void inUseSwitch();
    void lenseMove();
    void stopfuns();
    void maskcount();
    void stageitemfuns1();
    void emptyHand();
    void slidePanel(double x, bool armAfter);
    void end();

    int m_stage;
    StepRun m_run;
    bool m_pointerWatched = false;
    bool m_watchUp = false, m_watchMoves = false, m_watch8Up = false;
    bool m_lensFollows = false, m_lensSearching = false;
    bool m_praising = false, m_finished = false, m_hintShows = false;
    int m_armed = 0;  // the tool whose button listens, 0 for none
    double m_plateX = 0;
};

class Symbol52_4328 : public CareStage {
  public:
    Symbol52_4328() : CareStage(1) {}
};
class Symbol13copy2_3877 : public CareStage {
  public:
    Symbol13copy2_3877() : CareStage(2) {}
};
class Symbol14_4392 : public CareStage {
  public:
    Symbol14_4392() : CareStage(3) {}
};

// The steps of stage frames 15, 16 and 17: the step base alone; the frame's engine shows Next.
class GameStep19 : public GoldEffectGameStep {};
class GameStep20 : public GoldEffectGameStep {};
class GameStep21 : public GoldEffectGameStep {};

void registerCareStage(rt::ClassRegistry& classes);

}  // namespace game
