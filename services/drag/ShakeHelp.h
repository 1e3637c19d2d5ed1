#pragma once
#include "runtime/display/DisplayObject.h"
#include "services/bus/IDispose.h"
#include "services/drag/ToolSwing.h"

namespace game {

// The tool swing on one clip at a time, every frame while the clip is on the stage.
// One per runtime; the swing speed carries over from one clip to the next.
class ShakeHelp : public rt::Object, public IDispose {
  public:
    static ShakeHelp& getInstance();

    // Ends the previous clip's swing and swings mc from its current x.
    void setShakeData(const rt::Ref<rt::DisplayObject>& mc);
    // Forgets the clip; it keeps the rotation it has.
    void stop();
    void dispose() override { stop(); }
    rt::Ref<rt::DisplayObject> clip() const { return m_mc; }

  private:
    void frame();
    rt::Ref<rt::DisplayObject> m_mc;
    ToolSwing m_swing{0.8, 0.4};
};

}  // namespace game
