#pragma once
#include "runtime/display/DisplayObject.h"
#include "services/bus/IDispose.h"

namespace game {

// Elastic grow of a button while the pointer is over it (1.1 times its scale when registered)
// and back when it leaves. Make it with rt::make; the button's listeners hold it until dispose().
class ElasticBtnHelps : public rt::Object, public IDispose {
  public:
    void setData(const rt::Ref<rt::DisplayObject>& btn);
    void dispose() override;

    double initScaleX() const { return m_initScaleX; }
    double initScaleY() const { return m_initScaleY; }

  private:
    void tweenTo(double sx, double sy);
    rt::WeakRef<rt::DisplayObject> m_btn;  // weak: the button's listeners hold this helper
    double m_initScaleX = 1, m_initScaleY = 1;
};

}  // namespace game
