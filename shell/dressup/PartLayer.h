#pragma once
// A part layer of a dress-up figure (p1..p9 and p1n of the princess, p1..p6 of the horse):
// frame k pictures item k of the layer's category, the last frame is empty. The pictures are
// the symbol's frame art in the clip library (assets/library/dressup.json); the symbol's extra
// names figure, category and, for p1n, "front". The layer stays on the frame it is sent to.
#include "runtime/timeline/MovieClip.h"
#include "shell/dressup/WardrobeTables.h"

namespace game {

class PartLayer : public rt::MovieClip {
  public:
    PartLayer();
    void afterConstruct() override;
    int category() const { return category_; }
    DressFigure figure() const { return figure_; }

  private:
    DressFigure figure_ = DressFigure::Princess;
    int category_ = 0;
};

}  // namespace game
