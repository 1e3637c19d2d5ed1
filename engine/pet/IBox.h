#pragma once
// Marks a display object as a rub box of the soaping frame: the soaping activity takes the
// horse clip's children that are boxes and counts each once when the pointer is inside it.
#include <string>

#include "runtime/display/Sprite.h"

namespace game {

class IBox {
  public:
    virtual ~IBox() = default;
};

// The rub box placed inside the horse clip.
class RubBox : public rt::Sprite, public IBox {
  public:
    static inline const std::string SYMBOL = "RubBox";
};

// The rub box over the tail: soaping it also sets the horse's tail clip to its last frame but one.
class TailBox : public RubBox {
  public:
    static inline const std::string SYMBOL = "TailBox";
};

}  // namespace game
