#pragma once
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/bus/IDispose.h"
#include "services/drag/ToolSwing.h"

namespace game {

// One drag of a new dress item from a panel button onto the horse. Sends ParamEvent
// (data: the item's frame, dataType: the part name) when dropped on the horse, and CHANGE
// after every drop. Its listeners are weak: whoever started it keeps it (rt::make).
class DressItemHelp : public rt::EventDispatcher, public IDispose {
  public:
    // partName defaults to "item" + partMC's frame, the item class to "Item" + partMC's frame.
    void setData(const rt::Ref<rt::DisplayObjectContainer>& container, const rt::Ref<rt::DisplayObject>& pet,
                 const rt::Ref<rt::MovieClip>& partMC, int partIndex, const std::string& partName = {},
                 const std::string& itemClzName = {});
    // Ends the drag without a drop.
    void dispose() override;

    const std::string& partName() const { return m_partName; }
    rt::Ref<rt::MovieClip> item() const { return m_item; }

  private:
    void frame();
    void release();

    rt::Ref<rt::DisplayObjectContainer> m_container;
    rt::Ref<rt::DisplayObject> m_pet;
    rt::Ref<rt::MovieClip> m_partMC;
    rt::Ref<rt::MovieClip> m_item;
    int m_partIndex = 0;
    std::string m_partName;
    ToolSwing m_swing{0.6, 0.5};
    bool m_active = false;
};

}  // namespace game
