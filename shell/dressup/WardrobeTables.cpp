/*
 * Builds one constant table per figure and answers lookups by category, page and item numbers that
 * start at 1. Other code gets a table from WardrobeTables::of, and each lookup checks its range
 * before it subtracts 1 for the vector index. A category out of range gives null, false or 0.
 */
#include "shell/dressup/WardrobeTables.h"

namespace game {

DressFigure figureOfExtra(const rt::Value& extra) {
    return extra.get("figure").toString() == "horse" ? DressFigure::Horse : DressFigure::Princess;
}

namespace {

using Pages = std::vector<WardrobePage>;

// Each row is first item, last item, first lock, last lock. Lock numbers run on through a
// category: in common, page 1 shows items 17 to 20 with one lock, since 17, 18 and 19 are free,
// and page 2 shows items 1 to 6 with locks 2 to 7.
WardrobeTables princess() {
    const Pages common = {{17, 20, 1, 1},   {1, 6, 2, 7},     {7, 12, 8, 13},
                          {13, 16, 14, 17}, {21, 24, 18, 21}, {25, 28, 22, 25}};
    const Pages six = {{17, 20, 1, 1},  {1, 4, 2, 5},     {5, 8, 6, 9},
                       {9, 12, 10, 13}, {13, 16, 14, 17}, {21, 24, 18, 21}};
    const Pages eight = {{17, 20, 1, 1},   {1, 8, 2, 9},     {9, 16, 10, 17},
                         {21, 24, 18, 21}, {25, 28, 22, 25}, {29, 32, 26, 29}};
    const Pages nine = {{21, 24, 1, 1},   {1, 8, 2, 9},     {9, 16, 10, 17},
                        {17, 20, 18, 21}, {25, 28, 22, 25}, {29, 32, 26, 29}};
    WardrobeTables t{DressFigure::Princess, 9, 6, {29, 29, 29, 29, 29, 29, 29, 33, 33}, {}, {}};
    t.pageTable = {common, common, common, common, common, six, common, eight, nine};
    for (int c = 1; c <= 9; ++c)
        t.freeItems.push_back(c == 9 ? std::vector<int>{21, 22, 23} : std::vector<int>{17, 18, 19});
    return t;
}

WardrobeTables horse() {
    const Pages common = {{9, 12, 1, 1}, {1, 4, 2, 5}, {5, 8, 6, 9}, {13, 16, 10, 13}, {17, 20, 14, 17}};
    const Pages two = {{13, 18, 1, 2}, {1, 6, 3, 8}, {7, 12, 9, 14}, {19, 22, 15, 18}, {23, 26, 19, 22}};
    const Pages three = {{13, 18, 1, 2}, {1, 6, 3, 8}, {7, 12, 9, 14}, {19, 24, 15, 20}, {25, 30, 21, 26}};
    // A layer is one frame longer than its highest item: 20, 26 and 30 give 21, 27 and 31.
    WardrobeTables t{DressFigure::Horse, 6, 5, {21, 27, 31, 21, 21, 21}, {}, {}};
    t.pageTable = {common, two, three, common, common, common};
    for (int c = 1; c <= 6; ++c)
        t.freeItems.push_back(c == 2 || c == 3 ? std::vector<int>{13, 14, 15, 16}
                                               : std::vector<int>{9, 10, 11});
    return t;
}

}  // namespace

const WardrobeTables& WardrobeTables::of(DressFigure figure) {
    // Built on the first call and kept until the program ends, so the row pointers page() hands
    // out stay valid.
    static const WardrobeTables p = princess(), h = horse();
    return figure == DressFigure::Horse ? h : p;
}

const WardrobePage* WardrobeTables::page(int category, int pageNo) const {
    if (category < 1 || category > parts || pageNo < 1 || pageNo > pages) return nullptr;
    return &pageTable[size_t(category - 1)][size_t(pageNo - 1)];
}

bool WardrobeTables::isFree(int category, int item) const {
    if (category < 1 || category > parts) return false;
    for (int f : freeItems[size_t(category - 1)])
        if (f == item) return true;
    return false;
}

int WardrobeTables::emptyFrame(int category) const {
    return category >= 1 && category <= parts ? layerFrames[size_t(category - 1)] : 0;
}

}  // namespace game
