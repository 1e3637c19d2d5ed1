#pragma once
// The plain progress bar (placed as `progressBar`): its child `mcMask` is the fill, scaled
// from 0 to 1 along x. show() grows the bar in once until hide() or init(); hide() shrinks it
// away and clears the shown flag at once, so that the next pass of an activity shows it again.
#include "engine/panels/IProgressBar.h"
#include "runtime/timeline/MovieClip.h"
#include "services/utils/Member.h"

namespace game {

class ProgressBar : public rt::MovieClip, public IProgressBar {
  public:
    static inline const std::string SYMBOL = "ProgressBar";
    void afterConstruct() override;

    void init() override { m_hasShow = false; }
    int total() const override { return m_total; }
    void setTotal(int n) override;
    int value() const override { return m_value; }
    void setValue(int d) override;
    bool hasDone() const override { return m_value >= m_total; }
    void show() override;
    void hide() override;
    bool isVisible() const override { return visible(); }
    void setIsVisible(bool v) override { setVisible(v); }

    Member<bool> m_hasShow{this, "m_hasShow", false};  // read by the stable activity

    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    rt::Ref<rt::DisplayObject> mask() const;
    int m_total = 0;
    int m_value = 0;
};

}  // namespace game
