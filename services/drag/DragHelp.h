#pragma once
#include <functional>
#include <string>

#include "runtime/display/Sprite.h"
#include "services/bus/IDispose.h"

namespace game {

// Drags a tool onto a target: a press on the tool (or rolling onto it with the button down)
// picks it up, the release puts it back and reports whether it was let go over the target's
// shape. Make it with rt::make; its listeners hold it until dispose().
class DragHelp : public rt::EventDispatcher, public IDispose {
  public:
    using EndFun = std::function<void(bool hit, const std::string& toolName)>;

    void setData(const rt::Ref<rt::Sprite>& handsMC, const rt::Ref<rt::DisplayObject>& bowlMC, EndFun endFun);
    // Whether a hit disposes this helper (the default).
    void hitWithEnd(bool isHitEnd) { m_hitWithEnd = isHitEnd; }
    void dispose() override;

    bool dragging() const { return m_dragging; }

  private:
    void pickUp();
    void release(double stageX, double stageY);
    rt::Ref<rt::DisplayObject> shadow() const;

    // Weak: the tool's listeners hold this helper.
    rt::WeakRef<rt::Sprite> m_handsMC;
    rt::Ref<rt::DisplayObject> m_bowlMC;
    EndFun m_endFun;
    double m_initX = 0, m_initY = 0;
    bool m_hitWithEnd = true;
    bool m_dragging = false;
    bool m_stageListening = false;
};

}  // namespace game
