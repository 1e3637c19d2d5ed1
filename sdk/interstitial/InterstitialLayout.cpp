/*
 * Turns the service's JSON into positions, picture names and colours, or into a refusal with its
 * reason. layoutInterstitial reads the first game and the frame template through small helpers
 * that swap unusable values for a fallback and clamp numbers to a range, so odd details do not
 * refuse the data; a lacking game, template, creative, frame or close picture does. Positions are
 * in the units of the default clip size, not in screen pixels. No state is kept between calls, so
 * callers can test data first and lay them out later with the same result.
 */
#include "sdk/interstitial/InterstitialLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace game {

namespace {

// InterstitialAds takes twice this inset, 4, off the creative's width and height; the two must
// change together.
constexpr int kInset = 2;  // the creative lies this far inside the frame
// Compared with screenRatio(): a 16:9 screen gives 133 and takes the 177 pictures, a 16:10 screen
// gives 120 and takes the 150 ones.
constexpr int kRatioThreshold = 123;
constexpr size_t kMaxText = 200;  // characters of an extra text
constexpr size_t kMaxFilters = 4;

// A number of the data, or the fallback when it is absent or no finite number.
double number(const rt::Value& v, double fallback) {
    if (v.isNullish() || v.isArray() || v.isObject()) return fallback;
    double d = v.toNumber();
    // A NaN would pass through the clamps built on this function, so it is stopped here.
    return std::isfinite(d) ? d : fallback;
}

double clamped(const rt::Value& v, double fallback, double lo, double hi) {
    return std::clamp(number(v, fallback), lo, hi);
}

bool flag(const rt::Value& v) {
    return !v.isNullish() && v.toBool();
}

// Numbers are accepted as text too; other kinds give an empty string, which the callers treat as
// absent.
std::string text(const rt::Value& v) {
    if (v.isString()) return v.str();
    if (v.isNumber()) return v.toString();
    return {};
}

// A picture list of the template: "default" gives the built-in name of the ratio, a list its
// entry nearest to the screen; anything else gives nothing.
std::string pictureChoice(const rt::Value& v, const std::string& stem, int defaultRatio, int screen) {
    if (v.isString() && v.str() == "default") return stem + std::to_string(defaultRatio);
    if (!v.isArray()) return {};
    std::vector<std::string> names;
    std::vector<int> ratios;
    // names and ratios grow together, so an index found in one fits the other. Empty entries are
    // left out of both.
    for (size_t i = 0; i < v.length(); ++i) {
        std::string n = text(v.at(i));
        if (n.empty()) continue;
        names.push_back(n);
        ratios.push_back(pictureRatio(n));
    }
    int at = nearestRatio(ratios, screen);
    return at < 0 ? std::string() : names[size_t(at)];
}

// A font family name of letters, digits and spaces; anything else keeps the game's font.
std::optional<std::string> fontName(const rt::Value& v) {
    std::string f = text(v);
    if (f.empty() || f.size() > 40) return std::nullopt;
    for (unsigned char c : f)
        if (!std::isalnum(c) && c != ' ') return std::nullopt;
    return f;
}

uint32_t colour(const rt::Value& v, uint32_t fallback) {
    // The fallback -1 marks an unusable value, so absent and negative colours both end in the
    // caller's default. The mask keeps the lower 24 bits: 0xFF112233 becomes 0x112233.
    double d = number(v, -1);
    if (d < 0) return fallback;
    return uint32_t(int64_t(d) & 0xFFFFFF);
}

// The members a glow and a shadow share, from the filter's entry or its defaults; blurs up to
// 32, strength up to 8, quality up to 3, so no entry can make a filter that costs a frame.
template <class F>
std::shared_ptr<F> bounded(const rt::Value& f, uint32_t color, double blur, double strength) {
    auto out = std::make_shared<F>();
    out->color = colour(f.get("color"), color);
    out->alpha = clamped(f.get("alpha"), 1, 0, 1);
    out->blurX = clamped(f.get("blurX"), blur, 0, 32);
    out->blurY = clamped(f.get("blurY"), blur, 0, 32);
    out->strength = clamped(f.get("strength"), strength, 0, 8);
    out->quality = int(clamped(f.get("quality"), 1, 1, 3));
    out->inner = flag(f.get("inner"));
    return out;
}

rt::FilterList filtersOf(const rt::Value& list) {
    rt::FilterList out;
    if (!list.isArray()) return out;
    // The limit counts filters taken, not entries read, so unknown types use up none of the four
    // places.
    for (size_t i = 0; i < list.length() && out.size() < kMaxFilters; ++i) {
        rt::Value f = list.at(i);
        if (!f.isObject()) continue;
        std::string type = text(f.get("type"));
        if (type == "glow") {
            auto g = bounded<rt::GlowFilter>(f, 0xFF0000, 6, 2);
            g->knockout = flag(f.get("knockout"));
            out.push_back(g);
        } else if (type == "shadow") {
            auto s = bounded<rt::DropShadowFilter>(f, 0, 4, 1);
            s->distance = clamped(f.get("distance"), 4, -64, 64);
            s->angle = clamped(f.get("angle"), 45, -360, 360);
            out.push_back(s);
        }
    }
    return out;
}

// Only what places and shows an element is taken from the data; nothing else of the element can
// be set (no html text, masks, filters beyond the list, sizes beyond the screen).
std::optional<IntrsElement> element(const rt::Value& e, double frameX, double frameY, int W, int H) {
    if (!e.isObject()) return std::nullopt;
    std::string type = text(e.get("type"));
    IntrsElement el;
    if (type == "bmp") {
        el.picture = true;
        el.bmd = text(e.get("bmd"));
        auto side = [&](const char* key) {
            double d = number(e.get(key), 0);
            // Exactly -1 is passed on to the picture loader, as the close button does for its own
            // size; other negative sizes become 0.
            return d == -1 ? -1.0 : std::clamp(d, 0.0, 2.0 * DEFAULT_MC_WIDTH);
        };
        el.width = side("width");
        el.height = side("height");
    } else if (type == "txt") {
        el.picture = false;
        el.text = text(e.get("text")).substr(0, kMaxText);
        el.fieldWidth = clamped(e.get("width"), 100, 1, DEFAULT_MC_WIDTH);
        el.fieldHeight = clamped(e.get("height"), 30, 1, DEFAULT_MC_HEIGHT);
        rt::TextFormat& f = el.format;
        f.font = fontName(e.get("font"));
        // A member that is absent stays unset in the format, which differs from setting it to a
        // default.
        if (!e.get("size").isNullish()) f.size = clamped(e.get("size"), 12, 6, 120);
        if (!e.get("color").isNullish()) f.color = colour(e.get("color"), 0);
        if (!e.get("bold").isNullish()) f.bold = flag(e.get("bold"));
        if (!e.get("italic").isNullish()) f.italic = flag(e.get("italic"));
        if (!e.get("underline").isNullish()) f.underline = flag(e.get("underline"));
        std::string align = text(e.get("align"));
        if (align == "left" || align == "right" || align == "center" || align == "justify") f.align = align;
    } else {
        return std::nullopt;
    }
    el.alpha = clamped(e.get("alpha"), 1, 0, 1);
    el.scaleX = clamped(e.get("scaleX"), 1, -4, 4);
    el.scaleY = clamped(e.get("scaleY"), 1, -4, 4);
    double ownX = clamped(e.get("x"), 0, -DEFAULT_MC_WIDTH, DEFAULT_MC_WIDTH);
    double ownY = clamped(e.get("y"), 0, -DEFAULT_MC_HEIGHT, DEFAULT_MC_HEIGHT);
    // xi and yi are percentages of the frame's size, counted from its corner. With x 10, the frame
    // at 100, W 800 and xi 50, the element lands at 10 + 100 + 400 = 510.
    el.x = ownX + frameX + W * clamped(e.get("xi"), 0, -100, 200) / 100;
    el.y = ownY + frameY + H * clamped(e.get("yi"), 0, -100, 200) / 100;
    el.filters = filtersOf(e.get("filtersArr"));
    return el;
}

InterstitialLayout refused(std::string why) {
    InterstitialLayout l;
    l.why = std::move(why);
    return l;
}

}  // namespace

int screenRatio(int width, int height) {
    // A size that is not known yet gives 0, which also avoids dividing by zero.
    if (width <= 0 || height <= 0) return 0;
    // In whole numbers: 100 x (w / h) / (4 / 3) comes out exact for 4:3 screens.
    return int(int64_t(100) * width * DEFAULT_MC_HEIGHT / (int64_t(height) * DEFAULT_MC_WIDTH));
}

// Reads the three digits before a four-character ending: "frame_150.png" gives 150. Shorter names,
// or ones such as "150.jpeg" where other characters stand in that place, give 0.
int pictureRatio(const std::string& name) {
    if (name.size() < 7) return 0;
    std::string digits = name.substr(name.size() - 7, 3);
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

int nearestRatio(const std::vector<int>& ratios, int screen) {
    if (ratios.empty()) return -1;
    int best = 0;
    int smallest = 1000;
    // Walks from the end and replaces only on a smaller distance, so the later of two equals wins:
    // for 110 and 130 with screen 120 the index is 1. When every distance is 1000 or more, the
    // first entry is taken.
    for (int i = int(ratios.size()) - 1; i >= 0; --i) {
        int d = std::abs(ratios[size_t(i)] - screen);
        if (d < smallest) {
            smallest = d;
            best = i;
        }
    }
    return best;
}

// The checks return as soon as a needed part is lacking, and ok is set last, so a layout with ok
// is complete. Only the first game is read, the same one that shownGame() gives.
InterstitialLayout layoutInterstitial(const rt::Value& data, int screen) {
    if (!data.isObject()) return refused("no data");
    rt::Value games = data.get("games");
    if (!games.isArray() || games.length() == 0 || !games.at(0).isObject()) return refused("no game");
    rt::Value t = data.get("frame_template");
    if (!t.isObject()) return refused("no frame_template");

    InterstitialLayout l;
    l.defaultRatio = screen > kRatioThreshold ? 177 : 150;
    // The lower bound of 10 percent keeps the frame, and with it the creative, from shrinking to
    // nothing.
    double fw = clamped(t.get("fill_width"), 100, 10, 100);
    double fh = clamped(t.get("fill_height"), 100, 10, 100);
    l.W = int(DEFAULT_MC_WIDTH * fw / 100);
    l.H = int(DEFAULT_MC_HEIGHT * fh / 100);
    l.bgColor = colour(t.get("bg_color"), 0);
    l.bgAlpha = clamped(t.get("bg_alpha"), 0, 0, 100) / 100;

    // The creative nearest to the screen ratio.
    rt::Value set = games.at(0).get("creative_set");
    // Filled side by side, so the nearest ratio's index also finds its address. A creative without
    // an address is skipped in both.
    std::vector<int> ratios;
    std::vector<std::string> urls;
    if (set.isArray())
        for (size_t i = 0; i < set.length(); ++i) {
            rt::Value c = set.at(i);
            if (!c.isObject() || text(c.get("creative_url")).empty()) continue;
            ratios.push_back(int(number(c.get("ratio"), 0)));
            urls.push_back(text(c.get("creative_url")));
        }
    int at = nearestRatio(ratios, screen);
    if (at < 0) return refused("no creative");
    l.creative.name = urls[size_t(at)];

    std::string xa = text(t.get("x_align")), ya = text(t.get("y_align"));
    // The inset is part of the creative's position from the start; the frame gets its own by
    // taking it off again below.
    double x = clamped(t.get("x_offset"), 0, -DEFAULT_MC_WIDTH, DEFAULT_MC_WIDTH) + kInset;
    double y = clamped(t.get("y_offset"), 0, -DEFAULT_MC_HEIGHT, DEFAULT_MC_HEIGHT) + kInset;
    // With fill_width 80 a fifth of the width is free: "center" moves by a tenth, "right" by the
    // whole fifth, and other values stay at the left. The offset is added on top.
    if (xa == "center")
        x += DEFAULT_MC_WIDTH * (1 - fw / 100) / 2;
    else if (xa == "right")
        x += DEFAULT_MC_WIDTH * (1 - fw / 100);
    if (ya == "center")
        y += DEFAULT_MC_HEIGHT * (1 - fh / 100) / 2;
    else if (ya == "bottom")
        y += DEFAULT_MC_HEIGHT * (1 - fh / 100);
    l.creative.x = x;
    l.creative.y = y;

    l.frame.name = pictureChoice(t.get("pic_frame"), "frame_default_", l.defaultRatio, screen);
    if (l.frame.name.empty()) return refused("no frame picture");
    l.frame.x = x - kInset;
    l.frame.y = y - kInset;

    l.close = pictureChoice(t.get("pic_btn_close"), "close_default_", l.defaultRatio, screen);
    if (l.close.empty()) return refused("no close picture");
    double scale = number(t.get("btn_close_scale"), 0);
    // 0 stays 0 and means no scaling, which applyTemplate turns into 1. Otherwise 150 gives 1.5,
    // and 10 is raised to 25 and gives 0.25.
    l.closeScale = scale == 0 ? 0 : std::clamp(scale, 25.0, 400.0) / 100;
    // On the frame, and the frame's point on the screen: the close button can always be pressed.
    l.closeX = std::clamp(l.frame.x + l.W * clamped(t.get("btn_close_x"), 100, 0, 100) / 100, 0.0,
                          double(DEFAULT_MC_WIDTH));
    l.closeY = std::clamp(l.frame.y + l.H * clamped(t.get("btn_close_y"), 0, 0, 100) / 100, 0.0,
                          double(DEFAULT_MC_HEIGHT));

    rt::Value extra = t.get("additional_elements");
    // Entries that element() turns down are skipped without refusing the layout, and only accepted
    // ones count towards the limit.
    if (extra.isArray())
        for (size_t i = 0; i < extra.length() && l.elements.size() < MAX_ELEMENTS; ++i)
            if (auto el = element(extra.at(i), l.frame.x, l.frame.y, l.W, l.H)) l.elements.push_back(*el);
    l.ok = true;
    return l;
}

}  // namespace game
