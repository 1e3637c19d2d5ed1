#pragma once
// The outfit record: [n, f1, ..., fn], n the part count, fk the frame that part layer k shows,
// 0 for nothing worn (the layer's empty last frame). Records come from the live members, the
// save slots and other code, so reading one never trusts it: a wrong length, an element that
// is no whole number, a negative one or a wrong part count reads as the nearest sound outfit
// (bad or missing elements as nothing worn) with the problems listed for one traced line.
//   std::string why;
//   auto frames = game::OutfitRecord::parts(root->personArray1.value(), 9, why);  // frames[k - 1]
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace game {

class OutfitRecord {
  public:
    // The part elements for a figure of `parts` layers; `why` gets the problems ("" if none).
    static std::vector<int> parts(const rt::Value& record, int parts, std::string& why);
    // A new record [parts.size(), parts...].
    static rt::Value make(const std::vector<int>& parts);
    // The run's starting outfits (and what a reset puts on).
    static rt::Value defaultPrincess() { return make({1, 29, 29, 0, 0, 29, 0, 33, 0}); }
    static rt::Value defaultHorse() { return make({0, 0, 0, 0, 0, 0}); }
};

}  // namespace game
