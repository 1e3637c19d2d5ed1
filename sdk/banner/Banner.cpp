/*
 * Builds the banner inside the host's box, fills it with icons and turns the carousel. Icons pass
 * through two lists: listPrepared appends to iconsNext, and showPrepared swaps them into icons at
 * the moment the prepared game list becomes the shown one, then calls the builder for the version.
 * Both builders take the old banner off, make fresh sprites and attach them to the host, while
 * bannerMc is made once and reused. The carousel build, its frame clock, its arrows and the
 * picture loader all go through showNextBannerIcon. Everything works on the one BannerState of the
 * current runtime.
 */
#include "sdk/banner/Banner.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "services/localization/LocalizationBase.h"
#include "services/localization/orbtally/LocORBTALLY.h"
#include "sdk/OrbTally.h"
#include "sdk/OrbTallyState.h"

namespace game {

// The holder is a reference into the runtime's state, so the object made on the first call is the
// one later calls return.
BannerState& bannerState() {
    auto& holder = rt::Runtime::current().state<rt::Ref<BannerState>>();
    if (!holder) holder = std::make_shared<BannerState>();
    return *holder;
}

namespace banner {

namespace {

// Passes over null and parentless objects, so callers need no checks of their own.
void detach(const rt::Ref<rt::DisplayObject>& o) {
    if (o && o->parent()) o->parent()->removeChild(o);
}

// A missing child or one that is no MovieClip casts to null and is left alone, so artwork may lack
// its animations.
void playFromStart(rt::DisplayObject* o) {
    if (auto* clip = dynamic_cast<rt::MovieClip*>(o)) clip->gotoAndPlay(1);
}

void stopClip(rt::DisplayObject* o) {
    if (auto* clip = dynamic_cast<rt::MovieClip*>(o)) clip->stop();
}

// Takes the banner off its host, keeping its parts for the next build.
void takeOff() {
    auto& b = bannerState();
    // back is null before the first build and after clear.
    if (!b.back) return;
    detach(b._thumbsContainer);
    detach(b.back);
}

// Makes both sprites anew for each build. The thumbs container is not yet a child of back, because
// version 1 has to put its background underneath first.
rt::Ref<rt::Sprite> newBack(const BannerBox& box) {
    auto& b = bannerState();
    b.back = rt::make<rt::Sprite>();
    b.back->setName("orbtallyBanner");
    b.back->setX(box.x);
    b.back->setY(box.y);
    b._thumbsContainer = rt::make<rt::Sprite>();
    b._thumbsContainer->setName("thumbs");
    // The fill has zero alpha: it gives the container the extent of the icon area without drawing
    // anything visible.
    b._thumbsContainer->graphics().beginFill(0xffffff, 0);
    b._thumbsContainer->graphics().drawRect(0, 0, std::max(0.0, box.cont_width), std::max(0.0, box.cont_height));
    b._thumbsContainer->setX(box.cont_x);
    b._thumbsContainer->setY(box.cont_y);
    return b.back;
}

void addToHost() {
    auto& b = bannerState();
    // The host is held weakly. Once it is gone, the banner is still built but hangs nowhere.
    auto host = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(orbState().bannerHost.lock());
    if (host && b.back) host->addChild(b.back);
}

// Identifies a game within the impressions set: campaign "208" with game "31" gives "208_31".
std::string gameKey(const BannerGame& g) {
    return std::to_string(rt::Value(g.campaign_id).toInt()) + "_" + std::to_string(rt::Value(g.game_id).toInt());
}

}  // namespace

// Rounds to whole frames and gives at least 1, so a clock can't have zero length: 5 s at 30 frames
// a second are 150.
int framesFor(double seconds) {
    double rate = rt::Runtime::current().stage().frameRate();
    return std::max(1, int(std::lround(seconds * rate)));
}

// Counts characters, not bytes, so the cut at MAX_TITLE never splits a UTF-8 sequence.
std::string plainTitle(const std::string& name) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < name.size() && chars < BannerState::MAX_TITLE;) {
        auto c = static_cast<unsigned char>(name[i]);
        // The lead byte tells the length of the sequence: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is
        // 14, so 3. A stray continuation byte counts as one character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the name is dropped.
        if (i + len > name.size()) break;
        if (c < 0x20 || c == 0x7f) {
            // A space instead of nothing keeps words apart that only a line break separated.
            out += ' ';
        } else {
            out.append(name, i, len);
        }
        i += len;
        ++chars;
    }
    return out;
}

void listPrepared(const BannerList& list) {
    auto& b = bannerState();
    auto& s = orbState();
    // Version 1 may have no box yet, which gives size 0; constructV1 resizes the icons to the
    // final size anyway.
    double size = s.bannerVersion == 2 ? 140 : std::trunc(s.box ? s.box->thumb_size : 0);
    size_t n = std::min(list.count(), BannerState::MAX_ICONS);
    for (size_t i = 0; i < n; ++i) {
        // The icon keeps the master id in force now, and its constructor already starts the
        // picture load.
        const BannerGame& g = list.games[i];
        b.iconsNext.push_back(rt::make<Frame1>(g.game_id, g.icon, g.campaign_id, g.market_url, s.master_id, size));
    }
    // Lists that were never shown leave their icons behind: keep the newest.
    if (b.iconsNext.size() > BannerState::MAX_ICONS)
        b.iconsNext.erase(b.iconsNext.begin(), b.iconsNext.end() - BannerState::MAX_ICONS);
}

void makeBackgrounds(const std::string& imageH, const std::string& imageV) {
    auto& b = bannerState();
    b.bgH = rt::make<Background>("horizontal", imageH);
    b.bgV = rt::make<Background>("vertical", imageV);
}

void showPrepared() {
    auto& s = orbState();
    auto& b = bannerState();
    // Without a prepared list that has games, the banner on show stays as it is.
    if (!s.bannerNext || s.bannerNext->games.empty()) return;
    s.bannerShown = std::move(s.bannerNext);
    // Emptied outright, so a second call finds nothing prepared and returns above.
    s.bannerNext.reset();
    for (auto& icon : b.icons) detach(icon);
    // Icons and shown list change together, because showNextBannerIcon looks up the icon for a
    // game of bannerShown in icons.
    std::swap(b.icons, b.iconsNext);
    b.iconsNext.clear();
    if (s.bannerVersion == 1)
        constructV1();
    else
        constructV2();
}

// Empties the banner but keeps bannerMc with its listeners, so the next constructV2 does not wire
// it again. Icons waiting in iconsNext stay too.
void clear() {
    auto& b = bannerState();
    for (auto& icon : b.icons) detach(icon);
    b.icons.clear();
    if (b.bannerMc) {
        stopClip(rt::child(b.bannerMc.get(), "bee").get());
        stopClip(rt::child(b.bannerMc.get(), "fx").get());
    }
    // Has to come before the resets, as takeOff reaches the sprites through these fields.
    takeOff();
    b.back.reset();
    b._thumbsContainer.reset();
}

// Lays out three places in a row or a column with one set of sums: along is the box's long
// direction, across the other. With an icon area of 742 x 264 and thumb_size 242, the separation
// is (742 - 726) / 4 = 4, the step 246 and the offset 4, so the icons start at 4, 250 and 496 and
// lie 11 from the top.
void constructV1() {
    auto& s = orbState();
    auto& b = bannerState();
    if (!s.box) return;
    // Not a copy: the corrected thumb_size is written back to the shared box.
    BannerBox& box = *s.box;
    bool horizontal = box.type == "horizontal";
    // Checked before takeOff, so a wrong type leaves the present banner standing.
    if (!horizontal && box.type != "vertical") {
        rt::traceError("OrbTally.construct: You need enter a valid type, it can be 'horizontal' or 'vertical'.");
        return;
    }
    takeOff();
    OrbTally::impressionBannerV1();
    double along = horizontal ? box.cont_width : box.cont_height;
    double across = horizontal ? box.cont_height : box.cont_width;
    // Size 0, or three icons that do not fit, falls back to a third of the length less 5: a length
    // of 300 gives about 98.3.
    if (box.thumb_size == 0 || 3 * box.thumb_size > along) box.thumb_size = (along - 5) / 3;
    if (box.thumb_size > across) box.thumb_size = across;
    // A length under 5 would make the size negative.
    box.thumb_size = std::max(0.0, box.thumb_size);
    b._thumbSeparation = (along - 3 * box.thumb_size) / 4;
    for (auto& icon : b.icons) icon->resize(box.thumb_size);

    newBack(box);
    // Added before the thumbs container so that the icons lie above it.
    if (auto& bg = horizontal ? b.bgH : b.bgV) b.back->addChild(bg);
    b.back->addChild(b._thumbsContainer);
    double step = box.thumb_size + b._thumbSeparation;
    double offset = (along - 3 * step + b._thumbSeparation) / 2;
    // The offset is worked out for three places, so fewer icons fill the first ones and leave the
    // rest empty.
    for (size_t i = 0; i < std::min<size_t>(3, b.icons.size()); ++i) {
        auto& icon = b.icons[i];
        icon->setName("icon" + std::to_string(i));
        double lead = step * double(i) + offset, middle = (across - box.thumb_size) / 2;
        icon->setX(horizontal ? lead : middle);
        icon->setY(horizontal ? middle : lead);
        b._thumbsContainer->addChild(icon);
    }
    addToHost();
    for (auto* bg : {b.bgH.get(), b.bgV.get()}) {
        if (!bg) continue;
        bg->setWidth(box.width);
        bg->setHeight(box.height);
    }
}

void constructV2() {
    auto& s = orbState();
    auto& b = bannerState();
    if (!s.box) return;
    const BannerBox& box = *s.box;
    takeOff();
    newBack(box)->addChild(b._thumbsContainer);
    addToHost();
    // The artwork is made and wired only once; later builds just scale, place and attach it.
    if (!b.bannerMc) {
        auto& library = rt::Runtime::current().library();
        if (library.has(McOrbtallyBanner::SYMBOL))
            b.bannerMc =
                std::dynamic_pointer_cast<McOrbtallyBanner>(library.create(McOrbtallyBanner::SYMBOL, "bannerMc"));
        // Without the library symbol a bare clip stands in, and the child lookups below find
        // nothing to fill.
        if (!b.bannerMc) b.bannerMc = rt::make<McOrbtallyBanner>();
        b.bannerMc->setName("bannerMc");
        auto arrow = [&](const char* name, int add) {
            if (auto btn = rt::child(b.bannerMc.get(), name))
                btn->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("arrow", &b),
                                      [add](rt::Event&) {
                                          // Each press starts the full pause again. timeFrames is
                                          // not touched, so the turn clock later goes on from
                                          // where it stood.
                                          bannerState().pauseFrames = framesFor(BannerState::PAUSE_S);
                                          showNextBannerIcon(add);
                                      });
        };
        arrow("btnRight", 1);
        arrow("btnLeft", -1);
        b.bannerMc->on(rt::Event::ENTER_FRAME, &b, &BannerState::enterFrame);
        if (auto caption = rt::child<rt::TextField>(b.bannerMc.get(), "txtMG"))
            rt::absorb([&] { LocORBTALLY::INS()->locText(caption, LocORBTALLY::IDS_TR_MORE_GAMES, 1, true, "caseUp"); });
    }
    auto& mc = *b.bannerMc;
    const double W = McOrbtallyBanner::DESIGN_WIDTH, H = McOrbtallyBanner::DESIGN_HEIGHT;
    // The artwork's origin is the middle of its top edge, so X is half the box width. An icon area
    // 264 wide gives a scale of about 0.91 and a height of about 218; bannerAlign -1, 0 and 1 then
    // put it at the top, middle or bottom.
    if (box.type == "vertical") {
        double scale = box.cont_width / W;
        mc.setScaleX(scale);
        mc.setScaleY(scale);
        mc.setX(0.5 * box.width);
        if (s.bannerAlign == -1) mc.setY(0);
        if (s.bannerAlign == 0) mc.setY(0.5 * box.height - 0.5 * H * scale);
        if (s.bannerAlign == 1) mc.setY(box.height - H * scale);
    } else {
        // Here the height sets the scale: 264 gives 1.15 * 264 / 240 = 1.265. Half the scaled
        // width, about 183, is the X that puts the left edge at 0 for bannerAlign -1.
        double scale = 1.15 * box.cont_height / H;
        mc.setScaleX(scale);
        mc.setScaleY(scale);
        if (s.bannerAlign == -1) mc.setX(0.5 * W * scale);
        if (s.bannerAlign == 0) mc.setX(0.5 * box.width);
        if (s.bannerAlign == 1) mc.setX(box.width - 0.5 * W * scale);
        mc.setY(0);
    }
    b.back->addChild(b.bannerMc);
    // Forgotten with each build, so every game reports again when it next shows.
    b.bannerAlreadySendedImpressions.clear();
    b.pauseFrames = 0;
    b.timeFrames = 0;
    b.iconInxNow = 0;
    showNextBannerIcon(0, true);
}

// An add of 1 or -1 turns to a neighbour, while 0 shows the current game again and restarts bee
// and fx. The index wraps at both ends: with 5 games, 4 + 1 becomes 0 and 0 - 1 becomes 4.
void showNextBannerIcon(int add, bool fx) {
    auto& s = orbState();
    auto& b = bannerState();
    if (!s.bannerShown || s.bannerShown->games.empty() || !b.bannerMc) return;
    const auto& games = s.bannerShown->games;
    auto* mc = b.bannerMc.get();
    if (add == 0 && rt::child(mc, "bee")) {
        playFromStart(rt::child(mc, "bee").get());
        playFromStart(rt::child(mc, "fx").get());
    }
    int count = int(games.size());
    b.iconInxNow += add;
    if (b.iconInxNow >= count) b.iconInxNow = 0;
    if (b.iconInxNow < 0) b.iconInxNow = count - 1;
    const BannerGame& g = games[size_t(b.iconInxNow)];

    rt::Ref<Frame1> found;
    for (auto& icon : b.icons) {
        // Every icon is taken out, not just the last one shown, so the holder ends up with one at
        // most. Of duplicates the first match is used.
        detach(icon);
        if (!found && icon->campaign_id() == g.campaign_id && icon->game_id() == g.game_id) found = icon;
    }
    if (auto txt = rt::child<rt::TextField>(mc, "txt")) {
        std::string lang = LocORBTALLY::INS()->langNow() ? LocORBTALLY::INS()->langNow()->short_ : "";
        std::string title = LocalizationBase::applyCase(plainTitle(g.name), LocalizationBase::CASE_UP, lang);
        rt::absorb([&] { LocORBTALLY::INS()->writeInArea(txt, title, 1, 15); });
    }
    // insert reports true only for a new key, so a carousel that comes round again sends no second
    // impression.
    if (b.bannerAlreadySendedImpressions.insert(gameKey(g)).second) OrbTally::impressionBannerV2(g);
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(rt::child(mc, "icoCont"));
    if (found && holder) {
        found->setName("icon");
        // The icon may have been made at version 1's thumb size.
        found->resize(140);
        found->setX(0);
        found->setY(0);
        holder->addChild(found);
    }
    if (holder && fx) {
        if (auto osv = rt::child(holder.get(), "osv")) {
            // The icon was just added on top, so the shine is raised above it before it plays.
            holder->setChildIndex(osv, holder->numChildren() - 1);
            playFromStart(osv.get());
        }
    }
}

}  // namespace banner

void BannerState::enterFrame() {
    // Both clocks stand still while the app is deactivated or the carousel is hidden or off the
    // stage.
    if (OrbTally::appDeactivatedNow() || !bannerMc || !bannerMc->visible() || !bannerMc->parent() ||
        !bannerMc->onStage())
        return;
    if (pauseFrames > 0) {
        --pauseFrames;
        return;
    }
    // At 30 frames a second the 150th counted frame makes the turn.
    if (++timeFrames < banner::framesFor(TURN_S)) return;
    timeFrames = 0;
    banner::showNextBannerIcon(1);
}

// Shows the current game again without the shine. LoadThumb::arrived calls this before it places
// the picture, which then appears inside the icon already on show.
void OrbTally::iconLoadedUpdBanner(Frame1*) {
    auto& b = bannerState();
    if (b.bannerMc && b.bannerMc->visible() && b.bannerMc->parent()) banner::showNextBannerIcon(0, false);
}

}  // namespace game
