/*
 * Puts a settings toggle in a corner of the stage and fills its menu with the buttons
 * PrivacyPolicy holds. The first arrival on the stage runs the set-up once: it settles the corner,
 * aligns the clip, fills the menu and raises the holder above its siblings. From then on a
 * per-frame check compares the screen with the frame noted at set-up and takes the holder away
 * when the screen has moved on. The clip works through its parent, so it needs a holder of its
 * own, which is moved, scaled and finally removed with it.
 */
#include "consent/BtnConfig.h"

#include <algorithm>

#include "consent/PrivacyPolicy.h"
#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace game {

namespace {

// The corner of a stage point: a point on a half line gives 1.
int cornerOf(rt::Point p, double w, double h) {
    bool left = p.x<w / 2, right = p.x> w / 2, above = p.y<h / 2, below = p.y> h / 2;
    if (right && above) return 2;
    if (right && below) return 3;
    if (left && below) return 4;
    return 1;
}

// v kept between lo and hi; the middle when the two cross (a toggle wider than the stage).
double between(double v, double lo, double hi) {
    // std::clamp is undefined when lo exceeds hi, so that case is split off: bounds 60 and 40 give
    // 50.
    return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi);
}

}  // namespace

BtnConfig::BtnConfig() {
    setName("btnConfigMc");  // however it is made, scripts find it by this name
    addFrameScript(1, [this] { stop(); });
}

void BtnConfig::afterConstruct() {
    rt::MovieClip::afterConstruct();
    // Children are taken by position, and one that is absent or no movie clip leaves a null
    // pointer, which later steps test for.
    if (numChildren() > 0) menu = std::dynamic_pointer_cast<rt::MovieClip>(getChildAt(0));
    if (numChildren() > 1) btnConfig = std::dynamic_pointer_cast<rt::MovieClip>(getChildAt(1));
    if (btnConfig) btnConfig->setVisible(false);
    on(rt::Event::ADDED_TO_STAGE, this, &BtnConfig::addedToStage);
}

void BtnConfig::addedToStage() {
    if (setUp_) return;
    setUp_ = true;
    off(rt::Event::ADDED_TO_STAGE, this, &BtnConfig::addedToStage);
    setUp();
}

void BtnConfig::setUp() {
    // Read before align() moves the holder, since the corner comes from where the clip was placed.
    if (rt::Stage* st = stage())
        _orientation = cornerOf(localToGlobal({0, 0}), st->stageWidth(), st->stageHeight());
    if (btnConfig) btnConfig->on(rt::MouseEvent::MOUSE_DOWN, this, &BtnConfig::toggle);
    // Each corner owns two menu frames: corner 3 stops on 5, and the step at the end of the set-up
    // moves it to 6 when the consent button has a positive scale.
    if (menu) menu->gotoAndStop(1 + 2 * (_orientation - 1));
    align();

    auto& pp = PrivacyPolicy::INS();
    auto fill = [&](const char* slotName, rt::MovieClip* button) {
        auto slot = menu ? rt::child<rt::DisplayObjectContainer>(menu.get(), slotName) : nullptr;
        if (!slot) return;
        if (slot->numChildren() > 0) slot->removeChildAt(0);  // the placeholder drawn in its place
        if (button) slot->addChild(button->self<rt::MovieClip>());
    };
    fill("btnPrv", pp.btnMainPrivacy());
    fill("btnCns", pp.btnMainConsent());

    rt::DisplayObjectContainer* holder = parent();
    if (auto* screen = holder ? holder->parent() : nullptr) {
        screen->addChild(holder->self<rt::DisplayObject>());  // above every other child of the screen
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(screen->self<rt::DisplayObject>())) {
            _stg = clip;
            _stgFrm = clip->currentFrame();
            watchesScreen_ = true;
        }
    }
    on(rt::Event::ENTER_FRAME, this, &BtnConfig::watch);

    rt::MovieClip* consent = pp.btnMainConsent();
    if (menu && consent && consent->scaleX() > 0) menu->nextFrame();
}

void BtnConfig::align() {
    rt::DisplayObjectContainer* holder = parent();
    if (!holder) return;
    auto& pp = PrivacyPolicy::INS();
    if (pp.btnConfigMagnetCorner) {
        // Far outside the stage on purpose: the clamp below brings the clip back to the margin of
        // its corner.
        holder->setX(_orientation == 1 || _orientation == 4 ? -5000 : 5000);
        holder->setY(_orientation == 1 || _orientation == 2 ? -5000 : 5000);
    }
    holder->setScaleX(pp.btnConfigSize);
    holder->setScaleY(pp.btnConfigSize);
    // With the boot controller's -12 this is -22, so a toggle 80 wide has its centre kept between
    // 18 and 1262 on a stage 1280 wide.
    const int border = pp.btnConfigBorder - 10;
    const int halfW = btnConfig ? int(btnConfig->width() / 2) : 0;
    const int halfH = btnConfig ? int(btnConfig->height() / 2) : 0;
    rt::Stage* st = stage();
    if (!st) return;
    rt::Point at = localToGlobal({0, 0});
    double x = between(at.x, halfW + border, st->stageWidth() - (halfW + border));
    double y = between(at.y, halfH + border, st->stageHeight() - (halfH + border));
    // The clamp works in stage coordinates but x and y are relative to the holder, so this must
    // follow the holder's move and scaling.
    rt::Point local = holder->globalToLocal({x, y});
    setX(local.x);
    setY(local.y);
}

void BtnConfig::watch() {
    bool gone = !onStage();
    if (!gone && watchesScreen_) {
        // The screen is held weakly; one already destroyed counts as gone.
        auto screen = _stg.lock();
        gone = !screen || screen->currentFrame() != _stgFrm;
    }
    if (gone) dispose();
}

void BtnConfig::dispose() {
    off(rt::Event::ENTER_FRAME, this, &BtnConfig::watch);
    rt::DisplayObjectContainer* holder = parent();
    if (holder && holder->parent()) holder->parent()->removeChild(holder);
}

void BtnConfig::toggle() {
    if (!menu || !btnConfig) return;
    menu->setVisible(!menu->visible());
    btnConfig->gotoAndStop(menu->visible() ? 2 : 1);
}

bool BtnConfig::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "orientation") {
        out = _orientation;
        return true;
    }
    return rt::MovieClip::getProperty(prop, out);
}

rt::Ref<BtnConfig> addConfigBtn(rt::DisplayObjectContainer* holder) {
    if (!holder) return nullptr;
    auto clip = rt::make<BtnConfig>();
    holder->addChild(clip);
    return clip;
}

PrivacyHolder::PrivacyHolder() {
    addFrameScript(1, [this] {
        stop();
        // The constructor sets this name, so a button already in the holder is found and no second
        // one is added.
        if (!rt::child<BtnConfig>(this, "btnConfigMc")) addConfigBtn(this);
    });
}

}  // namespace game
