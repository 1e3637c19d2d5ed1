/*
 * Reads the clip library's JSON into symbol definitions, checks how they refer to one another, and
 * makes display objects from them. A symbol is either parsed at load or waits in unread_ as a span
 * of text in memory or a place on disk; the first find() for it, or a step of readAhead(), parses
 * it and moves it to symbols_. Lookups are const to their callers yet change both maps, so
 * iterators into unread_ do not outlast a lookup. A name may come from one file only, and a second
 * definition is an error. create() looks a symbol up, picks the class to construct and then gives
 * the object its art, children or text, with a symbol's drawings made once per frame and kept in
 * its definition.
 */
#include "runtime/timeline/Library.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "runtime/core/Error.h"
#include "runtime/core/Json.h"
#include "runtime/core/JsonTree.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/storage/FileIO.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/MovieClip.h"
#include "runtime/timeline/PreparedSymbol.h"

namespace rt {

using Node = JsonTree::Node;

namespace {

// Any other kind fails the parse. "sprite" and "bitmap" have no branch of their own in create():
// without a registered class both end up as a plain Sprite.
const std::set<std::string> kKinds = {"clip", "sprite", "button", "text", "sound", "bitmap"};
// Shared by plain tones (parseSound) and by the synthesised parts of a sequence (parsePart), so a
// wave added here is accepted in both places.
const std::set<std::string> kWaves = {"sine", "square", "triangle", "saw", "noise"};
const std::set<std::string> kAligns = {"left", "right", "center", "justify"};

// Calls f on the members of an object that hold, in text order: of repeated keys only the last,
// as json::parse keeps them (the tree keeps every member it read).
template <class F>
void forEachMember(const Node& obj, F&& f) {
    // A small object needs no map: f is called for a member only when find() leads back to that
    // same member. This rests on find() returning the last of repeated keys.
    if (obj.size() <= 32) {
        for (const Node& m : obj)
            if (obj.find(m.key()) == &m) f(m);
        return;
    }
    // The first pass leaves the address of the last member under each key, the second calls f in
    // text order. For the keys a, b, a it runs on b and then on the second a. The map's keys are
    // views into the tree, so f must not outlive or change it.
    std::unordered_map<std::string_view, const Node*> last;
    last.reserve(obj.size());
    for (const Node& m : obj) last[m.key()] = &m;
    for (const Node& m : obj)
        if (last[m.key()] == &m) f(m);
}

// Where a field sits in a symbol ("children[2].keys[0].frame"), spelled out only when a check
// fails: spelling it for every field read was a good part of reading the library at start.
// A path refers to its parent, so it lives no longer than the parent's scope.
class Path {
public:
    Path() = default;  // the symbol itself
    // Being implicit, this lets a plain literal stand for a path at the call, as in
    // string(j["kind"], "kind").
    Path(const char* key) : key_(key) {}  // a field of the symbol
    // Keeps the parent's address and a view of the key, so both must outlive this path.
    // Temporaries nested inside one call are fine, since they last until the whole expression is
    // done.
    Path(const Path& parent, std::string_view key) : parent_(&parent), key_(key) {}
    Path(const Path& parent, size_t index) : parent_(&parent), index_(index), isIndex_(true) {}

    // Builds the text from the root down. An index is added in brackets with no dot, and a key
    // gets a dot only when something stands before it, so children, 2, frame gives
    // "children[2].frame". The symbol itself gives an empty string, which fail() then leaves out
    // of its message.
    std::string str() const {
        std::string s = parent_ ? parent_->str() : std::string();
        if (isIndex_) return s + "[" + std::to_string(index_) + "]";
        if (!parent_) return std::string(key_);
        return s.empty() ? std::string(key_) : s + "." + std::string(key_);
    }

private:
    const Path* parent_ = nullptr;
    std::string_view key_;
    size_t index_ = 0;
    bool isIndex_ = false;
};

// Reads one symbol; every failure names the file, the symbol and the field.
class SymbolParser {
public:
    SymbolParser(const std::string& file, const std::string& symbol) : file_(file), symbol_(symbol) {}

    // A message reads like: lib.json: symbol "hero": children[2].depth: expected a whole number.
    // Since it does not return, functions such as color() can end in a call to it without a return
    // value.
    [[noreturn]] void fail(const Path& path, const std::string& what) const {
        std::string m = file_ + ": symbol \"" + symbol_ + "\": ";
        std::string where = path.str();
        if (!where.empty()) m += where + ": ";
        throw Error(m + what);
    }

    // Looks at names alone, so a repeated key passes here.
    void onlyKeys(const Node& j, const Path& path, std::initializer_list<const char*> allowed) const {
        for (const Node& m : j) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || m.key() == a;
            if (!ok) fail(Path(path, m.key()), "unknown field");
        }
    }

    // The fields of an object in one pass: out[i] is the member named names[i] (the last of
    // repeated ones), or null; a name not in the list fails as an unknown field.
    template <size_t N>
    std::array<const Node*, N> fields(const Node& j, const Path& path, const std::array<std::string_view, N>& names) const {
        // Starts out all null, so a field that is absent can be tested as a pointer. The position
        // in names is the position in the result: callers index it with enums that must list the
        // fields in the same order as their names array.
        std::array<const Node*, N> out{};
        for (const Node& m : j) {
            size_t i = 0;
            while (i < N && names[i] != m.key()) ++i;
            if (i == N) fail(Path(path, m.key()), "unknown field");
            out[i] = &m;
        }
        return out;
    }

    double number(const Node& v, const Path& path) const {
        if (!v.isNumber()) fail(path, "expected a number");
        double d = v.number();
        if (!std::isfinite(d)) fail(path, "expected a finite number");
        return d;
    }
    // Accepts a whole value however it is written, so 5.0 is 5. The range is compared while the
    // value is still a double, because converting one that does not fit an int is undefined; an
    // infinite value passes the floor test but is stopped by the range.
    int integer(const Node& v, const Path& path, int min, int max = std::numeric_limits<int>::max()) const {
        if (!v.isNumber()) fail(path, "expected a number");
        double d = v.number();
        if (d != std::floor(d)) fail(path, "expected a whole number");
        if (d < min || d > max) fail(path, "out of range " + std::to_string(min) + ".." + std::to_string(max));
        return int(d);
    }
    std::string string(const Node& v, const Path& path) const {
        if (!v.isString()) fail(path, "expected a string");
        return std::string(v.str());
    }
    bool boolean(const Node& v, const Path& path) const {
        if (!v.isBool()) fail(path, "expected true or false");
        return v.boolean();
    }
    uint32_t color(const Node& v, const Path& path) const {
        if (v.isInteger()) {
            auto c = v.integer();
            if (c < 0 || c > 0xFFFFFF) fail(path, "colour out of range");
            return uint32_t(c);
        }
        if (v.isString()) {
            std::string_view s = v.str();
            // Without a "#" or "0x" prefix nothing is left in hex and the size test below refuses
            // it: "ff8000" fails, while "#ff8000" and "0xff8000" both give 16744448.
            std::string_view hex = s.substr(0, 1) == "#" ? s.substr(1) : s.substr(0, 2) == "0x" ? s.substr(2) : "";
            uint32_t rgb = 0;
            const char* end = hex.data() + hex.size();
            const auto [at, ec] = std::from_chars(hex.data(), end, rgb, 16);
            // Six characters are not enough by themselves: from_chars stops at the first one that
            // is no hex digit, so "#12g456" would read as 0x12 if the end were not compared as
            // well.
            if (hex.size() != 6 || ec != std::errc() || at != end) fail(path, "expected a colour \"#rrggbb\"");
            return rgb;
        }
        fail(path, "expected a colour \"#rrggbb\"");
    }
    const Node& object(const Node& v, const Path& path) const {
        if (!v.isObject()) fail(path, "expected an object");
        return v;
    }
    const Node& array(const Node& v, const Path& path) const {
        if (!v.isArray()) fail(path, "expected an array");
        return v;
    }
    // Turns an object key such as "12" into a frame within 1..total. Leading zeros are accepted,
    // so "7" and "07" name the same frame: frameArt then keeps the later list, while actions
    // appends both.
    int frameKey(std::string_view key, const Path& path, int total) const {
        Path p(path, key);
        if (key.empty() || key.size() > 9 || !std::all_of(key.begin(), key.end(), ::isdigit))
            fail(p, "expected a frame number as the key");
        // Nine digits at most, so the largest value, 999999999, fits an int and stoi cannot throw
        // for range.
        int f = std::stoi(std::string(key));
        if (f < 1 || f > total) fail(p, "frame out of range 1.." + std::to_string(total));
        return f;
    }

    // The order of the steps matters: totalFrames and labels are read before the art, children and
    // actions whose frames and labels are checked against them.
    std::unique_ptr<SymbolDef> parse(const Node& j) {
        const Path root;
        object(j, root);
        onlyKeys(j, root, {"kind", "totalFrames", "labels", "art", "frameArt", "children", "actions", "text", "sound",
                         "extra"});
        auto def = std::make_unique<SymbolDef>();
        def->name = symbol_;
        def->file = file_;
        if (j.contains("kind")) {
            def->kind = string(j["kind"], "kind");
            if (!kKinds.count(def->kind)) fail("kind", "unknown kind \"" + def->kind + "\"");
        }
        // Every frame number further down is held to this total, so it has to be settled first,
        // whether it is given or left at the definition's default.
        if (j.contains("totalFrames")) def->totalFrames = integer(j["totalFrames"], "totalFrames", 1, 100000);
        int total = def->totalFrames;
        if (j.contains("labels")) {
            const Path labels("labels");
            forEachMember(object(j["labels"], labels), [&](const Node& f) {
                if (f.key().empty()) fail(labels, "empty label name");
                def->labels[std::string(f.key())] = integer(f, Path(labels, f.key()), 1, total);
            });
        }
        if (j.contains("art")) def->art = parseArt(j["art"], "art");
        if (j.contains("frameArt")) {
            const Path frameArt("frameArt");
            forEachMember(object(j["frameArt"], frameArt), [&](const Node& list) {
                def->frameArt[frameKey(list.key(), frameArt, total)] = parseArt(list, Path(frameArt, list.key()));
            });
        }
        if (j.contains("children")) {
            const Path children("children");
            const Node& list = array(j["children"], children);
            // The place in the list goes along as the depth a child takes when it names none.
            for (size_t i = 0; i < list.size(); ++i) def->children.push_back(parseChild(list[i], Path(children, i), total, int(i)));
        }
        // childOrder holds indices into children, lowest depth first, while children itself stays
        // in file order so that messages can still say children[i]. The sort is stable, so equal
        // depths keep their order in the file: depths 5, 1, 5 give 1, 0, 2.
        for (int i = 0; i < int(def->children.size()); ++i) def->childOrder.push_back(i);
        std::stable_sort(def->childOrder.begin(), def->childOrder.end(),
                         [&](int a, int b) { return def->children[size_t(a)].depth < def->children[size_t(b)].depth; });
        if (j.contains("actions")) {
            const Path actions("actions");
            forEachMember(object(j["actions"], actions), [&](const Node& list) {
                int f = frameKey(list.key(), actions, total);
                const Path p(actions, list.key());
                if (!list.isArray()) fail(p, "expected an array");
                // Takes the definition made so far, since a goto by label is checked against the
                // labels already in it.
                for (size_t i = 0; i < list.size(); ++i) def->actions[f].push_back(parseAction(list[i], Path(p, i), *def));
            });
        }
        if (j.contains("text")) def->text = parseText(j["text"], "text");
        if (j.contains("sound")) def->sound = parseSound(j["sound"], "sound");
        // A text symbol may leave its text out and gets the default definition, so create() still
        // has one to apply. A sound has no such default and fails instead.
        if (def->kind == "text" && !def->text) def->text = TextDef{};
        if (def->kind == "sound" && !def->sound) fail("sound", "a sound symbol needs its sound definition");
        // Free-form data: it goes back to text and is read again as a Value, with no check on what
        // it holds.
        if (j.contains("extra")) def->extra = Value::fromJson(j["extra"].dump());
        return def;
    }

    // A gradient fill: {"linear": [x0, y0, x1, y1] | "radial": [cx, cy, r] or [cx, cy, rx, ry],
    // "stops": [[offset, colour], [offset, colour, alpha], ...]}, in the symbol's own space.
    GradientFill gradient(const Node& v, const Path& p) const {
        static constexpr std::array<std::string_view, 3> names = {"linear", "radial", "stops"};
        // f[0] is linear, f[1] radial and f[2] stops, as names lists them.
        const auto f = fields(v, p, names);
        if (f[0] && f[1]) fail(p, "linear and radial are one at a time");
        if (!f[0] && !f[1]) fail(p, "expected linear or radial");
        GradientFill g;
        g.radial = f[1] != nullptr;
        const Path gp(p, g.radial ? "radial" : "linear");
        const Node& geo = array(*f[g.radial ? 1 : 0], gp);
        // A linear fill takes exactly four numbers, a radial one three or four. [50, 50, 20] is a
        // circle of radius 20, and [50, 50, 20, 10] an ellipse with radii 20 and 10.
        const size_t lo = g.radial ? 3 : 4, hi = 4;
        if (geo.size() < lo || geo.size() > hi)
            fail(gp, lo == hi ? "expected 4 numbers" : "expected 3 to 4 numbers");
        std::array<double, 4> n{};
        for (size_t i = 0; i < geo.size(); ++i) n[i] = number(geo[i], Path(gp, i));
        if (g.radial) {
            const double rx = n[2], ry = geo.size() == 4 ? n[3] : n[2];
            if (!(rx > 0 && ry > 0)) fail(gp, "expected a positive radius");
            g.matrix = GradientFill::radialBox(n[0], n[1], rx, ry);
        } else {
            // Two equal points give no direction for the colours to run in.
            if (n[2] == n[0] && n[3] == n[1]) fail(gp, "the two points are the same");
            g.matrix = GradientFill::linearBox(n[0], n[1], n[2], n[3]);
        }
        const Path sp(p, "stops");
        if (!f[2]) fail(sp, "missing");
        const Node& stops = array(*f[2], sp);
        if (stops.size() < 2) fail(sp, "expected at least 2 stops");
        // Offsets may repeat but not go back: 0, 0.5, 0.5, 1 passes and makes a hard edge in the
        // middle, while 0, 0.6, 0.5 fails.
        double last = 0;
        g.colors.reserve(stops.size()), g.alphas.reserve(stops.size()), g.ratios.reserve(stops.size());
        for (size_t i = 0; i < stops.size(); ++i) {
            const Path ip(sp, i);
            const Node& st = stops[i];
            if (!st.isArray() || st.size() < 2 || st.size() > 3) fail(ip, "expected [offset, colour] or [offset, colour, alpha]");
            const double offset = number(st[0], Path(ip, size_t(0)));
            if (offset < 0 || offset > 1) fail(Path(ip, size_t(0)), "out of range 0..1");
            if (offset < last) fail(Path(ip, size_t(0)), "stops must be in offset order");
            last = offset;
            const uint32_t c = color(st[1], Path(ip, size_t(1)));
            double a = 1;
            if (st.size() == 3) {
                a = number(st[2], Path(ip, size_t(2)));
                if (a < 0 || a > 1) fail(Path(ip, size_t(2)), "out of range 0..1");
            }
            g.colors.push_back(c);
            g.alphas.push_back(a);
            // The file's 0..1 offset becomes a ratio on a 0..255 scale, so 0.5 is kept as 127.5.
            // One entry goes into each of the three lists per stop, which keeps them the same
            // length.
            g.ratios.push_back(offset * 255);
        }
        return g;
    }

    std::vector<ArtDef> parseArt(const Node& v, const Path& path) {
        // The shapes first, in the order that names the pair when an item has two.
        enum { Caption, Circle, Ellipse, Line, PathData, Polygon, Rect, RoundRect, Shapes, Fill = Shapes, FillAlpha,
               LineColor, LineWidth, LineJoinKey, LineCapKey, Opacity, Color, Size, Box };
        // In the order of the enum above, because fields() answers by position and f[Rect] and the
        // like index the answer. A new shape goes ahead of Shapes in the enum and at the same
        // place here, or the loop that looks for the shape misses it.
        static constexpr std::array<std::string_view, 18> names = {
            "caption", "circle", "ellipse", "line", "path", "polygon", "rect", "roundRect",
            "fill", "fillAlpha", "lineColor", "lineWidth", "lineJoin", "lineCap", "opacity", "color", "size", "box"};
        std::vector<ArtDef> out;
        array(v, path);
        out.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const Path p(path, i);
            const auto f = fields(object(v[i], p), p, names);
            ArtDef art;
            const Node* shapeNode = nullptr;
            // Goes through the shape slots only, and goes on after a match so that a second shape
            // is reported with both names instead of being dropped.
            for (int k = 0; k < Shapes; ++k) {
                if (!f[size_t(k)]) continue;
                if (shapeNode) fail(p, "more than one shape (\"" + art.kind + "\" and \"" + std::string(names[size_t(k)]) + "\")");
                art.kind = std::string(names[size_t(k)]);
                shapeNode = f[size_t(k)];
            }
            if (!shapeNode) fail(p, "expected one of rect, roundRect, circle, ellipse, polygon, line, path, caption");
            const Path kp(p, art.kind);
            const Node& shape = *shapeNode;
            // Checks the count and appends the numbers to art.args in file order. drawShapes()
            // reads them by position without testing them again, so the limits given here are what
            // keep its indexing in range.
            auto numbers = [&](size_t lo, size_t hi) {
                array(shape, kp);
                if (shape.size() < lo || shape.size() > hi)
                    fail(kp, lo == hi ? "expected " + std::to_string(lo) + " numbers"
                                      : "expected " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers");
                for (size_t n = 0; n < shape.size(); ++n) art.args.push_back(number(shape[n], Path(kp, n)));
            };
            auto points = [&](size_t lo) {
                array(shape, kp);
                if (shape.size() < lo) fail(kp, "expected at least " + std::to_string(lo) + " points");
                art.points.reserve(shape.size());
                for (size_t n = 0; n < shape.size(); ++n) {
                    const Path pp(kp, n);
                    if (!shape[n].isArray() || shape[n].size() != 2) fail(pp, "expected a point [x, y]");
                    art.points.push_back({number(shape[n][0], Path(pp, size_t(0))), number(shape[n][1], Path(pp, size_t(1)))});
                }
            };
            // roundRect takes its corner as one number or two; with five numbers in all,
            // drawShapes() passes NAN for the sixth.
            if (f[Rect] == shapeNode || f[Ellipse] == shapeNode) numbers(4, 4);
            else if (f[RoundRect] == shapeNode) numbers(5, 6);
            else if (f[Circle] == shapeNode) numbers(3, 3);
            else if (f[Polygon] == shapeNode) points(3);
            else if (f[Line] == shapeNode) points(2);
            else if (f[PathData] == shapeNode) {
                // An error in the path text is passed on through fail(), so that it too names the
                // file, the symbol and the field.
                try {
                    art.path = parsePathData(string(shape, kp));
                } catch (const PathDataError& e) {
                    fail(kp, e.what());
                }
            } else art.text = string(shape, kp);
            if (f[Caption] == shapeNode) {
                // A caption's args are either its four box numbers or empty. drawShapes() tells by
                // that size whether to use the box or the bounds of what is drawn so far.
                if (f[Box]) {
                    const Path bp(p, "box");
                    const Node& box = array(*f[Box], bp);
                    if (box.size() != 4) fail(bp, "expected 4 numbers");
                    for (size_t n = 0; n < 4; ++n) art.args.push_back(number(box[n], Path(bp, n)));
                }
                if (f[Size]) art.size = number(*f[Size], Path(p, "size"));
                if (art.size <= 0) fail(Path(p, "size"), "expected a positive size");
                art.fill = f[Color] ? color(*f[Color], Path(p, "color")) : 0u;
            } else if (f[Box] || f[Size] || f[Color]) {
                fail(p, "box, size and color belong to captions");
            } else {
                if (f[Fill] && f[Fill]->isObject()) {
                    art.gradient = gradient(*f[Fill], Path(p, "fill"));
                    // drawShapes() asks art.fill whether a shape is filled at all, so a gradient
                    // has to set it too. The first colour stands in there, and the gradient is
                    // what gets drawn.
                    art.fill = art.gradient->colors.front();
                } else if (f[Fill]) {
                    art.fill = color(*f[Fill], Path(p, "fill"));
                }
                if (f[LineColor]) art.line = color(*f[LineColor], Path(p, "lineColor"));
                // A shape with neither fill nor line colour would not be seen, so it gets a light
                // grey fill. Both fields are optionals, so black (0) counts as given. An open line
                // is left out, since it is never filled.
                if (!art.fill && !art.line && f[Line] != shapeNode) art.fill = 0xCCCCCC;
                // A line without a colour is drawn in black.
                if (!art.line && f[Line] == shapeNode) art.line = 0;
            }
            // These fields are read for captions as well as shapes, and the ranges below are
            // tested on the final values, given or default.
            if (f[FillAlpha]) art.fillAlpha = number(*f[FillAlpha], Path(p, "fillAlpha"));
            if (f[LineWidth]) art.lineWidth = number(*f[LineWidth], Path(p, "lineWidth"));
            if (f[Opacity]) art.opacity = number(*f[Opacity], Path(p, "opacity"));
            if (art.fillAlpha < 0 || art.fillAlpha > 1) fail(Path(p, "fillAlpha"), "out of range 0..1");
            if (art.opacity < 0 || art.opacity > 1) fail(Path(p, "opacity"), "out of range 0..1");
            if (art.lineWidth < 0) fail(Path(p, "lineWidth"), "expected zero or more");
            if (f[LineJoinKey]) {
                const Path jp(p, "lineJoin");
                const std::string j = string(*f[LineJoinKey], jp);
                if (j == "round") art.join = LineJoin::Round;
                else if (j == "miter") art.join = LineJoin::Miter;
                else if (j == "bevel") art.join = LineJoin::Bevel;
                else fail(jp, "expected round, miter or bevel");
            }
            if (f[LineCapKey]) {
                const Path cp(p, "lineCap");
                const std::string c = string(*f[LineCapKey], cp);
                if (c == "round") art.cap = LineCap::Round;
                else if (c == "butt") art.cap = LineCap::Butt;
                else if (c == "square") art.cap = LineCap::Square;
                else fail(cp, "expected round, butt or square");
            }
            out.push_back(std::move(art));
        }
        return out;
    }

    // A child's own fields and its keys' share the transform names, in this order.
    enum { X, Y, ScaleX, ScaleY, Rotation, Alpha, Visible, KeyFields, Frame = KeyFields };

    // Reads one placed child: its symbol, the frames it is there, its depth and its keys. total is
    // the parent's frame count, and order its place in the list.
    ChildDef parseChild(const Node& c, const Path& p, int total, int order) {
        // Carries on from the transform fields: 0 to 6 are x to visible, name is 7 and keys is 12.
        // With the transforms in front, readKey() can take this array just as it takes that of a
        // key.
        enum { Name = KeyFields, Symbol, First, Last, Depth, Keys };
        static constexpr std::array<std::string_view, 13> names = {
            "x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "name", "symbol", "first", "last", "depth", "keys"};
        const auto f = fields(object(c, p), p, names);
        ChildDef child;
        if (!f[Symbol]) fail(Path(p, "symbol"), "missing");
        child.symbol = string(*f[Symbol], Path(p, "symbol"));
        if (child.symbol.empty()) fail(Path(p, "symbol"), "empty");
        if (f[Name]) child.name = string(*f[Name], Path(p, "name"));
        // Without first and last the child is there on the whole timeline. With a total of 40,
        // first 10 alone means frames 10 to 40.
        child.first = f[First] ? integer(*f[First], Path(p, "first"), 1, total) : 1;
        child.last = f[Last] ? integer(*f[Last], Path(p, "last"), 1, total) : total;
        if (child.last < child.first) fail(Path(p, "last"), "before first (" + std::to_string(child.first) + ")");
        // By default the depth is the place in the list, so children that name none stack in the
        // order written.
        child.depth = f[Depth] ? integer(*f[Depth], Path(p, "depth"), std::numeric_limits<int>::min()) : order;
        // Transform fields on the child itself are its key at its first frame.
        ChildDef::Key base;
        base.frame = child.first;
        // hasBase says whether the child had a transform field of its own. If not, base still
        // holds the key defaults for the first key to start from, but is not stored as a key.
        bool hasBase = readKey(f.data(), p, base);
        if (f[Keys]) {
            static constexpr std::array<std::string_view, 8> keyNames = {"x", "y", "scaleX", "scaleY", "rotation",
                                                                         "alpha", "visible", "frame"};
            const Path keysPath(p, "keys");
            const Node& keys = array(*f[Keys], keysPath);
            // One more than the list, for the child's own transform.
            child.keys.reserve(keys.size() + 1);
            for (size_t i = 0; i < keys.size(); ++i) {
                const Path kp(keysPath, i);
                const auto kf = fields(object(keys[i], kp), kp, keyNames);
                const Path framePath(kp, "frame");
                if (!kf[Frame]) fail(framePath, "missing");
                // A key starts from the one before it, so it only names what changes.
                ChildDef::Key k = child.keys.empty() ? base : child.keys.back();
                // A key must fall on a frame where the child is there, so it is held to
                // first..last and not to the whole timeline.
                k.frame = integer(*kf[Frame], framePath, child.first, child.last);
                // Strictly rising: a second key on the same frame fails too.
                if (!child.keys.empty() && k.frame <= child.keys.back().frame)
                    fail(framePath, "keys must be in frame order");
                if (child.keys.empty() && hasBase && k.frame == child.first)
                    fail(framePath, "the child's own transform is already its key at frame " + std::to_string(child.first));
                readKey(kf.data(), kp, k);
                // The child's own transform goes in only now, because the checks above tell the
                // first key by the list still being empty. A child from frame 5 with x 10 and one
                // key of frame 8 and y 20 ends up with two keys: frame 5 with x 10, and frame 8
                // with x 10 and y 20.
                if (child.keys.empty() && hasBase) child.keys.push_back(base);
                child.keys.push_back(k);
            }
        }
        // With own transforms and no keys, one key holds for the whole stay. With neither, keys
        // stays empty, and populateSprite() then creates the child with no placement.
        if (child.keys.empty() && hasBase) child.keys.push_back(base);
        return child;
    }

    // f: the transform fields, in the order X .. Visible.
    bool readKey(const Node* const* f, const Path& p, ChildDef::Key& k) const {
        // A field that is absent leaves k as the caller filled it, which is how a key takes over
        // what the one before it had. The result tells whether any field was there, and only the
        // child's own transform uses it.
        bool any = false;
        auto num = [&](int field, const char* name, double& out) {
            if (!f[field]) return;
            out = number(*f[field], Path(p, name));
            any = true;
        };
        num(X, "x", k.x);
        num(Y, "y", k.y);
        num(ScaleX, "scaleX", k.scaleX);
        num(ScaleY, "scaleY", k.scaleY);
        num(Rotation, "rotation", k.rotation);
        num(Alpha, "alpha", k.alpha);
        if (f[Visible]) {
            k.visible = boolean(*f[Visible], Path(p, "visible"));
            any = true;
        }
        return any;
    }

    FrameAction parseAction(const Node& a, const Path& p, const SymbolDef& def) {
        FrameAction act;
        // The short form is for the two actions without an argument. In the object form the value
        // under stop or play is not read, so "stop" and {"stop": true} come to the same.
        if (a.isString()) {
            act.kind = std::string(a.str());
            if (act.kind != "stop" && act.kind != "play") fail(p, "unknown action \"" + act.kind + "\"");
            return act;
        }
        object(a, p);
        onlyKeys(a, p, {"stop", "play", "gotoAndPlay", "gotoAndStop", "sound", "call", "target", "args"});
        for (const char* k : {"stop", "play", "gotoAndPlay", "gotoAndStop", "sound", "call"}) {
            if (!a.contains(k)) continue;
            if (!act.kind.empty()) fail(p, "more than one action (\"" + act.kind + "\" and \"" + k + "\")");
            act.kind = k;
        }
        if (act.kind.empty()) fail(p, "expected one of stop, play, gotoAndPlay, gotoAndStop, sound, call");
        // Keeps a view of act.kind, so the kind must not change from here on.
        const Path ap(p, act.kind);
        const Node& arg = a[act.kind];
        if (act.kind == "gotoAndPlay" || act.kind == "gotoAndStop") {
            if (arg.isString()) {
                std::string label(arg.str());
                if (!def.labels.count(label)) fail(ap, "unknown label \"" + label + "\"");
                // Kept as the label's text, not as its frame number; the frame form below stores a
                // number instead.
                act.arg = label;
            } else {
                act.arg = integer(arg, ap, 1, def.totalFrames);
            }
        } else if (act.kind == "sound" || act.kind == "call") {
            act.arg = string(arg, ap);
            if (act.arg.str().empty()) fail(ap, "empty");
        }
        // A target or arguments on another kind of action would have no effect, so they are
        // refused.
        if (a.contains("target") || a.contains("args")) {
            if (act.kind != "call") fail(p, "target and args belong to call");
        }
        if (act.kind == "call") {
            act.target = a.contains("target") ? string(a["target"], Path(p, "target")) : "parent";
            if (act.target.empty()) fail(Path(p, "target"), "empty");
            if (a.contains("args")) {
                const Node& args = array(a["args"], Path(p, "args"));
                for (auto& v : args) act.args.push_back(Value::fromJson(v.dump()));
            }
        }
        return act;
    }

    TextDef parseText(const Node& t, const Path& p) {
        object(t, p);
        onlyKeys(t, p, {"text", "font", "size", "width", "height", "color", "bold", "multiline", "wordWrap", "align"});
        TextDef d;
        if (t.contains("text")) d.text = string(t["text"], Path(p, "text"));
        if (t.contains("font")) d.font = string(t["font"], Path(p, "font"));
        if (t.contains("size")) d.size = number(t["size"], Path(p, "size"));
        if (t.contains("width")) d.width = number(t["width"], Path(p, "width"));
        if (t.contains("height")) d.height = number(t["height"], Path(p, "height"));
        if (t.contains("color")) d.color = color(t["color"], Path(p, "color"));
        if (t.contains("bold")) d.bold = boolean(t["bold"], Path(p, "bold"));
        if (t.contains("multiline")) d.multiline = boolean(t["multiline"], Path(p, "multiline"));
        if (t.contains("wordWrap")) d.wordWrap = boolean(t["wordWrap"], Path(p, "wordWrap"));
        if (t.contains("align")) {
            d.align = string(t["align"], Path(p, "align"));
            if (!kAligns.count(d.align)) fail(Path(p, "align"), "expected left, right, center or justify");
        }
        // Tested on the final values, so the defaults of TextDef have to pass as well.
        if (d.size <= 0) fail(Path(p, "size"), "expected a positive size");
        if (d.width < 0 || d.height < 0) fail(p, "width and height must not be negative");
        return d;
    }

    SoundDef parseSound(const Node& s, const Path& p) {
        object(s, p);
        // The two forms allow different fields, so which one it is must be settled before
        // onlyKeys() runs.
        if (s.contains("parts")) return parseSequence(s, p);
        onlyKeys(s, p, {"notes", "wave", "volume"});
        SoundDef d;
        const Path notesPath(p, "notes");
        if (!s.contains("notes")) fail(notesPath, "missing");
        const Node& notes = array(s["notes"], notesPath);
        if (notes.size() == 0) fail(notesPath, "expected at least one note");
        for (size_t i = 0; i < notes.size(); ++i) {
            const Path np(notesPath, i);
            if (!notes[i].isArray() || notes[i].size() != 2) fail(np, "expected [frequency Hz, length ms]");
            double hz = number(notes[i][0], Path(np, size_t(0))), ms = number(notes[i][1], Path(np, size_t(1)));
            if (hz < 0 || ms <= 0 || ms > 600000) fail(np, "expected a frequency of 0 or more and a length of 0..600000 ms");
            d.notes.emplace_back(hz, ms);
        }
        if (s.contains("wave")) {
            d.wave = string(s["wave"], Path(p, "wave"));
            if (!kWaves.count(d.wave)) fail(Path(p, "wave"), "unknown wave \"" + d.wave + "\"");
        }
        if (s.contains("volume")) d.volume = number(s["volume"], Path(p, "volume"));
        if (d.volume < 0 || d.volume > 1) fail(Path(p, "volume"), "out of range 0..1");
        return d;
    }

    // A number within min..max (both included), or the default when the field is absent.
    double numberIn(const Node& obj, const char* key, const Path& p, double min, double max, double fallback) const {
        // The default is returned without the range test, so it may lie outside on purpose: a
        // tempo must be 1..1000 when given, yet its absence is 0, which parseSequence() takes to
        // mean times in ms.
        if (!obj.contains(key)) return fallback;
        const Path fp(p, key);
        double d = number(obj[key], fp);
        if (d < min || d > max) fail(fp, "out of range " + shortNumber(min) + ".." + shortNumber(max));
        return d;
    }
    // Writes 0.1 as "0.1", where std::to_string would give "0.100000". A stream keeps six digits,
    // so 600000 stays as it is and 1e9 becomes "1e+09".
    static std::string shortNumber(double d) {
        std::ostringstream o;
        o << d;
        return o.str();
    }

    // The note-sequence form: parts of timed notes, in ms or, with a tempo, in beats.
    SoundDef parseSequence(const Node& s, const Path& p) {
        if (s.contains("notes") || s.contains("wave")) fail(p, "tones (notes, wave) and a note sequence (parts) are one at a time");
        onlyKeys(s, p, {"parts", "tempo", "length", "loop", "volume"});
        SoundDef d;
        d.tempo = numberIn(s, "tempo", p, 1, 1000, 0);
        // 0 stands for no length given. An explicit 0 is within the range here, so the next line
        // refuses it separately.
        d.length = numberIn(s, "length", p, 0, 1e9, 0);
        if (s.contains("length") && d.length <= 0) fail(Path(p, "length"), "expected a length of more than 0");
        if (s.contains("loop")) d.loop = boolean(s["loop"], Path(p, "loop"));
        d.volume = numberIn(s, "volume", p, 0, 1, 0.5);
        const Path partsPath(p, "parts");
        const Node& parts = array(s["parts"], partsPath);
        if (parts.size() == 0) fail(partsPath, "expected at least one part");
        int instruments = 0, drums = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Path pp(partsPath, i);
            // The tempo has to be read before the parts: whether there is one decides the unit of
            // their note times, and with it their limit.
            d.parts.push_back(parsePart(object(parts[i], pp), pp, d.tempo > 0));
            if (d.parts.back().kind == SoundPart::Kind::Instrument) ++instruments;
            if (d.parts.back().kind == SoundPart::Kind::Drums && ++drums > 1) fail(pp, "one drums part at most");
        }
        // Only instrument and drums parts are limited in number; synthesised parts count towards
        // neither limit.
        if (instruments > 15) fail(partsPath, "at most 15 instrument parts");
        // Can be asked only now, with tempo, length and parts all in place. The limit of ten
        // minutes is blamed on the length when the file gives one, else on the parts.
        const double ms = d.lengthMs();
        if (ms > 600000) fail(s.contains("length") ? Path(p, "length") : partsPath, "the sound lasts more than 600000 ms");
        // Note times and the length share a unit, beats or ms, so they are compared as they stand.
        // With a length of 16, a note at 16 fails and one at 15.5 passes, even if it sounds on
        // past the end.
        if (d.length > 0)
            for (size_t i = 0; i < d.parts.size(); ++i)
                for (size_t k = 0; k < d.parts[i].notes.size(); ++k)
                    if (d.parts[i].notes[k].time >= d.length)
                        fail(Path(Path(Path(partsPath, i), "notes"), k), "the note starts at or after the sound's length");
        return d;
    }

    SoundPart parsePart(const Node& j, const Path& p, bool inBeats) {
        SoundPart part;
        // The kind is told by which of the three fields is present, so exactly one must be.
        int kinds = int(j.contains("instrument")) + int(j.contains("drums")) + int(j.contains("wave"));
        if (kinds == 0) fail(p, "expected one of instrument, drums or wave");
        if (kinds > 1) fail(p, "instrument, drums and wave are one at a time");
        if (j.contains("instrument")) {
            part.kind = SoundPart::Kind::Instrument;
            part.instrument = integer(j["instrument"], Path(p, "instrument"), 0, 127);
        } else if (j.contains("drums")) {
            part.kind = SoundPart::Kind::Drums;
            // Its presence has already chosen the kind, so {"drums": false} is refused rather than
            // taken for something else.
            if (!boolean(j["drums"], Path(p, "drums"))) fail(Path(p, "drums"), "expected true");
        } else {
            part.kind = SoundPart::Kind::Synth;
            part.wave = string(j["wave"], Path(p, "wave"));
            if (!kWaves.count(part.wave)) fail(Path(p, "wave"), "unknown wave \"" + part.wave + "\"");
        }
        const bool synth = part.kind == SoundPart::Kind::Synth;
        if (synth)
            onlyKeys(j, p, {"wave", "volume", "notes", "attack", "release", "decay", "filter", "cutoff", "q", "bend", "vibrato"});
        else
            for (const char* k : {"attack", "release", "decay", "filter", "cutoff", "q", "bend", "vibrato"})
                if (j.contains(k)) fail(Path(p, k), "belongs to a synthesised part (wave)");
        // The fields of a synthesised part were caught just above with a message saying where they
        // belong. What fails here is unknown to either sort of part.
        if (!synth) onlyKeys(j, p, {"instrument", "drums", "volume", "notes"});
        part.volume = numberIn(j, "volume", p, 0, 1, 1);
        // The defaults given here apply to synthesised parts only; the others keep those of
        // SoundPart.
        if (synth) {
            part.attack = numberIn(j, "attack", p, 0, 600000, 5);
            part.release = numberIn(j, "release", p, 0, 600000, 30);
            part.decay = numberIn(j, "decay", p, 0, 600000, 0);
            part.q = numberIn(j, "q", p, 0.1, 30, 1);
            part.cutoff = numberIn(j, "cutoff", p, -48, 96, 0);
            part.bend = numberIn(j, "bend", p, -48, 48, 0);
            if (j.contains("filter")) {
                const Path fp(p, "filter");
                part.filter = string(j["filter"], fp);
                if (part.filter != "lowpass" && part.filter != "bandpass" && part.filter != "highpass")
                    fail(fp, "expected lowpass, bandpass or highpass");
            }
            if (j.contains("vibrato")) {
                const Path vp(p, "vibrato");
                const Node& v = array(j["vibrato"], vp);
                if (v.size() != 2) fail(vp, "expected [rate Hz, depth semitones]");
                part.vibratoRate = number(v[0], Path(vp, size_t(0)));
                part.vibratoDepth = number(v[1], Path(vp, size_t(1)));
                if (part.vibratoRate < 0 || part.vibratoRate > 50 || part.vibratoDepth < 0 || part.vibratoDepth > 12)
                    fail(vp, "expected a rate of 0..50 Hz and a depth of 0..12 semitones");
            }
        }
        const Path notesPath(p, "notes");
        if (!j.contains("notes")) fail(notesPath, "missing");
        const Node& notes = array(j["notes"], notesPath);
        if (notes.size() == 0) fail(notesPath, "expected at least one note");
        // In beats this is only a coarse bound, since the time depends on the tempo: at 120 beats
        // a minute, ten minutes are 1200 beats. The real limit is the lengthMs() test in
        // parseSequence().
        const double maxTime = inBeats ? 1e6 : 600000;
        for (size_t i = 0; i < notes.size(); ++i) {
            const Path np(notesPath, i);
            const Node& n = notes[i];
            if (!n.isArray() || n.size() < 3 || n.size() > 4) fail(np, "expected [time, key, length] or [time, key, length, velocity]");
            SoundNote note;
            note.time = number(n[0], Path(np, size_t(0)));
            note.key = number(n[1], Path(np, size_t(1)));
            note.length = number(n[2], Path(np, size_t(2)));
            if (n.size() == 4) note.velocity = number(n[3], Path(np, size_t(3)));
            if (note.time < 0 || note.time > maxTime) fail(Path(np, size_t(0)), "expected a time of 0 or more, within the ten minutes");
            // A synthesised note may lie between two keys, so 60.5 passes there and fails for an
            // instrument or drums.
            if (note.key < 0 || note.key > 127 || (!synth && note.key != std::floor(note.key)))
                fail(Path(np, size_t(1)), synth ? "expected a key of 0..127" : "expected a whole key of 0..127");
            if (note.length <= 0 || note.length > maxTime) fail(Path(np, size_t(2)), "expected a length of more than 0, within the ten minutes");
            if (note.velocity < 1 || note.velocity > 127) fail(Path(np, size_t(3)), "expected a velocity of 1..127");
            part.notes.push_back(note);
        }
        return part;
    }

private:
    // References, so both strings must outlive the parser. Callers make it as a temporary in the
    // same statement that calls parse().
    const std::string& file_;
    const std::string& symbol_;
};

}  // namespace

namespace {
std::string libraryText(const std::string& path) {
    std::optional<std::string> text;
    try {
        // Reading can fail in two ways, by throwing or by giving nothing; both come out as an
        // IOError that names the file.
        text = fileio::readAll(path, Library::kMaxFileBytes);
    } catch (const IOError& e) {
        throw IOError(path + ": cannot be read (" + e.what() + ")");
    }
    if (!text) throw IOError(path + ": cannot be read");
    // *text is a named object's content, so without the move the whole file's text would be
    // copied.
    return std::move(*text);
}
}  // namespace

void Library::loadFile(const std::string& path) { loadJson(libraryText(path), path); }

// A first reading: a name that is defined already is an error, whichever file it came from.
void Library::loadJson(const std::string& text, const std::string& fileName) { loadJson(text, fileName, false); }

// Const although it adds to symbols_, because reading on demand starts from const lookups. again
// is set when readWhole() goes over a file once more: names that came from this very file are then
// skipped, so definitions already handed out by find() are not replaced.
void Library::loadJson(const std::string& text, const std::string& fileName, bool again) const {
    std::optional<JsonTree> tree;
    try {
        tree.emplace(text);
    } catch (const JsonTree::ParseError& e) {
        // Text that is nested too deep may still be valid JSON, so the message does not call it
        // invalid.
        throw Error(fileName + (e.tooDeep ? ": " : ": not valid JSON: ") + e.what());
    }
    const Node& doc = tree->root();
    if (!doc.isObject()) throw Error(fileName + ": expected an object with \"symbols\"");
    for (const Node& m : doc)
        if (m.key() != "symbols") throw Error(fileName + ": " + std::string(m.key()) + ": unknown field");
    if (!doc["symbols"].isObject()) throw Error(fileName + ": symbols: expected an object");
    // Parse everything first so that a bad file adds nothing.
    std::vector<std::unique_ptr<SymbolDef>> parsed;
    forEachMember(doc["symbols"], [&](const Node& body) {
        std::string name(body.key());
        if (name.empty()) throw Error(fileName + ": symbols: empty symbol name");
        if (auto* old = definedIn(name)) {
            if (again && *old == fileName) return;  // read before from this very file
            throw Error(fileName + ": symbol \"" + name + "\": already defined in " + *old);
        }
        parsed.push_back(SymbolParser(fileName, name).parse(body));
    });
    // From here on nothing is checked any more. The loop above has parsed each symbol and found no
    // name taken, so the definitions go in together.
    for (auto& def : parsed) {
        std::string name = def->name;
        symbols_[name] = std::move(def);
    }
}

// Finds where each symbol lies in the text without parsing it, so a mistake inside a symbol comes
// to light only when that symbol is read. False means the text could not be split and nothing was
// added; callers then hand the same text to loadJson().
bool Library::skimJson(const std::shared_ptr<const std::string>& text, const std::string& fileName,
                       bool again) const {
    std::vector<SymbolSpan> spans;
    if (!skimSymbols(*text, spans)) return false;
    // Of repeated names in the file the last holds, as reading it whole keeps them.
    std::map<std::string, Unread> mine;
    for (auto& span : spans) {
        std::string name(span.name);
        if (auto* old = definedIn(name)) {
            if (again && *old == fileName) continue;  // read before from this very file
            throw Error(fileName + ": symbol \"" + name + "\": already defined in " + *old);
        }
        // Each span shares ownership of the text, which therefore stays in memory until the last
        // symbol skimmed from it has been read.
        mine[name] = Unread{text, span.begin, span.size, fileName, 0, {}, false};
    }
    // Gathered apart and merged at the end, so a name clash part way through adds nothing. merge()
    // moves the nodes over and would leave behind a name already there, but definedIn() has ruled
    // that out.
    unread_.merge(mine);
    return true;
}

// Enters the symbols of an unchanged file from the index alone, without opening it. Their text is
// null, which tells read() to fetch them from disk by their place, or from their prepared form.
void Library::addIndexed(const LibraryIndex::File& entry, const std::string& path) {
    // Added straight in, each after the one before (the index lists a file's names in order);
    // a name defined already takes the file's names out again.
    std::vector<UnreadIt> added;
    added.reserve(entry.symbols.size());
    auto hint = unread_.end();
    for (auto& s : entry.symbols) {
        // With symbols_ empty the lookup is skipped, as the insertion below finds a clash within
        // unread_ by itself.
        const std::string* old = symbols_.empty() ? nullptr : definedIn(s.name);
        bool fresh = false;
        if (!old) {
            // The place right after the last insertion is the right hint while names come in
            // rising order, and makes each insertion cheap. A wrong hint costs time but does not
            // misplace the entry.
            if (!added.empty()) hint = std::next(added.back());
            // emplace_hint() returns an iterator either way and does not say whether it inserted,
            // so the size before and after tells. If it did not grow, the iterator is at the entry
            // that holds the name already.
            auto before = unread_.size();
            auto it = unread_.emplace_hint(hint, std::piecewise_construct, std::forward_as_tuple(s.name),
                                           std::forward_as_tuple(Unread{nullptr, size_t(s.begin), size_t(s.size), path,
                                                                        size_t(s.keyBegin), entry.stamp, s.sound,
                                                                        s.preparedAt, s.preparedSize, s.preparedCrc}));
            fresh = unread_.size() > before;
            if (fresh) added.push_back(it);
            else old = &it->second.file;
        }
        if (!fresh) {
            // Built before the erasing, because old may point into one of the entries about to go,
            // as when the index lists a name twice for this file.
            std::string message = path + ": symbol \"" + s.name + "\": already defined in " + *old;
            for (auto it : added) unread_.erase(it);
            throw Error(message);
        }
    }
    // Only after all names went in. readNext() reads these files whole once no symbol is left
    // unread.
    unchecked_.push_back(path);
}

// Reads one symbol's text from the key's opening quote to the closing brace and gives back the
// body alone. Nothing comes back if the file no longer has that symbol at that place; this is no
// error, and read() then reads the file whole.
std::optional<std::string> Library::readSpan(const std::string& name, const Unread& u) const {
    std::optional<std::string> text = fileio::readRange(u.file, u.keyBegin, u.begin + u.size - u.keyBegin, u.stamp);
    if (!text) return std::nullopt;
    // The file must still hold "NAME": {...} there.
    std::string_view t = *text;
    auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    // The first character after the closing quote. For "hero": {...} that is 6, the colon; the
    // brace is then at 8, so the index must have begin 8 past keyBegin.
    size_t i = name.size() + 2;
    if (!t.starts_with('"') || t.substr(1, name.size()) != name || t[name.size() + 1] != '"') return std::nullopt;
    while (i < t.size() && blank(t[i])) ++i;
    if (i >= t.size() || t[i++] != ':') return std::nullopt;
    while (i < t.size() && blank(t[i])) ++i;
    // The brace must be exactly where the index puts the body, and the last byte read must close
    // it.
    if (i != u.begin - u.keyBegin || t[i] != '{' || t.back() != '}') return std::nullopt;
    return text->substr(i);
}

size_t Library::readWhole(const std::string& path) const {
    std::erase(unchecked_, std::string(path));  // path may be one of them
    // Read before the old spans are dropped, so that if the file cannot be read the throw leaves
    // unread_ as it was.
    auto text = std::make_shared<const std::string>(libraryText(path));
    for (auto it = unread_.begin(); it != unread_.end();)
        it = it->second.file == path ? unread_.erase(it) : std::next(it);
    // Either way the symbols already read from this file stay as they are. After a skim the others
    // wait in unread_ with their text in memory; after loadJson() they are in symbols_ at once.
    if (!skimJson(text, path, true)) loadJson(*text, path, true);
    return text->size();
}

std::unique_ptr<SymbolDef> Library::parseSymbol(std::string_view body, const std::string& file,
                                               const std::string& name) {
    std::optional<JsonTree> tree;
    try {
        tree.emplace(body);
    } catch (const JsonTree::ParseError& e) {
        throw Error(file + ": symbol \"" + name + "\": " + (e.tooDeep ? "" : "not valid JSON: ") + e.what());
    }
    return SymbolParser(file, name).parse(tree->root());
}

// Asks the disk for a file's stamp at most once per tick, since many symbols of one file may be
// read in a single tick. A change made during the tick is therefore noticed only in the next one.
// Without a Runtime there is no tick to go by, and each call asks.
std::optional<fileio::FileStamp> Library::stampThisTick(const std::string& file) const {
    if (!Runtime::exists()) return fileio::stampOf(file);
    const uint64_t tick = Runtime::current().tickCount();
    auto [it, added] = stamps_.try_emplace(file);
    // added is tested as well, because a new entry starts with tick 0, which may be the current
    // count.
    if (added || it->second.first != tick) it->second = {tick, fileio::stampOf(file)};
    return it->second.second;
}

// Null for whatever does not match: the file's stamp, the bytes, their checksum or their form.
// read() then goes on to the JSON text, so a stale prepared form costs time but does not fail the
// lookup.
std::unique_ptr<SymbolDef> Library::readPrepared(const std::string& name, const Unread& u) const {
    // The file the form was made from must be as it was indexed, and the form as it was made.
    if (stampThisTick(u.file) != u.stamp) return nullptr;
    std::optional<std::string> bytes = prepared_ ? prepared_->read(u.preparedAt, u.preparedSize) : std::nullopt;
    if (!bytes || preparedCrc(*bytes) != u.preparedCrc) return nullptr;
    auto def = std::make_unique<SymbolDef>();
    if (!readPreparedSymbol(*bytes, *def)) return nullptr;
    // The name and the file are set here from the entry being read.
    def->name = name;
    def->file = u.file;
    return def;
}

// Tries the prepared form first, then the text in memory or the span on disk. On success the
// symbol is in symbols_ and its entry is erased, so the caller's iterator must not be used again.
const SymbolDef* Library::read(UnreadIt it) const {
    const Unread& u = it->second;
    if (!u.text && u.preparedSize) {
        if (auto def = readPrepared(it->first, u)) {
            // Taken before the move. The definition itself stays where it is on the heap, so the
            // pointer remains good.
            const SymbolDef* out = def.get();
            symbols_[it->first] = std::move(def);
            unread_.erase(it);
            return out;
        }
    }
    std::optional<std::string> span;
    if (!u.text) {
        span = readSpan(it->first, u);
        if (!span) {
            // The file is not as it was indexed: read it whole and take the symbol from there.
            const std::string name = it->first, path = u.file;
            // This erases the entry that it and u refer to, which is why the name and the path
            // were copied first.
            readWhole(path);
            // If the file was skimmed, the symbol is back in unread_ with its text in memory, so
            // this second call goes straight to parsing and does not come here again. If it was
            // parsed whole, the symbol is in symbols_. It is in neither if the file no longer has
            // it, and the result is null.
            if (auto again = unread_.find(name); again != unread_.end()) return read(again);
            auto done = symbols_.find(name);
            return done == symbols_.end() ? nullptr : done->second.get();
        }
    }
    std::string_view body = span ? std::string_view(*span) : std::string_view(u.text->data() + u.begin, u.size);
    // If this throws, the entry is still in unread_, so the next lookup tries again and reports
    // the same error.
    std::unique_ptr<SymbolDef> def = parseSymbol(body, u.file, it->first);
    const SymbolDef* out = def.get();
    symbols_[it->first] = std::move(def);
    unread_.erase(it);
    return out;
}

// Needs at least one unread symbol. Returns the size of that symbol's JSON as the measure of work
// done, even when a prepared form was read in its place.
size_t Library::readFirst() const {
    auto it = unread_.begin();
    // Copied now, because both ways below erase the entry.
    const size_t size = it->second.size;
    if (it->second.text || it->second.preparedSize) {
        // A prepared form is read, not parsed: its file is read whole once its symbols are in.
        read(it);
    } else {
        // An indexed file is read whole once rather than a span at a time; its reading counts
        // as its first symbol's.
        const std::string path = it->second.file;
        readWhole(path);
    }
    return size;
}

// One step of the reading, to be called only while something is left: with unread_ empty it takes
// the last of unchecked_.
size_t Library::readNext() const {
    if (!unread_.empty()) return readFirst();
    // Every symbol is in: an indexed file its symbols came from as prepared is read whole now,
    // so that what its size and time do not show is still found.
    const std::string path = unchecked_.back();
    // readWhole() takes the path off unchecked_, which is what lets the loops in readAll() and
    // readAhead() come to an end.
    return readWhole(path);
}

void Library::readAll() const {
    while (!readWholly()) readNext();
}

// Reads on in steps until about the given number of bytes is done, and returns true once nothing
// is left. At least one step is made even for 0 bytes, and the last may overshoot: with a budget
// of 1000 and symbols of 600, 700 and 300, it stops after two, at 1300.
bool Library::readAhead(size_t bytes) {
    if (readWholly()) return true;
    size_t done = 0;
    while (!readWholly() && (done == 0 || done < bytes)) done += readNext();
    if (!readWholly()) return false;
    // The flag is cleared before check() runs, so the check is not repeated by later calls, even
    // when it throws.
    if (std::exchange(checkWhenRead_, false)) check();
    return true;
}

void Library::loadBuiltIn(Reading reading) {
    namespace fs = std::filesystem;
    fs::path dir = Runtime::current().assetPath("library");
    std::error_code ec;
    // With an error code given, is_directory() does not throw, so a folder that cannot be looked
    // at is reported in the same way as a missing one.
    if (!fs::is_directory(dir, ec)) throw IOError(dir.string() + ": no clip library folder");
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no particular order. Sorting makes the order of loading the same
    // each time, and so also which of two files is blamed for a repeated name.
    std::sort(files.begin(), files.end());
    if (reading == Reading::Eager) {
        for (auto& f : files) loadFile(f.string());
        validate();
        return;
    }
    std::optional<LibraryIndex> index;
    if (!indexPath_.empty()) index = readLibraryIndex(indexPath_);
    // An index made for another folder is dropped. The comparison is by path text, with this
    // folder's path normalised, so the index must hold its folder in that form.
    if (index && fs::path(index->folder) != dir.lexically_normal()) index.reset();
    if (index) prepared_ = std::make_unique<fileio::OpenFile>(preparedPathOf(indexPath_));
    for (auto& f : files) {
        const std::string path = f.string();
        const LibraryIndex::File* entry = index ? index->find(f.filename().string()) : nullptr;
        // A file unchanged since it was indexed is not opened at all. One that is new or changed
        // is read now and skimmed, so a partly stale index still helps with the other files.
        if (entry && fileio::stampOf(path) == entry->stamp) {
            addIndexed(*entry, path);
            continue;
        }
        auto shared = std::make_shared<const std::string>(libraryText(path));
        if (!skimJson(shared, path)) loadJson(*shared, path);
    }
    // While symbols are unread their references cannot be checked, so that is left to readAhead()
    // when it reaches the end. If everything was parsed on the way, it is done at once.
    checkWhenRead_ = !unread_.empty();
    if (!checkWhenRead_) validate();
}

// Gives the file that defines the name, or null. It reads nothing, but the string belongs to the
// entry: for an unread symbol the pointer goes bad once that symbol is read.
const std::string* Library::definedIn(const std::string& name) const {
    if (auto it = symbols_.find(name); it != symbols_.end()) return &it->second->file;
    if (auto it = unread_.find(name); it != unread_.end()) return &it->second.file;
    return nullptr;
}

// The first request for a symbol may read the disk and parse, so it can take time and can throw on
// bad data. It also erases from unread_, so a loop over that map must not call this.
const SymbolDef* Library::find(const std::string& name) const {
    if (auto it = symbols_.find(name); it != symbols_.end()) return it->second.get();
    auto it = unread_.find(name);
    return it == unread_.end() ? nullptr : read(it);
}

const SoundDef* Library::findSound(const std::string& className) const {
    const SymbolDef* sym = find(className);
    return sym && sym->kind == "sound" && sym->sound ? &*sym->sound : nullptr;
}

void Library::forEachSound(const std::function<void(const std::string&, const SoundDef&)>& f) const {
    // A sound's text holds its "sound" field: only such unread symbols need reading for this.
    std::vector<std::string> maybe;
    for (auto& [name, u] : unread_)
        if (u.text ? std::string_view(u.text->data() + u.begin, u.size).find("\"sound\"") != std::string_view::npos
                   : u.sound)
            maybe.push_back(name);
    // The names were collected first because find() erases from unread_. The text search may let
    // through a symbol that merely mentions "sound"; it is then read for nothing, and the loop
    // below leaves it out.
    for (auto& name : maybe) find(name);
    for (const auto& [name, sym] : symbols_)
        if (sym->kind == "sound" && sym->sound) f(name, *sym->sound);
}

// Reads nothing. A name is in one of the two maps at a time, so joining them gives no doubles, and
// the sort brings both halves into one order.
std::vector<std::string> Library::names() const {
    std::vector<std::string> out;
    out.reserve(symbols_.size() + unread_.size());
    for (auto& [name, def] : symbols_) out.push_back(name);
    for (auto& [name, u] : unread_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

bool Library::isBuiltInKind(const std::string& symbol) {
    // The same four names that create() makes without a definition. The two lists must agree, or
    // check() would accept a child that create() cannot make, or refuse one it can.
    return symbol == "MovieClip" || symbol == "Sprite" || symbol == "Shape" || symbol == "TextField";
}

void Library::validate() const {
    readAll();
    check();
}

void Library::validateRead() const {
    // Every symbol named by one read is read too, until none is left to read: the checks then
    // see all that the read ones can reach.
    std::vector<const SymbolDef*> todo;
    // Starts from what is read already; symbols that none of these lead to stay unread.
    for (auto& [name, def] : symbols_) todo.push_back(def.get());
    while (!todo.empty()) {
        const SymbolDef* def = todo.back();
        todo.pop_back();
        auto reach = [&](const std::string& s) {
            // read() takes the entry out of unread_, so a symbol is put on the list once at most
            // and symbols that contain one another do not keep the loop going.
            if (auto it = unread_.find(s); it != unread_.end()) todo.push_back(read(it));
        };
        for (auto& c : def->children) reach(c.symbol);
        for (auto& [frame, list] : def->actions)
            for (auto& a : list)
                if (a.kind == "sound") reach(a.arg.toString());
    }
    check();
}

// Gathers the problems of all the read symbols into one Error, a line each, instead of stopping at
// the first. Callers have first read whatever these symbols refer to, so the find() calls below
// add nothing to symbols_ while it is being walked.
void Library::check() const {
    std::string problems;
    // Without a Runtime there is no registry, and a child that only a registered class can make is
    // reported as unknown.
    const ClassRegistry* classes = Runtime::exists() ? &Runtime::current().classes() : nullptr;
    for (auto& [name, def] : symbols_) {
        for (size_t i = 0; i < def->children.size(); ++i) {
            const std::string& s = def->children[i].symbol;
            // A child may name a library symbol, a built-in kind or a registered class. A sound
            // passes this test, being a symbol, and is then reported by itself.
            if (find(s) || isBuiltInKind(s) || (classes && classes->factory(s))) {
                const SymbolDef* target = find(s);
                if (target && target->kind == "sound") {
                    problems += def->file + ": symbol \"" + name + "\": children[" + std::to_string(i) +
                                "].symbol: \"" + s + "\" is a sound, not a display object\n";
                }
                continue;
            }
            problems += def->file + ": symbol \"" + name + "\": children[" + std::to_string(i) +
                        "].symbol: unknown symbol \"" + s + "\"\n";
        }
        // A sound action naming no sound would be skipped silently at run time.
        for (auto& [frame, list] : def->actions) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].kind != "sound") continue;
                const std::string s = list[i].arg.toString();
                const SymbolDef* target = find(s);
                if (target && target->kind == "sound") continue;
                problems += def->file + ": symbol \"" + name + "\": actions." + std::to_string(frame) + "[" +
                            std::to_string(i) + "].sound: " +
                            (target ? "\"" + s + "\" is not a sound" : "unknown sound \"" + s + "\"") + "\n";
            }
        }
    }
    problems += checkNesting(classes);
    if (!problems.empty()) {
        // Drops the last line's newline.
        problems.pop_back();
        throw Error(problems);
    }
}

std::string Library::checkNesting(const ClassRegistry* classes) const {
    // Depth-first over "contains" edges, without recursion (a hostile chain can be long): a
    // child leading back to a symbol still open is a cycle; the height of a finished symbol is
    // its longest chain of nested children.
    auto makesChildren = [&](const SymbolDef& d) {
        // create() gives a text symbol no children and refuses to make a sound, so their lists
        // lead nowhere, unless a registered class makes the object and may be a kind that takes
        // children.
        return (d.kind != "text" && d.kind != "sound") || (classes && classes->factory(d.name));
    };
    // kNew must stay the first value: looking up a symbol not seen yet adds it to the map with a
    // zero, which has to mean new.
    enum Color : uint8_t { kNew, kOpen, kDone };
    std::unordered_map<const SymbolDef*, Color> color;
    std::unordered_map<const SymbolDef*, size_t> height;
    struct Step {
        const SymbolDef* def;
        // The index of the child to look at when the walk comes back to this step.
        size_t next;
    };
    std::vector<Step> path;
    std::string problems;
    const SymbolDef* deepest = nullptr;
    for (auto& [name, top] : symbols_) {
        if (color[top.get()] != kNew) continue;
        color[top.get()] = kOpen;
        path.push_back({top.get(), 0});
        while (!path.empty()) {
            const SymbolDef* def = path.back().def;
            // Moved on before going down into the child, so that on return the walk goes on with
            // the one after it.
            size_t i = path.back().next++;
            if (!makesChildren(*def) || i >= def->children.size()) {
                // The height is one more than the greatest among its children, and 0 without any:
                // for A holding B holding C, C is 0, B is 1 and A is 2. A child still open is part
                // of a cycle and is not counted, having no height yet.
                size_t h = 0;
                if (makesChildren(*def))
                    for (auto& c : def->children)
                        if (const SymbolDef* t = find(c.symbol); t && color[t] == kDone) h = std::max(h, height[t] + 1);
                height[def] = h;
                color[def] = kDone;
                // Only the symbol with the longest chain is reported, not each one that lies above
                // the limit.
                if (h > kMaxNesting && (!deepest || h > height[deepest])) deepest = def;
                path.pop_back();
                continue;
            }
            const SymbolDef* target = find(def->children[i].symbol);
            // A built-in kind or a registered class has no definition to go into, and an unknown
            // name was already reported by check().
            if (!target) continue;
            if (color[target] == kNew) {
                color[target] = kOpen;
                path.push_back({target, 0});
            } else if (color[target] == kOpen) {
                // The path is written from the repeated symbol on, not from where the walk began.
                // With X, A, B open and B holding A, the message says A -> B -> A and leaves out
                // X.
                std::string cycle;
                bool on = false;
                for (auto& step : path) {
                    on = on || step.def == target;
                    if (on) cycle += step.def->name + " -> ";
                }
                problems += def->file + ": symbol \"" + def->name + "\": children[" + std::to_string(i) +
                            "].symbol: symbol cycle " + cycle + target->name + "\n";
            }
        }
    }
    if (deepest)
        problems += deepest->file + ": symbol \"" + deepest->name + "\": children nest deeper than " +
                    std::to_string(kMaxNesting) + " symbols\n";
    return problems;
}

struct SymbolDef::Drawn {
    Graphics g;
    // The pointers lead into the art lists of the same SymbolDef, so those lists must not change
    // once a drawing is kept.
    std::vector<std::pair<const ArtDef*, Rectangle>> captions;  // each with its box
};

namespace {

Ref<DisplayObject> makeCaption(const ArtDef& a, Rectangle box, size_t index) {
    auto field = make<TextField>();
    // Numbered from the second on: caption, caption2, caption3.
    field->setName(index == 0 ? "caption" : "caption" + std::to_string(index + 1));
    // An empty box gives nothing to centre in, so the caption gets one at the origin, at least 100
    // wide and one and a half times the text size high: 100 by 18 for size 12.
    if (box.isEmpty()) box = {0, 0, std::max(box.width, 100.0), std::max(box.height, a.size * 1.5)};
    TextDef def;
    def.text = a.text;
    def.size = a.size;
    def.color = a.fill.value_or(0);
    def.align = "center";
    def.width = box.width;
    def.height = box.height;
    applyTextDef(*field, def);
    field->selectable = false;
    field->setMouseEnabled(false);  // the art below takes the pointer
    if (a.opacity < 1) field->setAlpha(a.opacity);
    field->setX(box.x);
    // Centred vertically in its box (the field has a 2-pixel gutter above and below).
    double h = field->textHeight() + 4;
    // In a box 30 high, text of height 16 makes h 20, so the field starts 5 below the top. Text
    // taller than its box starts at the top edge instead of above it. The height is known only
    // because applyTextDef() has set the text and format already.
    field->setY(box.y + std::max(0.0, (box.height - h) / 2));
    return field;
}

// Draws the shapes of art into g; each caption comes back with its box: its own, or the bounds
// of what is drawn before it.
void drawShapes(Graphics& g, const std::vector<ArtDef>& art, std::vector<std::pair<const ArtDef*, Rectangle>>& captions) {
    for (const ArtDef& a : art) {
        if (a.kind == "caption") {
            captions.emplace_back(&a, a.args.size() == 4 ? Rectangle{a.args[0], a.args[1], a.args[2], a.args[3]}
                                                         : g.bounds());
            continue;
        }
        if (a.line)
            g.lineStyle(a.lineWidth, *a.line, a.opacity, a.cap, a.join);
        else
            g.lineStyle();
        // An open line is never filled, even if its art names a fill.
        bool filled = a.fill && a.kind != "line";
        if (filled && a.gradient) {
            // A copy, since the definition is shared by all who draw it. Each stop's alpha is
            // multiplied by the shape's own values: a stop of 1 with fillAlpha 0.5 and opacity 0.5
            // is drawn at 0.25.
            GradientFill grad = *a.gradient;
            for (double& alpha : grad.alphas) alpha *= a.fillAlpha * a.opacity;
            g.beginGradientFill(grad);
        } else if (filled) {
            g.beginFill(*a.fill, a.fillAlpha * a.opacity);
        }
        const auto& v = a.args;
        if (a.kind == "rect") g.drawRect(v[0], v[1], v[2], v[3]);
        else if (a.kind == "roundRect") g.drawRoundRect(v[0], v[1], v[2], v[3], v[4], v.size() > 5 ? v[5] : NAN);
        else if (a.kind == "circle") g.drawCircle(v[0], v[1], v[2]);
        else if (a.kind == "ellipse") g.drawEllipse(v[0], v[1], v[2], v[3]);
        else if (a.kind == "polygon") g.drawPolygon(a.points);
        else if (a.kind == "path") drawPathData(g, a.path);
        else if (a.kind == "line" && !a.points.empty()) {
            g.moveTo(a.points[0].x, a.points[0].y);
            for (size_t i = 1; i < a.points.size(); ++i) g.lineTo(a.points[i].x, a.points[i].y);
        }
        if (filled) g.endFill();
    }
    // Leaves no line style behind, so whatever is drawn into g next does not get the last shape's
    // outline.
    g.lineStyle();
}

}  // namespace

// Draws on top of what g holds already and keeps nothing, whereas drawSymbolArt() replaces g with
// the kept drawing.
std::vector<Ref<DisplayObject>> drawArt(Graphics& g, const std::vector<ArtDef>& art) {
    std::vector<std::pair<const ArtDef*, Rectangle>> boxes;
    drawShapes(g, art, boxes);
    std::vector<Ref<DisplayObject>> captions;
    for (auto& [a, box] : boxes) captions.push_back(makeCaption(*a, box, captions.size()));
    return captions;
}

namespace {

// Makes a frame's drawing when it is first asked for and keeps it in the definition. Frames
// without art of their own share the one under 0, a key free for this because frameKey() accepts
// no frame below 1. A clip of 100 frames with art for frame 5 alone has two drawings at most.
const SymbolDef::Drawn& keptDrawing(const SymbolDef& def, int frame) {
    auto own = def.frameArt.find(frame);
    if (own == def.frameArt.end()) frame = 0;
    std::shared_ptr<const SymbolDef::Drawn>& kept = def.drawn[frame];
    if (!kept) {
        // The frame's art goes over the symbol's, its captions numbered on from the symbol's.
        auto d = std::make_shared<SymbolDef::Drawn>();
        drawShapes(d->g, def.art, d->captions);
        if (frame) drawShapes(d->g, own->second, d->captions);
        kept = std::move(d);
    }
    return *kept;
}

}  // namespace

std::vector<Ref<DisplayObject>> drawSymbolArt(Graphics& g, const SymbolDef& def, int frame) {
    const SymbolDef::Drawn& kept = keptDrawing(def, frame);
    // Replaces whatever g held. The captions are made anew each time, because a display object can
    // sit in only one parent.
    g = kept.g;
    std::vector<Ref<DisplayObject>> captions;
    for (auto& [a, box] : kept.captions) captions.push_back(makeCaption(*a, box, captions.size()));
    return captions;
}

// Lends the kept drawing without making any caption, and reports that there are some, for the
// caller to deal with. The reference is good as long as the definition lives.
const Graphics& symbolDrawing(const SymbolDef& def, int frame, bool& hasCaptions) {
    const SymbolDef::Drawn& kept = keptDrawing(def, frame);
    hasCaptions = !kept.captions.empty();
    return kept.g;
}

// Sets all seven transform fields, so nothing of the object's earlier placement is left.
void applyKey(DisplayObject& obj, const ChildDef::Key& k) {
    obj.setX(k.x);
    obj.setY(k.y);
    obj.setScaleX(k.scaleX);
    obj.setScaleY(k.scaleY);
    obj.setRotation(k.rotation);
    obj.setAlpha(k.alpha);
    obj.setVisible(k.visible);
}

void applyTextDef(TextField& field, const TextDef& def) {
    field.setFieldSize(def.width, def.height);
    TextFormat f;
    f.font = def.font;
    f.size = def.size;
    f.color = def.color;
    f.bold = def.bold;
    f.align = def.align;
    field.setDefaultTextFormat(f);
    field.multiline = def.multiline;
    field.setWordWrap(def.wordWrap);
    // Set last, so that the text comes in with the format, size and wrapping already in place.
    field.setText(def.text);
}

namespace {
// A sprite symbol has no playhead: its art and its frame-1 children are placed once.
void populateSprite(Sprite& sprite, const SymbolDef& def) {
    // Captions go in from index 0 up, which puts them beneath any children the sprite's class
    // added when it was made.
    int i = 0;
    // Over whatever its class drew when made; a sprite its class left alone takes the kept drawing.
    Graphics& g = sprite.graphics();
    // drawSymbolArt() would overwrite the class's drawing, so it is used only on graphics still at
    // version 0; otherwise drawArt() draws over what is there. Both return the captions to add.
    for (auto& caption : g.version() == 0 ? drawSymbolArt(g, def, 0) : drawArt(g, def.art))
        sprite.addChildAt(caption, i++);
    std::vector<const ChildDef*> kids;
    for (auto& c : def.children)
        if (c.first == 1) kids.push_back(&c);
    // Lowest depth first, with ties in list order, since each addChild() goes on top of the one
    // before.
    std::stable_sort(kids.begin(), kids.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    for (auto* c : kids) {
        absorb([&] {
            // The first key places the child for good, as a sprite does not move along a timeline.
            const ChildDef::Key* at = c->keys.empty() ? nullptr : &c->keys.front();
            sprite.addChild(Runtime::current().library().create(c->symbol, c->name, at));
        });
    }
}

template <class T>
Ref<DisplayObject> makeIn(const std::string& name, const SymbolDef* def, std::function<void(DisplayObject&)> place) {
    // Declared ahead of scope, so that on the way out, also by a throw, scope is gone before the
    // object can be.
    Ref<T> obj;
    detail::ConstructScope scope(typeid(T), name, def, std::move(place));
    // scope must already stand here, since it carries the name, symbol and placement while the
    // constructor runs. afterConstruct() follows once make_shared has handed over the finished
    // object, which is not so inside the constructor.
    obj = std::make_shared<T>();
    obj->afterConstruct();
    return obj;
}
}  // namespace

// A registered class goes first, even when the library has a symbol of that name, then the
// symbol's own kind; the four built-in names count only when the library has no such symbol.
// Sounds and unknown names throw, as does nesting of constructions beyond kMaxMakeDepth.
Ref<DisplayObject> Library::create(const std::string& symbol, const std::string& instanceName,
                                   const ChildDef::Key* at) const {
    const SymbolDef* def = find(symbol);
    auto& rt = Runtime::current();
    // validate() refuses cycles in the data; this also stops code that makes itself over and over.
    if (rt.constructStack().size() >= kMaxMakeDepth)
        throw RangeError("objects made inside one another deeper than " + std::to_string(kMaxMakeDepth) +
                         " levels, at \"" + symbol + "\"");
    std::function<void(DisplayObject&)> place;
    // The key is copied into the function, so it does not depend on the caller's pointer staying
    // good.
    if (at) place = [key = *at](DisplayObject& obj) { applyKey(obj, key); };
    Ref<DisplayObject> obj;
    if (auto* factory = rt.classes().factory(symbol)) {
        obj = (*factory)(instanceName, def, std::move(place));
        if (!obj) throw Error("the class registered for \"" + symbol + "\" made nothing");
    } else if (!def) {
        if (symbol == "MovieClip") return makeIn<MovieClip>(instanceName, nullptr, std::move(place));
        if (symbol == "Sprite") return makeIn<Sprite>(instanceName, nullptr, std::move(place));
        if (symbol == "Shape") return makeIn<Shape>(instanceName, nullptr, std::move(place));
        if (symbol == "TextField") return makeIn<TextField>(instanceName, nullptr, std::move(place));
        throw ArgumentError("no library symbol \"" + symbol + "\"");
    } else if (def->kind == "sound") {
        throw ArgumentError("library symbol \"" + symbol + "\" is a sound, not a display object");
    } else if (def->kind == "clip" || def->kind == "button") {
        return makeIn<MovieClip>(instanceName, def, std::move(place));
    } else if (def->kind == "text") {
        obj = makeIn<TextField>(instanceName, def, std::move(place));
    } else {
        obj = makeIn<Sprite>(instanceName, def, std::move(place));
    }
    // A class without a library symbol has no art, children or text to be given.
    if (!def) return obj;
    // From here on the object's real type decides, not the symbol's kind, as a registered class
    // may make something else: a text symbol whose class is a Sprite gets art and children, not
    // text.
    if (!dynamic_cast<MovieClip*>(obj.get())) obj->setSymbolName(symbol);
    // Classes that are not clips get their art, children and text here (a clip builds its own).
    if (auto* field = dynamic_cast<TextField*>(obj.get())) {
        if (def->text) applyTextDef(*field, *def->text);
    } else if (auto* sprite = dynamic_cast<Sprite*>(obj.get()); sprite && !dynamic_cast<MovieClip*>(sprite)) {
        populateSprite(*sprite, *def);
    }
    return obj;
}

}  // namespace rt
