#pragma once
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace game {

// The tool clip that stands in for the system pointer, and the buttons over which the system
// pointer comes back. The button sets never keep a button alive; a button that leaves the
// stage drops out of both. One per runtime.
class CursorManager : public rt::Object {
  public:
    static CursorManager& getInstance();

    void addStatic(const rt::Ref<rt::DisplayObject>& button);
    void addDynamic(const rt::Ref<rt::DisplayObject>& button);
    void removeStatic(const rt::Ref<rt::DisplayObject>& button);
    void removeDynamic(const rt::Ref<rt::DisplayObject>& button);
    void clearAllStatic();
    void clearAllDynamic();
    // The hands item; null also shows the system pointer. Setting a clip does not hide it.
    void addHandsItem(const rt::Ref<rt::DisplayObject>& item);
    rt::Ref<rt::DisplayObject> handsItem() const { return m_handsItem; }

    bool hasStatic(const rt::DisplayObject* button) const;
    bool hasDynamic(const rt::DisplayObject* button) const;

  private:
    struct Entry {
        rt::WeakRef<rt::DisplayObject> button;
        const rt::DisplayObject* raw;
    };
    enum Set { kStatic, kDynamic };
    std::vector<Entry>& set(Set s) { return s == kStatic ? staticDic : dynamicDic; }
    const std::vector<Entry>& set(Set s) const { return s == kStatic ? staticDic : dynamicDic; }
    void add(Set s, const rt::Ref<rt::DisplayObject>& button);
    void remove(Set s, const rt::DisplayObject* button);
    void unlisten(Set s, rt::DisplayObject& button);
    void clear(Set s);
    bool has(Set s, const rt::DisplayObject* button) const;
    void over();
    void out();

    rt::Ref<rt::DisplayObject> m_handsItem;
    std::vector<Entry> staticDic, dynamicDic;
};

}  // namespace game
