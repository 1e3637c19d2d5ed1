#pragma once
// What the care tools share: the two flags an activity sets every frame (pressed, over the
// horse), the stroke test against the last position, the stroke counter and the tool swing
// with a tool's own constants. The per-frame handler runs from construction; every tool but
// the shower disposes itself when it leaves the stage (the shower's activity disposes it).
#include <optional>
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/bus/IDispose.h"
#include "services/drag/ToolSwing.h"

namespace game {

class CareProp : public rt::MovieClip, public IDispose {
  public:
    CareProp();

    // --- what the activity tells the tool every frame (write only in the design; read for tests)
    void setIsMouseDown(bool b) { isMouseDown_ = b; }
    void setHasTest(bool b) { hasTest_ = b; }
    bool isMouseDown() const { return isMouseDown_; }
    bool hasTest() const { return hasTest_; }

    // Removes the per-frame and removal listeners; a second call changes nothing.
    void dispose() override;
    bool disposed() const { return disposed_; }

    int strokeCount() const { return count_; }
    double swingSpeed() const { return swing_ ? swing_->xs : 0; }

    bool getProperty(const std::string& prop, rt::Value& out) const override;
    bool setProperty(const std::string& prop, const rt::Value& v) override;

  protected:
    // Tools with a swing call this from their constructor; passes are the speed updates a frame.
    void useSwing(double c1, double c2, int passes);
    // Tools without a removal listener (the shower) call this from their constructor.
    void keepOnRemoval() { disposeOnRemoval_ = false; }
    // Moved more than 10 px since the last frame: (last x - x)^2 + (last y - y)^2 > 100.
    bool strokeFrame() const;
    // Plays a library sound once through the sound controller.
    static void playOnce(const std::string& sound);
    // The tool's own press handling, step 3 of the frame.
    virtual void pressFrame() = 0;
    // The towel: a swing speed below 10 stops the tool on frame 1.
    bool frameRule_ = false;
    int count_ = 0;

  private:
    void frame();
    void removed(rt::Event& e);

    bool isMouseDown_ = false, hasTest_ = false;
    double lastX_ = 0, lastY_ = 0;
    std::optional<ToolSwing> swing_;
    int passes_ = 1;
    bool disposeOnRemoval_ = true;
    bool disposed_ = false;
};

}  // namespace game
