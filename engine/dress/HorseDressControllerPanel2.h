#pragma once
// The framework's dress item panel, placed on the stage clip as dressItem: a category page
// (frame 1, buttons p1 to p3) and an item page per category (frame = category + 1) whose stepMC
// pages through items named part + "_" + index ("p1_26"). A click on an item, or an item
// dragged onto the horse, sends ParamEvent::PARAM_EVENT with the index and the part name. Every
// listener it adds goes through its EventMap, so one dispose() removes them all. Nothing in this
// game sets it up; a dress-up step would call setPet.
#include <string>
#include <vector>

#include "runtime/timeline/MovieClip.h"
#include "services/drag/DressItemHelp.h"
#include "services/drag/ElasticBtnHelps.h"
#include "services/events/EventMap.h"

namespace game {

class HorseDressControllerPanel2 : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "HorseDressControllerPanel2";
    HorseDressControllerPanel2();
    ~HorseDressControllerPanel2() override;

    // The item drags take their container and horse from the panel's parent, not from these.
    void setPet(const rt::Ref<rt::DisplayObjectContainer>& container, const rt::Ref<rt::DisplayObject>& pet);
    // Flips the panel (elastic out and in, 0.5 s each) to frame index; nothing when it shows it.
    void playStep(int index);
    void refreshPanel();
    void dispose();

    size_t listenerCount() const { return m_eventMap.size(); }
    rt::Ref<DressItemHelp> runningDrag() const { return m_drag; }

  private:
    void setCategoryPage();
    void setItemPage(int index);
    void openCategory(int category);
    void changePage(bool up);
    void close();
    void select(const std::string& part, int index);
    void startDrag(const rt::Ref<rt::MovieClip>& item, const std::string& part, int index);
    void endDrag();
    rt::Ref<rt::MovieClip> stepMC() const;

    EventMap m_eventMap;
    std::vector<rt::Ref<ElasticBtnHelps>> m_hover;
    rt::Ref<DressItemHelp> m_drag;
};

}  // namespace game
