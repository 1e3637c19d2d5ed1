#pragma once
// The publisher's banner inside the box a host offers (OrbTally::show). Version 1 shows the
// first three icons of the list on a background; version 2 is a carousel (McOrbtallyBanner) of
// one game at a time, icon and upper-case title, turning every 5 s of frames, with arrows that
// turn at once and hold the clock 5 s. Each build reports its impressions: version 1 the first
// total games, version 2 each game the first time it shows after the build.
//
// The banner's state is the facade's, one per runtime; OrbTally's show, hide and the list
// answers call in here, the picture loader calls iconLoadedUpdBanner.
#include <set>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "sdk/Answers.h"
#include "sdk/banner/Background.h"
#include "sdk/banner/Frame1.h"
#include "sdk/banner/McOrbtallyBanner.h"

namespace game {

struct BannerState : rt::Object {
    static constexpr double PAUSE_S = 5, TURN_S = 5;
    // Icons made for one list at most: a list of thousands would start as many picture loads.
    static constexpr size_t MAX_ICONS = 24;
    static constexpr size_t MAX_TITLE = 60;

    std::vector<rt::Ref<Frame1>> icons, iconsNext;
    rt::Ref<rt::Sprite> back, _thumbsContainer;
    double _thumbSeparation = 0;
    rt::Ref<Background> bgH, bgV;
    rt::Ref<McOrbtallyBanner> bannerMc;
    int iconInxNow = 0;
    // The clocks count frames; a second is the stage's frame rate of them.
    int pauseFrames = 0, timeFrames = 0;
    std::set<std::string> bannerAlreadySendedImpressions;

    void enterFrame();
};

BannerState& bannerState();

namespace banner {

// Icons for a prepared list (loadBannerImages).
void listPrepared(const BannerList& list);
// The backgrounds of a successful authentication answer.
void makeBackgrounds(const std::string& imageH, const std::string& imageV);
// The 100 ms step of show: the prepared list, if it has games, is built.
void showPrepared();
// cleanIcons and clean.
void clear();
void constructV1();
void constructV2();
void showNextBannerIcon(int add, bool fx = true);
// A title as the banner shows it: control characters out, at most 60 characters.
std::string plainTitle(const std::string& name);
// Frames of the carousel's clocks for a number of seconds at the stage's frame rate.
int framesFor(double seconds);

}  // namespace banner
}  // namespace game
