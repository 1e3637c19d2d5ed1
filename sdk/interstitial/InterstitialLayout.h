#pragma once
// The house interstitial's layout, worked out from the service's data alone: which creative,
// frame and close pictures a screen ratio takes, where each lies in the interstitial's own
// 1280 x 960 space, the backdrop, and the extra elements. The service's data are untrusted: a
// layout is refused unless it has a first game with a creative, a frame and a close picture, and
// every number is held to a sane range (the close button always lies on the screen; at most 20
// extra elements, each with only a position, size, opacity, scale, plain text and a few bounded
// filters).
//   auto layout = game::layoutInterstitial(data, game::screenRatio(1920, 1080));
//   if (layout.ok) ... layout.creative.x ...
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/Filters.h"
#include "runtime/text/TextField.h"

namespace game {

struct IntrsPlace {
    std::string name;  // a built-in name or an address
    double x = 0, y = 0;
};

struct IntrsElement {
    bool picture = true;           // "bmp"; otherwise "txt"
    std::string bmd;               // the picture's name or address
    double width = 0, height = 0;  // -1 keeps the picture's own dimension
    double x = 0, y = 0;           // in the interstitial's space, the frame's corner and xi/yi added
    double alpha = 1, scaleX = 1, scaleY = 1;
    std::string text;
    rt::TextFormat format;
    double fieldWidth = 100, fieldHeight = 30;
    rt::FilterList filters;
};

struct InterstitialLayout {
    bool ok = false;
    std::string why;  // when not ok
    int defaultRatio = 150;
    int W = 0, H = 0;     // the frame's size
    IntrsPlace creative;  // drawn at (W - 4) x (H - 4)
    IntrsPlace frame;     // drawn at W x H
    std::string close;    // the close picture, centred on closeX, closeY
    double closeX = 0, closeY = 0;
    double closeScale = 0;  // 0 keeps the picture's scale
    uint32_t bgColor = 0;
    double bgAlpha = 0;  // the backdrop's target opacity, 0..1
    std::vector<IntrsElement> elements;
};

constexpr int DEFAULT_MC_WIDTH = 1280, DEFAULT_MC_HEIGHT = 960;
constexpr size_t MAX_ELEMENTS = 20;

// 100 x (width / height) / (1280 / 960), truncated; 0 for a screen without a size.
int screenRatio(int width, int height);
// The ratio in a picture's name: the three characters before its last four, as an integer
// ("frame_150.png" gives 150); 0 when they are no number.
int pictureRatio(const std::string& name);
// Of the ratios, the index of the one nearest to the screen ratio: walking from the last to the
// first, a smaller distance wins (a tie keeps the later entry); when all lie 1000 or more away,
// the first. -1 for an empty list.
int nearestRatio(const std::vector<int>& ratios, int screen);

// The layout of the first game of the data (the `interstitials` object) on a screen of the ratio.
InterstitialLayout layoutInterstitial(const rt::Value& data, int screen);

}  // namespace game
