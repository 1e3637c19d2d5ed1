#pragma once
// A wardrobe item button (`a17` is item 17) or a tab's icon: the thumbnail of the item as its
// part layer pictures it. The symbol's extra names figure and category, and for an icon the
// item and the box size; a button takes its item from its name.
#include "runtime/display/Shape.h"
#include "runtime/timeline/MovieClip.h"
#include "shell/dressup/WardrobeTables.h"

namespace game {

class WardrobeItem : public rt::MovieClip {
  public:
    WardrobeItem();
    void afterConstruct() override;
    int item() const { return item_; }
    // The library symbol of the thumbnail an instance of symbol named instanceName shows ("":
    // none), as the item makes it.
    static std::string thumbnailSymbol(const rt::SymbolDef& symbol, const std::string& instanceName);

  private:
    DressFigure figure_ = DressFigure::Princess;
    int category_ = 0, item_ = 0;
    double box_ = 84;
};

}  // namespace game
