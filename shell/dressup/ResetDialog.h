#pragma once
// The reset question (EL_128_9840_48) inside the root's reset container zc_mc3, which opens
// from frame 2, holds the question on frame 16 and closes from frame 17 back to its idle
// frame 1. Each time the question shows it wires Yes and No and writes its text. Yes resets
// the figure of the screen shown at once, at any frame; No only answers once the question is
// fully open (frame 16).
#include "runtime/timeline/MovieClip.h"

namespace game {

class ResetDialog : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "EL_128_9840_48";
    static constexpr int OPEN_FRAME = 16, CLOSE_FRAME = 17;
    ResetDialog();
    void yesGame();
    void noGame();

  private:
    rt::MovieClip* container() const;
};

}  // namespace game
