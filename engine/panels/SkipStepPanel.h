#pragma once
// The skip panel (placed as `skipPanel`): tiles p1..p21, one per step, each of which jumps to
// its step through the game bus (MID_LOADING with the tile number, passed on as SKIP), and an
// optional close button. It rests above the stage at y -791 and slides down by its own height
// when shown; isShow changes when a movement starts. Opening, it tells the renderer's foresight
// the step the child is likely to jump to, when the game knows one (engineHooks().likelyJump).
#include <vector>

#include "runtime/timeline/MovieClip.h"
#include "services/drag/ElasticBtnHelps.h"
#include "services/utils/Member.h"

namespace game {

class SkipStepPanel : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "SkipStepPanel";
    static constexpr double REST_Y = -791;
    void afterConstruct() override;

    Member<bool> isShow{this, "isShow", false};
    void show();
    void hide();
    size_t hoverCount() const { return m_hovers.size(); }

  private:
    void tileClick(rt::Event& e);
    void removedFromStage();
    void slideTo(double y);
    void foretellJump();
    std::vector<rt::Ref<ElasticBtnHelps>> m_hovers;
};

}  // namespace game
