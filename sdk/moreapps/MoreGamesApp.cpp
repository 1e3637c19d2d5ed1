/*
 * Runs the more-games panel: a map of game records, an ordered view of their keys, and a fixed
 * pool of rows that is recycled while the list scrolls. Records come from the disk cache at
 * creation and from list answers later; both paths store them, append their keys to the view and
 * redraw. Missing icons wait in a queue that the frame tick drains, then pass through download,
 * header check and decoding before they reach the rows and the cache. The same tick turns pointer
 * and arrow input into scrolling, but only while the skin is on a stage.
 */
#include "sdk/moreapps/MoreGamesApp.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/net/Loader.h"
#include "runtime/net/URLLoader.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "sdk/OrbTally.h"
#include "sdk/Path.h"
#include "sdk/moreapps/ParentalGate.h"
#include "services/localization/orbtally/LocORBTALLY.h"

namespace game {

namespace {

void log(const std::string& text) {
    OrbTally::debugLog("[MoreGamesApp] " + text);
}
void error(const std::string& text) {
    rt::traceError("[ORBTALLY] [MoreGamesApp] " + text);
}

// scheme://host[:port] of an address, or empty.
std::string originOf(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    // The search starts behind "://", so those slashes are not taken for the start of the path. An
    // address without a path is returned whole, because substr accepts npos as its length.
    size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

// Icons come from the publisher's own host, over https (or the tests' loopback).
bool fromPublisher(const std::string& url) {
    std::string origin = originOf(Path::base());
    // The slash added to the origin ends the host name: without it, a longer host that merely
    // begins with the publisher's name would match.
    return !origin.empty() && Path::allowed(url) && url.rfind(origin + "/", 0) == 0 &&
           url.find_first_of(" \t\r\n") == std::string::npos;
}

// Big-endian, as PNG stores its numbers: 00 00 01 00 gives 256. The caller must make sure that
// four bytes exist from `at`.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The sides of a PNG or JPEG picture read from its header, before anything is decoded; nothing
// for bytes of another kind.
std::optional<std::pair<uint32_t, uint32_t>> pictureSides(const std::vector<uint8_t>& b) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // A PNG opens with its 8-byte signature, then the IHDR chunk: length at 8, type at 12, width
    // at 16, height at 20. Hence at least 24 bytes are needed.
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin()) && b[12] == 'I' && b[13] == 'H' &&
        b[14] == 'D' && b[15] == 'R')
        return std::pair{be32(b, 16), be32(b, 20)};
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) return std::nullopt;
        uint8_t marker = b[at + 1];
        // A marker may be preceded by extra 0xff fill bytes; they are stepped over one at a time.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        size_t len = size_t(b[at + 2]) << 8 | b[at + 3];
        // The frame headers lie in c0 to cf, but c4, c8 and cc in that range are other segments
        // and carry no sides.
        bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (sof) {
            if (at + 9 > b.size()) return std::nullopt;
            // A frame header stores the height before the width, so the two are swapped here to
            // return width first.
            return std::pair{uint32_t(b[at + 7]) << 8 | b[at + 8], uint32_t(b[at + 5]) << 8 | b[at + 6]};
        }
        if (len < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker's two. A segment at 2 with length
        // 16 therefore ends at 20, where the next marker is expected.
        at += 2 + len;
    }
    return std::nullopt;
}

}  // namespace

// --- creation

MoreGamesApp::MoreGamesApp(std::string key, SendClick sendClick)
    : key_(std::move(key)), sendClick_(std::move(sendClick)), cache_(key_) {
    // The rows must exist before the cache is read, because readCache ends in redrawAll and may
    // start decoding icons.
    buildView();
    readCache();
    // The icon queue works open or not: the skin hears every frame, on the stage or off it.
    skin_->on(rt::Event::ENTER_FRAME, this, &MoreGamesApp::tick);
}

void MoreGamesApp::buildView() {
    auto& lib = rt::Runtime::current().library();
    skin_ = std::dynamic_pointer_cast<rt::MovieClip>(lib.create(SKIN, "moreGamesApp"));
    if (!skin_) throw rt::TypeError(SKIN + " is no movie clip");
    holder_ = rt::make<rt::Sprite>();
    holder_->setName("holder");
    holder_->setY(HOLDER_Y);
    list_ = rt::make<rt::Sprite>();
    list_->setName("list");
    list_->setY(LIST_TOP);
    holder_->addChild(list_);
    // The holder goes right above the skin's lowest child and under the rest, so those parts cover
    // rows that scroll beneath them. In a skin without children the index falls to 0.
    skin_->addChildAt(holder_, std::min(1, skin_->numChildren()));
    for (int i = 0; i < POOL; ++i) {
        auto row = std::dynamic_pointer_cast<rt::MovieClip>(lib.create(ROW, "row" + std::to_string(i)));
        if (!row) throw rt::TypeError(ROW + " is no movie clip");
        row->setY(i * BTN_H);
        row->setVisible(false);
        if (auto install = rt::child<rt::DisplayObjectContainer>(row.get(), "btnInstall"))
            install->setMouseChildren(false);
        if (auto spinner = rt::child<rt::MovieClip>(row.get(), "loadingCircle")) spinner->gotoAndStop(1);
        // With its children deaf to the mouse, a press anywhere on the row, the install button
        // included, counts as a press on the row itself.
        row->setMouseChildren(false);
        row->buttonMode = true;
        row->on(rt::MouseEvent::MOUSE_DOWN, this, &MoreGamesApp::rowDown);
        row->on(rt::MouseEvent::MOUSE_UP, this, &MoreGamesApp::rowUp);
        list_->addChild(row);
        // Slot and view index agree only at the start; shiftForward and shiftBack later give a row
        // a new index.
        rows_.push_back(Row{row, i, nullptr});
    }
    auto& loc = *LocORBTALLY::INS();
    auto head = rt::child<rt::DisplayObjectContainer>(skin_.get(), "mcHead");
    if (auto txt = head ? rt::child<rt::TextField>(head.get(), "txt") : nullptr)
        loc.locText(txt, LocORBTALLY::IDS_TR_MORE_GAMES, 1, true, "caseUp");
    for (auto& row : rows_) {
        for (auto [part, text] : {std::pair{"btnInstall", &LocORBTALLY::IDS_TR_INSTALL},
                                  std::pair{"featured", &LocORBTALLY::IDS_TR_NEW}}) {
            auto holder = rt::child<rt::DisplayObjectContainer>(row.mc.get(), part);
            if (auto txt = holder ? rt::child<rt::TextField>(holder.get(), "txt") : nullptr)
                loc.locText(txt, *text, 1, true, "caseUp");
        }
    }
    if (auto close = head ? rt::child(head.get(), "btnClose") : nullptr)
        close->addEventListener(rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed("close", this),
                                [this](rt::Event&) { hide(); });
    btnUp_ = rt::child(skin_.get(), "btnUp");
    btnDown_ = rt::child(skin_.get(), "btnDown");
    // An arrow press never reaches the stage, so it starts no drag.
    for (auto [arrow, speed] : {std::pair{btnUp_, -BTN_SCROLL_SPD}, std::pair{btnDown_, BTN_SCROLL_SPD}}) {
        if (!arrow) continue;
        arrow->setVisible(false);
        arrow->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("arrow", this),
                                [this, speed = speed](rt::Event& e) {
                                    // The speed holds until stageUp or rowUp sets it to zero;
                                    // scrollFrame applies it on each frame in between. A negative
                                    // speed moves the list down, towards earlier games.
                                    A_ = speed;
                                    e.stopPropagation();
                                });
    }
    skin_->setVisible(false);
    skin_->setX(5000);
}

void MoreGamesApp::readCache() {
    if (!MoreAppsCache::allowed()) return;
    auto keys = cache_.readList();
    if (keys.empty()) return;
    for (const auto& key : keys) {
        if (records_.count(key)) continue;  // a key twice in the file
        auto info = cache_.readInfo(key);
        if (!info) continue;
        auto r = std::make_shared<GameInfo>(std::move(*info));
        store(r);
        // The flag in the record says that an icon was saved, so the disk is tried first; without
        // it the icon goes straight to the download queue.
        if (r->icon_loaded)
            readIconFromCache(r);
        else
            enqueue(r);
        view_.push_back(key);
    }
    OrbTally::setMoreGamesEnable(!view_.empty());
    log("the cache holds " + std::to_string(view_.size()) + " games");
    redrawAll();
}

// This replaces a record of the same key. Anything still tied to the old one, its place in queue_
// and its entry in reads_, has to be removed by the caller beforehand.
void MoreGamesApp::store(const Record& r) {
    records_[r->key()] = r;
}

// --- list answers

void MoreGamesApp::newGamesListFromServer(const MoreGamesList& list) {
    std::vector<std::string> keys;
    bool changed = false;
    // The answer's total may cut the list short but cannot reach past its end; a negative total
    // takes no games.
    size_t n = std::min(list.games.size(), size_t(std::max(0, list.total)));
    for (size_t i = 0; i < n; ++i) {
        auto made = GameInfo::fromEntry(list.games[i]);
        if (!made) continue;
        std::string key = made->key();
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            log("the game " + key + " is listed twice; its first entry holds");
            continue;
        }
        keys.push_back(key);
        auto it = records_.find(key);
        if (it == records_.end()) {
            auto r = std::make_shared<GameInfo>(std::move(*made));
            store(r);
            changed = true;
            // The icon may still be on disk from an earlier run, so it is looked for there before
            // a download is queued.
            readIconFromCache(r);
            continue;
        }
        const Record& old = it->second;
        // Only a newer icon stamp or a changed featured flag replaces a known record; otherwise
        // the stored one stays, with its title and its icon.
        if (newerStamp(made->icon_last_update, old->icon_last_update) || made->featured != old->featured) {
            // `old` refers to the map's own slot, which store() overwrites. Both removals must
            // come first, or they would look for the new record and leave the old one queued.
            dequeue(old);
            reads_.erase(old.get());
            auto r = std::make_shared<GameInfo>(std::move(*made));
            r->icon_loaded = false;
            store(r);
            changed = true;
            enqueue(r);
        }
    }
    // A game that is gone from the answer also counts as a change, so the list file drops it.
    for (const auto& known : view_)
        if (std::find(keys.begin(), keys.end(), known) == keys.end()) changed = true;
    if (changed) cache_.writeList(keys);
    // New keys are only appended, so the indexes that the rows hold into view_ stay valid and the
    // list does not jump under the user's finger.
    for (const auto& key : keys)
        if (std::find(view_.begin(), view_.end(), key) == view_.end()) view_.push_back(key);
    redrawAll();
}

const GameInfo* MoreGamesApp::getGameInfo(size_t index) const {
    if (index >= view_.size()) return nullptr;
    return record(view_[index]);
}

const GameInfo* MoreGamesApp::record(const std::string& key) const {
    auto it = records_.find(key);
    return it == records_.end() ? nullptr : it->second.get();
}

// --- icons

void MoreGamesApp::enqueue(const Record& r) {
    if (r->icon_loaded || std::find(queue_.begin(), queue_.end(), r) != queue_.end()) return;
    queue_.push_back(r);
    // Starts are spread out by queue length, counted after the push: the first icon waits 30
    // frames, the second 45, the third 60.
    r->icon_load_timer = int(1 + queue_.size()) * 15;
}

// r must not be a reference to an element of queue_ itself, because erasing shifts the elements
// while they are compared with it.
void MoreGamesApp::dequeue(const Record& r) {
    std::erase(queue_, r);
}

void MoreGamesApp::reconnected() {
    int n = 0;
    for (const auto& r : queue_) {
        // Only records that have used up their tries are revived; the others keep their running
        // timers. Their waits are staggered anew from 30 frames in steps of 15.
        if (r->icon_load_try < MAX_ICON_TRIES) continue;
        r->icon_load_try = 0;
        r->icon_load_timer = (2 + n++) * 15;
    }
    if (n) log(std::to_string(n) + " icons are tried again");
}

void MoreGamesApp::readIconFromCache(const Record& r) {
    // Set ahead of the result, since iconArrived leaves the flag alone for a cached picture; the
    // failure paths take it back. Until icon_bmp is there too, drawRow goes on showing the
    // skeleton.
    r->icon_loaded = true;
    auto bytes = cache_.readIcon(r->key());
    if (!bytes) {
        r->icon_loaded = false;
        enqueue(r);
        return;
    }
    decode(r, std::move(*bytes), false);
}

void MoreGamesApp::startDownload(const Record& r) {
    if (!fromPublisher(r->icon_url)) {
        error("the icon of " + r->key() + " is not from the publisher's host; it is not loaded");
        // Another try would meet the same address, so all tries are used up at once. The record
        // stays queued, and tick passes over it until reconnected() resets the count.
        r->icon_load_try = MAX_ICON_TRIES;
        return;
    }
    // One entry per record, keyed by its address, keeps the loader and the decoder for later
    // tries, so the listeners are added once.
    auto& read = reads_[r.get()];
    read.download = true;
    if (!read.net) {
        read.net = std::make_shared<rt::URLLoader>();
        read.net->dataFormat = rt::URLLoaderDataFormat::BINARY;
        // The listeners hold the record weakly: an answer for a record that a newer one has
        // replaced finds nothing to lock and is dropped. The loader is captured as a plain
        // pointer, because a shared one would make it own itself through its listener.
        std::weak_ptr<GameInfo> weak = r;
        read.net->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("icon", this),
                                   [this, weak, net = read.net.get()](rt::Event&) {
                                       auto rec = weak.lock();
                                       if (!rec) return;
                                       auto body = net->data().toString();
                                       decode(rec, std::vector<uint8_t>(body.begin(), body.end()), true);
                                   });
        read.net->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("icon", this),
                                   [this, weak](rt::Event& e) {
                                       if (auto rec = weak.lock())
                                           iconFailed(rec, true, static_cast<rt::IOErrorEvent&>(e).text);
                                   });
    }
    rt::absorb([&] { read.net->load(rt::URLRequest(r->icon_url)); });
}

// Cached and downloaded bytes both come through here. The sides are checked from the header first,
// so a small file that claims a huge picture is turned away before memory is spent on its pixels.
void MoreGamesApp::decode(const Record& r, std::vector<uint8_t> bytes, bool download) {
    auto sides = pictureSides(bytes);
    if (!sides) return iconFailed(r, download, "it is no PNG or JPEG picture");
    if (sides->first > uint32_t(MAX_ICON_SIDE) || sides->second > uint32_t(MAX_ICON_SIDE) || !sides->first ||
        !sides->second)
        return iconFailed(r, download,
                          std::to_string(sides->first) + " x " + std::to_string(sides->second) + " is over " +
                              std::to_string(MAX_ICON_SIDE) + " px a side");
    auto& read = reads_[r.get()];
    read.download = download;
    if (!read.decoder) {
        read.decoder = rt::make<rt::Loader>();
        std::weak_ptr<GameInfo> weak = r;
        auto* info = read.decoder->contentLoaderInfo().get();
        info->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("icon", this),
                               [this, weak, info](rt::Event&) {
                                   auto rec = weak.lock();
                                   if (!rec) return;
                                   auto it = reads_.find(rec.get());
                                   // The flag is looked up on arrival and not captured, since one
                                   // decoder can serve a cached file first and, when that fails,
                                   // the download that follows.
                                   bool dl = it != reads_.end() && it->second.download;
                                   iconArrived(rec, info->content() ? info->content()->bitmapData() : nullptr,
                                               dl, info->bytes());
                               });
        info->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("icon", this),
                               [this, weak](rt::Event& e) {
                                   auto rec = weak.lock();
                                   if (!rec) return;
                                   auto it = reads_.find(rec.get());
                                   bool dl = it != reads_.end() && it->second.download;
                                   iconFailed(rec, dl, static_cast<rt::IOErrorEvent&>(e).text);
                               });
    }
    read.decoder->loadBytes(bytes);
}

void MoreGamesApp::iconArrived(const Record& r, const std::shared_ptr<rt::BitmapData>& picture, bool download,
                               const std::vector<uint8_t>& bytes) {
    if (!picture) return iconFailed(r, download, "no picture");
    // A cached picture needs no writing back: its files are already on disk, and the record was
    // marked as loaded before decoding.
    if (!download) {
        reads_.erase(r.get());
        r->icon_bmp = picture;
        redrawAll();
        return;
    }
    dequeue(r);
    reads_.erase(r.get());
    if (r->icon_loaded) return;
    r->icon_loaded = true;
    // The flag must be set before the record is saved. If the icon file is missing at the next
    // start all the same, readIconFromCache puts the game back in the download queue.
    cache_.writeInfo(*r);
    r->icon_bmp = picture;
    redrawAll();
    // PNG bytes are kept as they came; a JPEG is written as PNG.
    bool png = bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P';
    cache_.writeIcon(*r, png ? bytes : picture->encodePNG());
}

// A bad cached icon leads to a download. A failed download needs no queueing here: the record is
// still in queue_, and tick set its next timer before the try began.
void MoreGamesApp::iconFailed(const Record& r, bool download, const std::string& why) {
    if (!download) {
        log("the cached icon of " + r->key() + " cannot be used (" + why + "); it is downloaded");
        r->icon_loaded = false;
        enqueue(r);
        return;
    }
    error("the icon of " + r->key() + " is refused: " + rt::detail::traceable(why));
    if (r->icon_load_try >= MAX_ICON_TRIES)
        log("the icon of " + r->key() + " is not tried again until a reconnect");
}

// --- the frame

void MoreGamesApp::tick() {
    // The walk runs backwards and checks the index again, because a started download may change
    // the queue; the copied Record keeps the game alive meanwhile.
    for (size_t i = queue_.size(); i-- > 0;) {
        if (i >= queue_.size()) continue;
        Record r = queue_[i];
        if (r->icon_loaded || r->icon_load_try >= MAX_ICON_TRIES) continue;
        if (--r->icon_load_timer <= 0) {
            ++r->icon_load_try;
            // The wait grows with the number of tries: one ICON_LOADER_DELAY after the first, two
            // after the second. It is set before the start, so it also runs while an answer is
            // pending.
            r->icon_load_timer = r->icon_load_try * ICON_LOADER_DELAY;
            startDownload(r);
        }
    }
    if (isOpen()) scrollFrame();
}

void MoreGamesApp::scrollFrame() {
    int n = int(view_.size());
    // A held arrow renews the speed each frame, so the damping below takes off a tenth once and
    // does not add up.
    if (A_ != 0) V_ = A_;
    bool many = n > VISIBLE_BUTTONS_ON_SCREEN;
    if (btnUp_) btnUp_->setVisible(many && P_ < LIST_TOP);
    // The down arrow goes out shortly before the end. With 20 games the limit is -11 + 1.2 = -9.8
    // row heights, and the arrow shows while the list's y lies above that.
    if (btnDown_) btnDown_->setVisible(many && P_ > std::trunc(-BTN_H * (n - 9) + 1.2 * BTN_H));
    if (++spinner_ > SPINNER_FRAMES) spinner_ = 1;
    for (auto& row : rows_) {
        auto spinner = rt::child<rt::MovieClip>(row.mc.get(), "loadingCircle");
        if (row.mc->visible() && spinner && spinner->visible()) spinner->gotoAndStop(spinner_);
    }
    auto* stage = stage_.lock().get();
    int y = stage ? int(std::trunc(stage->mouseY())) : lastY_;
    if (pressed_) {
        // A pointer that moves up by 10 gives +10, which takes the list up by 10. Without a stage
        // y equals lastY_, so the speed is 0.
        V_ = lastY_ - y;
        lastY_ = y;
        // M_ keeps the strongest recent move and is halved each frame. Moves of 4, 20 and 6 leave
        // 5, and that is the speed with which the list glides on after release, even if the last
        // move was slow.
        if (std::abs(V_) > std::abs(M_)) M_ = V_;
    } else {
        V_ *= 0.9;
    }
    if (!pressed_ && wasPressed_) V_ = M_;
    wasPressed_ = pressed_;
    M_ *= 0.5;
    // More than 3 pixels in one frame make the press a drag, which rowUp then does not treat as a
    // click.
    if (pressed_ && std::abs(V_) > 3) dragging_ = true;
    if (std::abs(V_) < 1) return;
    move(V_);
}

// Steps of at most one row, so a fling never skips the recycling.
void MoreGamesApp::move(double v) {
    int sign = v < 0 ? -1 : 1;
    double a = std::abs(v);
    // A move of 2.5 rows becomes two steps of one row and one of half a row; what remains below a
    // whole pixel is dropped.
    for (int whole = int(a / BTN_H); whole > 0; --whole) step(sign * BTN_H);
    int rest = int(std::trunc(std::fmod(a, BTN_H)));
    if (rest) step(sign * rest);
    list_->setY(P_);
}

// P_ is the list's y, and S_ is the offset that decides when rows change places. Both follow the
// same movement, but S_ is set back by 256 at each recycling while P_ runs on.
void MoreGamesApp::step(int d) {
    int n = int(view_.size());
    P_ -= d;
    S_ -= d;
    // When all games fit in the pool, the lower end is held here. With one game more than the
    // visible count, b is -1: S_ stops at one row height below zero plus the border offset, P_ at
    // the border offset alone.
    if (n <= POOL) {
        int b = VISIBLE_BUTTONS_ON_SCREEN - n;
        if (S_ < b * BTN_H + BTN_BORDER_OFFSET) {
            S_ = b * BTN_H + BTN_BORDER_OFFSET;
            P_ = (b + 1) * BTN_H + BTN_BORDER_OFFSET;
        }
    }
    if (S_ < -256) {
        shiftForward();
        S_ += 256;
    }
    if (S_ > 256) {
        shiftBack();
        S_ -= 256;
    }
}

void MoreGamesApp::shiftForward() {
    int n = int(view_.size());
    if (T_ + POOL >= n) {
        // No game is left below. step() adds 256 right after, which leaves S_ at -256, the edge
        // itself, so the next pixel in this direction comes back here and P_ is held again.
        S_ = -512;
        P_ = std::max(P_, double(-BTN_H * (n - 9) + BTN_BORDER_OFFSET));
        return;
    }
    // The two top rows move below the last one: from T_ 0 they get the indexes POOL and POOL + 1.
    // If only one game is left, the second index lies past view_ and drawRow hides that row.
    for (int k = 0; k < 2; ++k) {
        ++T_;
        Row row = std::move(rows_.front());
        rows_.pop_front();
        row.mc->setY(row.mc->y() + POOL * BTN_H);
        row.index = T_ + POOL - 1;
        drawRow(row);
        rows_.push_back(std::move(row));
    }
}

void MoreGamesApp::shiftBack() {
    if (T_ <= 0) {
        // The list is at its first game, so it snaps back to its resting place. step() still takes
        // 256 off the S_ set here.
        P_ = LIST_TOP;
        S_ = RECYCLE_START;
        return;
    }
    for (int k = 0; k < 2; ++k) {
        --T_;
        Row row = std::move(rows_.back());
        rows_.pop_back();
        row.mc->setY(row.mc->y() - POOL * BTN_H);
        // The index must be set before drawRow, which picks the game by it.
        row.index = T_;
        drawRow(row);
        rows_.push_front(std::move(row));
    }
}

// --- rows

void MoreGamesApp::redrawAll() {
    for (auto& row : rows_) drawRow(row);
}

// Rows are reused, so everything a former game left behind is reset here: visibility, title,
// badge, spinner and icon.
void MoreGamesApp::drawRow(Row& row) {
    auto* mc = row.mc.get();
    const GameInfo* info = row.index < int(view_.size()) ? record(view_[size_t(row.index)]) : nullptr;
    auto title = rt::child<rt::TextField>(mc, "txtTitle");
    if (!info) {
        mc->setVisible(false);
        if (row.index >= int(view_.size()) && title) title->setText("");
        return;
    }
    mc->setVisible(true);
    if (title) {
        // The text goes in before the height is measured, since the centring below depends on how
        // many lines it takes.
        title->setText(info->title);
        // One line or two, the title stands in the middle of its row.
        title->setY((BTN_H - (title->textHeight() + 4) * title->scaleY()) / 2);
    }
    if (auto badge = rt::child(mc, "featured")) badge->setVisible(info->featured != 0);
    auto ico = rt::child<rt::DisplayObjectContainer>(mc, "ico");
    auto skeleton = ico ? rt::child(ico.get(), "skeleton") : nullptr;
    auto spinner = rt::child(mc, "loadingCircle");
    if (skeleton) skeleton->setVisible(true);
    if (spinner) spinner->setVisible(true);
    // The former bitmap is taken off the clip first; otherwise icons would pile up in a row each
    // time it is redrawn.
    if (row.icon && row.icon->parent()) row.icon->parent()->removeChild(row.icon);
    row.icon.reset();
    if (info->icon_loaded && info->icon_bmp && ico) {
        row.icon = rt::make<rt::Bitmap>(info->icon_bmp, "auto", true);
        row.icon->setName("icon");
        ico->addChild(row.icon);
        if (skeleton) {
            // The skeleton marks the icon's place: its bounds, measured in ico's own coordinates,
            // give the bitmap its position and size, whatever the picture's real sides are.
            rt::Rectangle b = skeleton->getBounds(ico.get());
            row.icon->setX(b.x);
            row.icon->setY(b.y);
            row.icon->setWidth(b.width);
            row.icon->setHeight(b.height);
            skeleton->setVisible(false);
        }
        if (spinner) spinner->setVisible(false);
    }
}

// The pointer leads into rows_ and must not be kept beyond the handler, because recycling moves
// the rows.
MoreGamesApp::Row* MoreGamesApp::rowOf(rt::Event& e) {
    for (auto& row : rows_)
        if (row.mc.get() == e.currentTarget()) return &row;
    return nullptr;
}

// The slot counts from the top row as the pool is ordered now, not as the clips were created.
rt::MovieClip* MoreGamesApp::rowClip(int slot) const {
    return slot >= 0 && slot < int(rows_.size()) ? rows_[size_t(slot)].mc.get() : nullptr;
}

int MoreGamesApp::rowIndex(int slot) const {
    return slot >= 0 && slot < int(rows_.size()) ? rows_[size_t(slot)].index : -1;
}

// --- pointer

void MoreGamesApp::stageDown(rt::MouseEvent& e) {
    if (pressed_) return;
    pressed_ = true;
    // The start point comes from the event, so movement between the press and the next frame is
    // counted in the drag.
    lastY_ = int(std::trunc(e.stageY));
    M_ = 0;
}

void MoreGamesApp::stageUp(rt::MouseEvent&) {
    A_ = 0;
    pressed_ = false;
    dragging_ = false;
}

void MoreGamesApp::rowDown(rt::MouseEvent& e) {
    if (Row* row = rowOf(e)) pressedRow_ = row->mc.get();
}

void MoreGamesApp::rowUp(rt::MouseEvent& e) {
    Row* row = rowOf(e);
    if (row && row->mc.get() == pressedRow_ && !dragging_ && isOpen()) {
        if (const GameInfo* info =
                row->index < int(view_.size()) ? record(view_[size_t(row->index)]) : nullptr) {
            // The callback gets a copy, as the stored record may be replaced while it runs.
            GameInfo copy = *info;
            if (sendClick_) sendClick_(copy);
        }
    }
    pressedRow_ = nullptr;
    // The event is stopped below and does not reach stageUp, so the same resets are made here.
    // wasPressed_ is left alone, and scrollFrame still sees the release and starts the glide.
    A_ = 0;
    pressed_ = false;
    dragging_ = false;
    e.stopPropagation();
}

void MoreGamesApp::listenOn(rt::Stage* stage) {
    auto old = stage_.lock();
    // Showing the panel again on the same stage must not add the handlers a second time.
    if (old.get() == stage) return;
    if (old) {
        old->off(rt::MouseEvent::MOUSE_DOWN, this, &MoreGamesApp::stageDown);
        old->off(rt::MouseEvent::MOUSE_UP, this, &MoreGamesApp::stageUp);
    }
    stage_ = stage ? stage->self<rt::Stage>() : nullptr;
    if (stage) {
        stage->on(rt::MouseEvent::MOUSE_DOWN, this, &MoreGamesApp::stageDown);
        stage->on(rt::MouseEvent::MOUSE_UP, this, &MoreGamesApp::stageUp);
    }
}

// --- open and close

void MoreGamesApp::show(rt::DisplayObject* clip) {
    rt::Stage* stage = clip && clip->stage() ? clip->stage() : &rt::Runtime::current().stage();
    listenOn(stage);
    everShown_ = true;
    skin_->setVisible(true);
    skin_->setX(0);
    LocORBTALLY::INS()->loadCookiesOrUseOSlangOrSetDefault();
    // Width and height are scaled separately, so the skin fills the stage even when its
    // proportions differ from the design's.
    skin_->setScaleX(stage->stageWidth() / DESIGN_W);
    skin_->setScaleY(stage->stageHeight() / DESIGN_H);
    stage->addChild(skin_);
    // A gesture made while it was closed carries no speed into the list.
    V_ = A_ = M_ = 0;
    // The stage listeners stay in place after hide(), so presses made while the panel was closed
    // may have set these flags.
    pressed_ = wasPressed_ = dragging_ = false;
    log("open, " + std::to_string(view_.size()) + " games");
}

bool MoreGamesApp::hide() {
    if (!everShown_) return false;
    // Taken before anything changes: the dismissed event goes out while the skin is still on the
    // stage, and the caller learns whether there was a panel to close.
    bool was = isOpen();
    if (was) {
        rt::Event dismissed(OrbTally::MOREAPPS_DISMISSED);
        OrbTally::DISPACHER().dispatchEvent(dismissed);
    }
    ParentalGate::closeOpen();
    skin_->setVisible(false);
    skin_->setX(5000);
    if (skin_->parent()) skin_->parent()->removeChild(skin_);
    V_ = 0;
    pressed_ = false;
    return was;
}

// Being on a stage is what counts, not visibility; hide() therefore has to remove the skin from
// its parent.
bool MoreGamesApp::isOpen() const {
    return skin_ && skin_->stage() != nullptr;
}

}  // namespace game
