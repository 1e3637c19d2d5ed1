#pragma once
// One running horse of the race: the player's horse or a rival, placed inside the race clip.
// The race ticks it (upd), makes it run, jump and take boosts, and tests it against its own
// row of obstacles; each obstacle carries an armed flag "hitTest" that the actor clears when
// it runs into it. The child pet shows horse `index` (on the jump frame, every part of the
// jump animation does).
#include <functional>
#include <string>
#include <vector>

#include "runtime/timeline/MovieClip.h"
#include "services/utils/Member.h"

namespace game {

class PetItem : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "PetItem";
    static inline const std::string NORMAL = "normal", RUN = "run", JUMP = "jump";
    static inline const std::string COAT_SYMBOL = "PetItemHorse";  // the child pet: a frame per horse

    PetItem();
    void afterConstruct() override;

    Member<double> oldX{this, "oldX", 0}, oldY{this, "oldY", 0};  // the start point
    Member<int> index{this, "index", 0};                          // the horse frame shown
    Member<int> accelerate{this, "accelerate", 0};                // boost frames left
    Member<bool> canJump{this, "canJump", false};                 // a jump flag was passed
    std::vector<rt::Ref<rt::DisplayObject>> hitArr;               // the actor's own obstacles

    // One race tick.
    void upd();
    void run();
    void normal();
    // A jump already running keeps its animation and callback; only the offset changes.
    void jump(double offsetX = 0, std::function<void()> callback = {});
    // The first armed obstacle whose box meets pet's, while not jumping, is disarmed: true.
    bool isHit();
    // Disarms the first obstacle whose instance name contains text.
    void disabledHit(const std::string& text);
    // Back to standing at the start point with every obstacle armed. A jump in progress ends
    // with it (flag, return offset, boost and the landing that would have followed).
    void reset();

    bool jumping() const { return jumping_; }
    double returnOffset() const { return offset_; }

  private:
    void showHorse();
    void land();
    rt::Ref<rt::MovieClip> jumpAnimation_;  // the pet whose last frame carries the landing
    std::function<void()> callback_;
    bool jumping_ = false;
    double offset_ = 0;
};

}  // namespace game
