#pragma once
// The foam bubble clip, drawn into bitmaps by BmBuubble and never shown itself: its child
// content has one frame per face. A new bubble shows face 1; its frame 1 turns pointer
// events off for it and its children.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class Bubble : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Bubble";
    Bubble();

    int showNum() const { return num_; }
    void setShowNum(int n);
    void remove();

  private:
    int num_ = 1;
};

}  // namespace game
