#pragma once
// Step 2, the stable clean-up on stage frame 3. The scene `stepMC` carries twelve labels, one
// per phase: wiping eight spots, binning five pieces of rubbish, two sweeps, two tap-throughs,
// placing four items, working four with the hands and hammering four nails. The step stops the
// scene at each label and arms that phase; the scene's last frame moves the game on by itself.
#include <vector>

#include "engine/steps/GoldEffectGameStep.h"
#include "services/bus/StepRun.h"

namespace game {

class GameStep1_2 : public GoldEffectGameStep {
  public:
    static const std::vector<std::string>& labels();
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void endWork() override;
    // The scene stands on a labelled frame: stop there and arm that phase.
    void mainFrameEvent();

    // What tests read.
    int stepCount() const { return step; }
    size_t targets() const { return hitArr.size(); }
    bool mouseFlag() const { return isMouseDown; }

  protected:
    void nextHandler();

  private:
    rt::Ref<rt::MovieClip> scene(const std::string& name) const;
    rt::Ref<rt::DisplayObject> part(const std::string& name) const;
    // A press on o, or a roll-over while the pointer is held (and, when asked, no drag runs).
    void touch(const rt::Ref<rt::DisplayObject>& o, const std::string& key, bool notWhileDragging,
               std::function<void(const rt::Ref<rt::DisplayObject>&)> fn);
    void untouch(const rt::Ref<rt::DisplayObject>& o, const std::string& key);
    void drag(const rt::Ref<rt::DisplayObject>& o);
    void stopDrag();
    void barShow(int total);
    void barAdd(int n);
    void barReset();
    void watchRelease(std::function<void()> fn);
    void endRelease();

    void armWipe();
    void wipeMove();
    void armBin();
    void pickRubbish(const rt::Ref<rt::DisplayObject>& item);
    void dropRubbish();
    void binSwallowed();
    void armSweepStart();
    void armSweep();
    void sweepMove();
    void armTapThrough(const std::string& trigger);
    void armPlace();
    void pickPlace(const rt::Ref<rt::DisplayObject>& item);
    void dropPlace();
    void armWork();
    void pickWork();
    void dropWork();
    void armNails();
    void startNails();
    void nail(const rt::Ref<rt::DisplayObject>& item);
    void nailDone();
    void armEnd();

    rt::Ref<rt::MovieClip> m_stepMC;
    rt::Ref<rt::MovieClip> rubbishMC;
    rt::Ref<rt::MovieClip> m_binAnim;  // the bin's swallowing clip whose last frame we script
    std::vector<rt::Ref<rt::MovieClip>> hitArr;
    int step = 0;
    rt::Ref<rt::DisplayObject> currDragItem;
    rt::Ref<rt::DisplayObject> m_dragged;
    bool isMouseDown = false;
    double m_handsX = 0, m_handsY = 0;
};

}  // namespace game
