#pragma once
// The numbers of the dress-up studio as data: the part counts and layer lengths of the two
// figures, the page tables of the wardrobes (which item buttons and lock overlays each page
// holds) and the free items of each category. The library's figures and pages follow them.
//   const auto& t = game::WardrobeTables::of(game::DressFigure::Horse);
//   t.isFree(2, 15);   // true: horse category 2 gives items 13 to 16 away
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace game {

enum class DressFigure { Princess, Horse };

// The figure a library symbol belongs to, from its extra "figure" ("horse", else princess).
DressFigure figureOfExtra(const rt::Value& extra);

// One page of a category: item buttons first..last, lock overlays firstAd..lastAd.
struct WardrobePage {
    int first, last, firstAd, lastAd;
};

struct WardrobeTables {
    DressFigure figure;
    int parts;                     // categories = part layers (9 or 6)
    int pages;                     // pages of every category (6 or 5)
    std::vector<int> layerFrames;  // per category: frames of its part layer, the last empty
    std::vector<std::vector<WardrobePage>> pageTable;  // [category - 1][page - 1]
    std::vector<std::vector<int>> freeItems;           // [category - 1]

    static const WardrobeTables& of(DressFigure figure);

    // Null when category or page is out of range.
    const WardrobePage* page(int category, int page) const;
    bool isFree(int category, int item) const;
    // The empty last frame of the layer of a category (0 outside 1..parts).
    int emptyFrame(int category) const;
};

}  // namespace game
