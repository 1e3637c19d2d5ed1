/*
 * Converts outfit records to frame numbers and back. Reading never stops at the first problem:
 * each one is added to why, and the result still has one number per part. make puts the count in
 * front, the form the reader checks for.
 */
#include "shell/dressup/OutfitRecord.h"

#include <cmath>

namespace game {

namespace {

// A whole number >= 0 in the int range, or -1.
int wholeFrame(const rt::Value& v) {
    if (!v.isNumber()) return -1;
    double d = v.toNumber();
    // These tests precede the cast: NaN and infinity are not finite, 2.5 differs from its floor,
    // and the cap keeps int(d) in range.
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d > 1e6) return -1;
    return int(d);
}

void note(std::string& why, const std::string& what) {
    why += (why.empty() ? "" : "; ") + what;
}

}  // namespace

std::vector<int> OutfitRecord::parts(const rt::Value& record, int count, std::string& why) {
    why.clear();
    std::vector<int> out(size_t(std::max(count, 0)), 0);
    if (!record.isArray()) {
        note(why, "not a list");
        return out;
    }
    size_t len = record.length();
    if (len != size_t(count) + 1)
        note(why, std::to_string(len) + " elements, not " + std::to_string(count + 1));
    if (len > 0 && wholeFrame(record.at(0)) != count)
        note(why, "element 0 is " + record.at(0).toString() + ", not " + std::to_string(count));
    // Stops at the shorter length: [9, 4] gives 4 and eight zeros.
    for (int k = 1; k <= count && size_t(k) < len; ++k) {
        int f = wholeFrame(record.at(size_t(k)));
        if (f < 0)
            note(why,
                 "element " + std::to_string(k) + " (" + record.at(size_t(k)).toString() + ") is no frame");
        else
            out[size_t(k - 1)] = f;
    }
    return out;
}

rt::Value OutfitRecord::make(const std::vector<int>& parts) {
    rt::Array a;
    a.reserve(parts.size() + 1);
    a.emplace_back(int(parts.size()));
    for (int f : parts) a.emplace_back(f);
    return rt::Value::array(std::move(a));
}

}  // namespace game
