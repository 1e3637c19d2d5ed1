#pragma once
// Where the foam bubbles stand on each horse: one table of points per horse, kept as the text
// the tables were drawn in ("x,y;x,y;...;") and read into a new list at every call, so a
// caller may use up the list it gets. Horses 16 to 20 share table 15.
//   auto spots = game::BubbleData::getPtList();   // the chosen horse's spots in blankMC
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"

namespace game {

class BubbleData {
  public:
    static constexpr int TABLES = 15;

    // index -1 is the chosen horse (DataVo::petNo()). An index without a table (outside 1..20)
    // gives an empty list.
    static std::vector<rt::Point> getPtList(int index = -1);
    // The text of the table that serves horse index; empty for an index without one.
    static const std::string& tableText(int index);
    // Reads a table text: every non-empty element between ";" is "x,y".
    static std::vector<rt::Point> parse(const std::string& text);
};

}  // namespace game
