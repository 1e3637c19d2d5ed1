#pragma once
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/bus/IDispose.h"
#include "services/drag/ToolSwing.h"

namespace game {

// One drag of a worn dress item off the horse: the part shows frame 1 while its item follows
// the pointer; let go off the horse, the part is taken off (DataVo::data() gets 1). Sends
// CHANGE after every drop. Make it with rt::make; the stage's listener holds it until the drop.
class DressIngItemHelp : public rt::EventDispatcher, public IDispose {
  public:
    void setData(const rt::Ref<rt::DisplayObjectContainer>& container, const rt::Ref<rt::DisplayObject>& pet,
                 const rt::Ref<rt::MovieClip>& partMC);
    void dispose() override;

    rt::Ref<rt::MovieClip> item() const { return m_item; }

  private:
    void frame();
    void release();

    rt::Ref<rt::DisplayObjectContainer> m_container;
    rt::Ref<rt::DisplayObject> m_pet;
    rt::Ref<rt::MovieClip> m_partMC;
    rt::Ref<rt::MovieClip> m_item;
    int m_partIndex = 1;
    std::string m_partName;
    ToolSwing m_swing{0.6, 0.5};
    bool m_active = false;
};

}  // namespace game
