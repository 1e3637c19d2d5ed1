#pragma once
// What the two progress bars share: a placed clip whose child `mcMask` is the fill, scaled
// from 0 to 1 along x, a goal and a value, and the bar's grow-in and shrink-away movements.
#include <functional>

#include "engine/panels/IProgressBar.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

class BarClip : public rt::MovieClip, public IProgressBar {
  public:
    void afterConstruct() override;

    int total() const override { return m_total; }
    void setTotal(int n) override;
    int value() const override { return m_value; }
    bool hasDone() const override { return m_value >= m_total; }
    bool isVisible() const override { return visible(); }
    void setIsVisible(bool v) override { setVisible(v); }

    bool getProperty(const std::string& prop, rt::Value& out) const override;

  protected:
    rt::Ref<rt::DisplayObject> mask() const;
    // The whole bar grows in from nothing, or shrinks away from full (then done, if given).
    void growIn();
    void shrinkAway(std::function<void()> done = {});

    int m_total = 0;
    int m_value = 0;
};

}  // namespace game
