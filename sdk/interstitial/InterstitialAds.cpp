/*
 * Keeps one house interstitial ready between showings and moves it through delay, entrance, exit
 * and removal. Data come from the cache or from newGamesListFromServer, pass layoutInterstitial,
 * and become display objects in applyTemplate, with PicLoader supplying the pictures. show()
 * starts a timer, enterStep() puts snapshot, backdrop and clip on the stage, frame() animates
 * them, and hide() takes them off again. The flags pending_, closing_ and animating_, together
 * with task_, tell these methods which phase is running, so a change to one touches the others.
 * The stage is held weakly and looked up anew in each step.
 */
#include "sdk/interstitial/InterstitialAds.h"

#include <algorithm>
#include <cmath>

#include "consent/AdvertConsent.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/FileStream.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "sdk/OrbTally.h"
#include "sdk/interstitial/Links.h"
#include "sdk/interstitial/ParentsTask.h"
#include "services/localization/orbtally/LocORBTALLY.h"

namespace game {

namespace {

void log(const std::string& text) {
    OrbTally::debugLog("[InterstitialAds] " + text);
}

rt::Ref<rt::Sprite> holder(const std::string& name, bool takesPointer) {
    auto s = rt::make<rt::Sprite>();
    s->setName(name);
    s->setMouseEnabled(takesPointer);
    return s;
}

// The bitmap starts without pixels; applyTemplate has the loader fill it later, so sizes read from
// it before that are not those of the picture.
rt::Ref<rt::Bitmap> picture(const std::string& name) {
    auto b = rt::make<rt::Bitmap>(nullptr, "auto", true);
    b->setName(name);
    return b;
}

}  // namespace

// The order of the steps matters: readCache needs the storage root and the screen ratio, and
// applyTemplate needs the loader and the display objects, so both run last.
InterstitialAds::InterstitialAds(std::string key, SendClick sendClick)
    : key_(std::move(key)), sendClick_(std::move(sendClick)) {
    // 1. The storage root: the documents folder when, under the storage right, a probe file can
    // be made there; else the application storage. The pictures always live in the latter.
    if (AdvertConsent::storageSupported()) {
        // absorb answers whether the block ran without an error, so a folder that refuses the
        // probe file simply leaves the application storage in use.
        useDocuments_ = rt::absorb([] {
            auto probe = rt::File::documentsDirectory()->resolvePath(PROBE_FILE);
            rt::FileStream fs;
            fs.open(*probe, rt::FileMode::WRITE);
            fs.close();
        });
    }
    pics_ = std::make_shared<PicLoader>();
    // 2.
    screenRatio_ =
        game::screenRatio(rt::Capabilities::screenResolutionX(), rt::Capabilities::screenResolutionY());
    // 3. The clip: the creative's holder, the frame, the close button's holder, then the extras.
    mc_ = holder("interstitialAds", true);
    creativeHolder_ = holder("creative", true);
    creativeHolder_->buttonMode = true;
    creative_ = picture("picture");
    creativeHolder_->addChild(creative_);
    // The frame lies over the creative but lets the press through to it.
    frameHolder_ = holder("frame", false);
    frame_ = picture("picture");
    frameHolder_->addChild(frame_);
    closeHolder_ = holder("btnClose", true);
    closeHolder_->buttonMode = true;
    close_ = picture("picture");
    closeHolder_->addChild(close_);
    mc_->addChild(creativeHolder_);
    mc_->addChild(frameHolder_);
    mc_->addChild(closeHolder_);
    mc_->setVisible(false);
    // The backdrop stays outside the clip, because the clip is scaled and slides while the
    // backdrop only fades in place.
    bg_ = rt::make<rt::Shape>();
    bg_->setName("intrsBackdrop");
    bg_->setVisible(false);
    creativeHolder_->on(rt::MouseEvent::MOUSE_DOWN, "intrs", [this](rt::Event&) { creativePressed(); });
    closeHolder_->on(rt::MouseEvent::MOUSE_DOWN, "intrs", [this](rt::Event&) { close(); });
    // 4.
    readCache();
    applyTemplate();
}

InterstitialAds::~InterstitialAds() {
    // The timer's callback uses this object, so a delay still running must not outlive it. An id
    // of 0 means that no timer runs.
    if (delayId_) rt::clearTimeout(delayId_);
}

rt::Ref<rt::File> InterstitialAds::storageRoot() const {
    return useDocuments_ ? rt::File::documentsDirectory() : rt::File::applicationStorageDirectory();
}

// --- data

void InterstitialAds::readCache() {
    // Runs once, from the constructor. Each early return and each absorbed error leaves data_
    // empty, and show() then does nothing until the service sends data.
    if (!AdvertConsent::storageSupported()) return;
    rt::absorb([&] {
        auto file = storageRoot()->resolvePath(DATA_FILE);
        if (!file->exists() || file->isDirectory()) return;
        rt::FileStream fs;
        fs.open(*file, rt::FileMode::READ);
        std::string text = fs.readUTF();
        fs.close();
        if (text.empty()) return;
        // One JSON object on its own, so that nothing in the file can reach past the wrapping.
        bool object = false;
        rt::absorb([&] { object = rt::Value::fromJson(text).isObject(); });
        if (!object) {
            log("the cached data are no JSON object: ignored");
            return;
        }
        auto answer = parseImpressionAnswer(R"({"result": "ok", "interstitials": )" + text + "}");
        if (!answer.parsed || !answer.value->interstitials) {
            log("the cached data are no JSON object: ignored");
            return;
        }
        // Cached data pass the same test as fresh ones, and with this device's ratio, so data_
        // never holds something that applyTemplate could not lay out.
        auto l = layoutInterstitial(answer.value->interstitials->whole, screenRatio_);
        if (!l.ok) {
            log("the cached data are refused: " + l.why);
            return;
        }
        data_ = std::move(answer.value->interstitials);
    });
}

void InterstitialAds::writeCache() {
    if (!AdvertConsent::storageSupported() || !data_) return;
    // A file that cannot be written is skipped; the data are used all the same.
    rt::absorb([&] {
        auto file = storageRoot()->resolvePath(DATA_FILE);
        std::string text = data_->whole.toJson();
        // Checked before the file is opened for writing, so that data over the limit of writeUTF
        // leave the earlier cache file as it was.
        if (text.size() > rt::FileStream::MAX_UTF) {
            log("data too large for the cache: not written");
            return;
        }
        rt::FileStream fs;
        fs.open(*file, rt::FileMode::WRITE);
        fs.writeUTF(text);
        fs.close();
    });
}

// Both checks come before anything is changed, so refused data cost nothing: the current data,
// their layout and the cache stay in force. Without redraw the old layout stays in place, and the
// cleared templateApplied_ makes hide() or a later show() catch up.
void InterstitialAds::newGamesListFromServer(const std::optional<InterstitialData>& listObj, bool redraw) {
    if (!listObj || listObj->games.empty()) {
        log("no games in the data: the current data stay");
        return;
    }
    auto l = layoutInterstitial(listObj->whole, screenRatio_);
    if (!l.ok) {
        log("data refused (" + l.why + "): the current data stay");
        return;
    }
    templateApplied_ = false;
    data_ = listObj;
    writeCache();
    if (redraw) applyTemplate();
}

// The pointer leads into data_ and dies when new data replace them; copy the entry if it must last
// longer than the current call.
const InterstitialGame* InterstitialAds::shownGame() const {
    return data_ && !data_->games.empty() ? &data_->games.front() : nullptr;
}

void InterstitialAds::applyTemplate() {
    if (!data_ || data_->games.empty()) return;
    templateApplied_ = true;
    // The layout is computed again instead of kept from the check, since newGamesListFromServer
    // only tests the data and discards the result.
    layout_ = layoutInterstitial(data_->whole, screenRatio_);
    if (!layout_.ok) return;
    const auto& l = layout_;
    auto& pics = *pics_;
    log("layout for ratio " + std::to_string(screenRatio_) + ": creative " + l.creative.name.substr(0, 160) +
        ", frame " + l.frame.name.substr(0, 160) + ", close " + l.close.substr(0, 160));

    // Pictures of earlier data go: the new creative's store link must not sit under the old one.
    creativeHolder_->setX(l.creative.x);
    creativeHolder_->setY(l.creative.y);
    creative_->setBitmapData(nullptr);
    // Four less than the frame on each axis, because the layout sets the creative 2 inside the
    // frame on every side. Change this together with kInset there.
    pics.replaceBmd(creative_, l.W - 4, l.H - 4, l.creative.name);

    frameHolder_->setX(l.frame.x);
    frameHolder_->setY(l.frame.y);
    frame_->setBitmapData(nullptr);
    pics.replaceBmd(frame_, l.W, l.H, l.frame.name);

    // The built-in close button stands in until the named one arrives, so there is always one.
    double scale = l.closeScale == 0 ? 1 : l.closeScale;
    // Centring needs the picture's real size, which is known only once it is there, so the loader
    // gets the placing as a callback.
    auto placed = [this](rt::Bitmap& b) { placeClose(b); };
    std::string fallback = "close_default_" + std::to_string(l.defaultRatio);
    if (l.close != fallback && !pics.inMemory(l.close)) pics.replaceBmd(close_, -1, -1, fallback, placed);
    pics.replaceBmd(close_, -1, -1, l.close, placed);
    closeHolder_->setScaleX(scale);
    closeHolder_->setScaleY(scale);
    // The scale set just above changes the room the button takes, so a picture already present is
    // placed once more.
    if (close_->bitmapData()) placeClose(*close_);

    // The clip holds the old elements too; clearing the list alone would leave them on screen
    // under the new ones.
    for (auto& e : elements_)
        if (auto* p = e->parent()) p->removeChild(e.get());
    elements_.clear();
    for (size_t i = 0; i < l.elements.size(); ++i) {
        const IntrsElement& el = l.elements[i];
        rt::Ref<rt::DisplayObject> obj;
        if (el.picture) {
            // Elements are added after the close button and so lie above it. They take no pointer,
            // which keeps the button pressable even when one covers it.
            auto h = holder("element" + std::to_string(i), false);
            auto b = picture("picture");
            h->addChild(b);
            pics.replaceBmd(b, el.width, el.height, el.bmd);
            obj = h;
        } else {
            auto t = rt::make<rt::TextField>();
            t->setName("element" + std::to_string(i));
            t->selectable = false;
            t->setMouseEnabled(false);
            t->setFieldSize(el.fieldWidth, el.fieldHeight);
            t->setDefaultTextFormat(el.format);
            t->setText(el.text);
            t->setTextFormat(el.format);
            obj = t;
        }
        obj->setX(el.x);
        obj->setY(el.y);
        obj->setAlpha(el.alpha);
        // Multiplied, not set, so that a scale the object already has is kept.
        obj->setScaleX(obj->scaleX() * el.scaleX);
        obj->setScaleY(obj->scaleY() * el.scaleY);
        obj->setFilters(el.filters);
        mc_->addChild(obj);
        elements_.push_back(obj);
    }
}

// The close picture is centred on its point, and the whole of it stays inside the interstitial.
void InterstitialAds::placeClose(rt::Bitmap& b) {
    // A picture 80 wide at scale 1.5 takes 120, so the centre stays at least 60 from either side:
    // closeX 0 becomes 60. The bitmap itself moves by -40, as its position lies inside the scaled
    // holder. The halves are capped at half the clip, since clamp needs its lower bound not above
    // the upper; an oversized picture ends up in the middle.
    double s = std::fabs(closeHolder_->scaleX());
    double w = b.width() * s, h = b.height() * s;
    b.setX(-b.width() / 2);
    b.setY(-b.height() / 2);
    double halfW = std::min(w / 2, DEFAULT_MC_WIDTH / 2.0), halfH = std::min(h / 2, DEFAULT_MC_HEIGHT / 2.0);
    closeHolder_->setX(std::clamp(layout_.closeX, halfW, DEFAULT_MC_WIDTH - halfW));
    closeHolder_->setY(std::clamp(layout_.closeY, halfH, DEFAULT_MC_HEIGHT - halfH));
}

// --- showing

void InterstitialAds::show(rt::DisplayObject* clip, int delayMs) {
    rt::Stage* stage = clip ? clip->stage() : nullptr;
    // Without a clip, or with one that is off the stage, the SDK's own stage serves.
    if (!stage && OrbTally::STAGE()) stage = OrbTally::STAGE()->stage();
    stage_ = stage ? stage->self<rt::Stage>() : nullptr;
    if (!data_) return;
    if (onStage()) return;  // already up: the caller's screen lies under it
    // Data kept from an impression answer while it was not up show from this showing on.
    if (!templateApplied_ && !pending_) applyTemplate();
    if (!layout_.ok) return;
    // The first call's delay counts: show(clip, 100) followed by show(clip, 5000) still enters
    // after 100 ms. A negative delay is taken as 0.
    if (!pending_) {
        pending_ = true;
        delayId_ = rt::Runtime::current().clock().setTimeout(
            [this] {
                delayId_ = 0;
                enterStep();
            },
            std::max(0, delayMs), this);
    }
    closing_ = false;
}

bool InterstitialAds::onStage() const {
    return mc_->stage() != nullptr;
}

void InterstitialAds::enterStep() {
    // Cleared before the stage is checked, so that a later show() can start a new delay if the
    // stage has gone meanwhile.
    pending_ = false;
    auto stage = stage_.lock();
    if (!stage) return;
    // 2. The stage as it is, into the one snapshot picture: wiped and drawn each time, the
    // drawing made when the picture is first shown (a headless run never draws it).
    if (!snapshot_) {
        snapshot_ =
            rt::make<rt::Bitmap>(std::make_shared<rt::BitmapData>(SNAPSHOT_WIDTH, SNAPSHOT_HEIGHT, false));
        snapshot_->setName("intrsSnapshot");
    }
    snapshot_->bitmapData()->fillRect({0, 0, double(SNAPSHOT_WIDTH), double(SNAPSHOT_HEIGHT)}, 0xFFFFFFFF);
    // Drawn before the children are hidden and before the interstitial's own parts are added;
    // later, the picture would show an empty stage or the interstitial itself.
    snapshot_->bitmapData()->draw(*stage);
    snapshot_->invalidate();
    // 3. Hide the stage's own children, remembering those already hidden.
    hiddenBefore_.clear();
    for (int i = stage->numChildren(); i-- > 0;) {
        auto c = stage->getChildAt(i);
        if (!c->visible())
            hiddenBefore_.push_back(c);
        else
            c->setVisible(false);
    }
    // 4, 5.
    stage->addChild(snapshot_);
    snapshot_->setVisible(true);
    stage->addChild(bg_);
    stage->addChild(mc_);
    mc_->setY(SLIDE_START);
    opacity_ = 0;
    // The fill is opaque and the shape's own alpha carries the fading, so frame() never has to
    // redraw it.
    bg_->setAlpha(0);
    bg_->graphics().clear();
    bg_->graphics().beginFill(layout_.bgColor, 1);
    bg_->graphics().drawRect(0, 0, stage->stageWidth(), stage->stageHeight());
    bg_->graphics().endFill();
    // 6. The texts follow a language chosen meanwhile.
    rt::absorb([] { LocORBTALLY::INS()->loadCookiesOrUseOSlangOrSetDefault(); });
    // 7.
    mc_->setScaleX(stage->stageWidth() / DEFAULT_MC_WIDTH);
    mc_->setScaleY(stage->stageHeight() / DEFAULT_MC_HEIGHT);
    mc_->setX(0);
    bg_->setX(0);
    mc_->setVisible(true);
    bg_->setVisible(true);
    // The flag keeps the frame listener single, and hide() removes it under the same flag.
    if (!animating_) {
        animating_ = true;
        mc_->on(rt::Event::ENTER_FRAME, this, &InterstitialAds::frame);
    }
    log("shown");
}

// Runs one phase per frame: fade in, slide in, and after closing_ is set, slide out, fade out,
// hide. Each phase returns before the next, so they never overlap.
void InterstitialAds::frame() {
    double target = layout_.bgAlpha;
    double y = mc_->y();
    if (!closing_) {
        // For a target of 0.8 the opacity goes 0, 0.1, 0.19 and so on, and rests once it is within
        // 0.1 of the target. A target of 0.1 or less therefore skips the fade.
        if (target - opacity_ > 0.1) {
            opacity_ = opacity_ + 0.02 + (target - opacity_) / 10;
            bg_->setAlpha(opacity_);
            return;
        }
        // Each frame leaves a third of the way: 5000, 1667, 556, until after seven frames the clip
        // rests at about 2.3, below the limit of 3.
        if (std::fabs(y) >= 3) mc_->setY(y + (0 - y) / 1.5);
        return;
    }
    // A quarter of the remaining way per frame never quite arrives, so a distance of 30 counts as
    // gone.
    if (std::fabs(SLIDE_EXIT - y) > 30) {
        mc_->setY(y + (SLIDE_EXIT - y) / 4);
        return;
    }
    if (opacity_ > 0) {
        // The fixed 0.02 makes the fade reach 0; the tenth alone would only come ever nearer, and
        // hide() would not run.
        opacity_ = std::max(0.0, opacity_ - 0.02 + (0 - opacity_) / 10);
        bg_->setAlpha(opacity_);
        return;
    }
    hide();
}

void InterstitialAds::close() {
    if (!onStage() || task_) return;
    closing_ = true;
}

// The answer tells the caller whether Back was used up here. During the show delay the clip is not
// on the stage yet, so the answer is false.
bool InterstitialAds::back() {
    if (task_) {
        task_->cancel();
        return true;
    }
    if (!onStage()) return false;
    closing_ = true;
    return true;
}

void InterstitialAds::creativePressed() {
    if (task_ || closing_) return;
    const InterstitialGame* game = shownGame();
    if (!game) return;
    if (!isStoreLink(game->market_url)) {
        log("the store link is not an https address of a store or the publisher: not opened");
        return;
    }
    auto stage = stage_.lock();
    if (!stage) return;
    // Copied because new data may replace the list while the task is open; the click must report
    // the game that was pressed.
    InterstitialGame chosen = *game;
    // A grown-up answers first; only then the page opens, is reported and the interstitial goes.
    task_ = rt::make<ParentsTask>([this, chosen](bool solved) {
        // Emptied first, so that the hide() below finds no open task to cancel.
        task_.reset();
        if (!solved) return;
        if (sendClick_) sendClick_(chosen);
        hide();
    });
    stage->addChild(task_);
}

// Also ends a showing that is still in its delay, by dropping the timer. Without a live stage
// nothing is changed.
void InterstitialAds::hide() {
    auto stage = stage_.lock();
    if (!stage) return;
    pending_ = false;
    if (delayId_) {
        rt::clearTimeout(delayId_);
        delayId_ = 0;
    }
    if (task_) {
        // The local reference keeps the task alive through cancel() while task_ is already empty,
        // as the task's answer resets task_ too.
        auto task = task_;
        task_.reset();
        task->cancel();
    }
    // Read before the clip is removed, since onStage() looks at the clip's own stage.
    bool wasUp = onStage();
    bg_->setVisible(false);
    mc_->setVisible(false);
    bg_->setX(5000);
    mc_->setX(5000);
    if (wasUp) {
        rt::Event dismissed(OrbTally::INTERSTITIAL_DISMISSED);
        // Listeners run while the clip is still on the stage, so a show() called directly from one
        // returns early as already up.
        OrbTally::DISPACHER().dispatchEvent(dismissed);
    }
    for (int i = 0; i < stage->numChildren(); ++i) {
        auto c = stage->getChildAt(i);
        if (c == snapshot_ || c == bg_ || c == mc_) continue;
        bool keepHidden = std::any_of(hiddenBefore_.begin(), hiddenBefore_.end(),
                                      [&](const auto& w) { return w.lock() == c; });
        if (!keepHidden) c->setVisible(true);
    }
    hiddenBefore_.clear();
    for (const rt::Ref<rt::DisplayObject>& o :
         {rt::Ref<rt::DisplayObject>(snapshot_), rt::Ref<rt::DisplayObject>(bg_),
          rt::Ref<rt::DisplayObject>(mc_)})
        if (o && o->parent()) o->parent()->removeChild(o.get());
    if (animating_) {
        animating_ = false;
        mc_->off(rt::Event::ENTER_FRAME, this, &InterstitialAds::frame);
    }
    closing_ = false;
    // Data kept back by redraw = false are laid out now that the clip is out of sight.
    if (!templateApplied_) applyTemplate();
    if (wasUp) log("dismissed");
}

}  // namespace game
