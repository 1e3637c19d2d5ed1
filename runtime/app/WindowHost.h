#pragma once
// The SDL2 window host (makeWindowHost in Host.h makes one). The pieces below are plain
// functions so they can be checked without a window.
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"

namespace rt {

class Host;
class BitmapData;

// Stage coordinates to window coordinates for a window of w x h, by the stage's scale mode
// (exactFit stretches both ways, showAll letterboxes, noBorder fills and crops, noScale keeps
// 1:1) and alignment ("" centres; T, B, L, R pin the stage to that side).
Matrix stageView(const std::string& scaleMode, const std::string& align, double w, double h);

// The key code the game sees for an SDL key. Escape and Backspace stand for the device's Back
// key, F1 and the Menu key for Menu, F3 for Search. 0: a key the game does not see.
unsigned desktopKeyCode(int sdlKeycode);

// For tests and tools: the SDL id of a window host's window (0: not a window host), and a copy
// of the last frame it showed, in window pixels with the letterbox (null before the first frame).
unsigned windowId(const Host& host);
std::shared_ptr<BitmapData> shownPicture(const Host& host);

}  // namespace rt
