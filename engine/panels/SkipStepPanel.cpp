/*
 * Turns the tiles of a placed panel into buttons that ask for a jump over the game bus, and slides
 * the panel between its rest place and an open one. Construction wires the clicks, the hover
 * helpers and the close button. show() and hide() set the flag first and then start a tween, and
 * hide() leaves the panel visible. Leaving the stage disposes the hover helpers.
 */
#include "engine/panels/SkipStepPanel.h"

#include "engine/EngineHooks.h"
#include "engine/stage/McMainhourse.h"
#include "runtime/core/Value.h"
#include "runtime/display/Foresight.h"
#include "runtime/events/Event.h"
#include "runtime/tween/Tween.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/drag/CursorManager.h"

namespace game {

void SkipStepPanel::afterConstruct() {
    rt::MovieClip::afterConstruct();
    for (const auto& c : children()) {
        auto tile = std::dynamic_pointer_cast<rt::MovieClip>(c);
        // The empty name is ruled out before its first character is read. A clip whose name starts
        // with p counts as a tile, whatever follows.
        if (!tile || tile->name().empty() || tile->name()[0] != 'p') continue;
        tile->buttonMode = true;
        tile->setMouseChildren(false);
        tile->on(rt::MouseEvent::CLICK, this, &SkipStepPanel::tileClick);
        auto hover = rt::make<ElasticBtnHelps>();
        hover->setData(tile);
        m_hovers.push_back(hover);
    }
    on(rt::Event::REMOVED_FROM_STAGE, this, &SkipStepPanel::removedFromStage);
    CursorManager::getInstance().addStatic(self<rt::DisplayObject>());
    if (auto close = rt::child(this, "btnClose")) {
        close->on(rt::MouseEvent::CLICK, this, &SkipStepPanel::hide);
        if (auto* clip = dynamic_cast<rt::Sprite*>(close.get())) clip->buttonMode = true;
    }
}

void SkipStepPanel::tileClick(rt::Event& e) {
    auto* tile = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    if (!tile) return;
    auto keep = self();  // the jump may take the panel off the stage
    // The number is the name without its first letter: tile p12 sends 12.
    int n = rt::Value(rt::parseInt(tile->name().substr(1))).toInt();
    API::eventListener().send(GameType::MID_LOADING, rt::Value(n), {}, GameType::SKIP);
    hide();
}

void SkipStepPanel::show() {
    setVisible(true);
    isShow = true;
    // A panel 700 high would stop at -791 + 700 + 50 = -41.
    slideTo(REST_Y + height() + 50);
    foretellJump();
}

void SkipStepPanel::foretellJump() {
    auto* stage = dynamic_cast<McMainhourse*>(parent());
    if (!stage) return;
    for (auto& likely : engineHooks().likelyJump)
        if (int frame = likely(*stage)) {
            // The first hook that gives a frame other than 0 wins; the rest are not asked.
            rt::Runtime::current().foresight().mayGoTo(*stage, frame);
            return;
        }
}

void SkipStepPanel::hide() {
    isShow = false;
    slideTo(REST_Y);
}

void SkipStepPanel::slideTo(double y) {
    rt::TweenOptions o;
    o.ease = rt::Eases::backOut();
    rt::Tween::to(self<rt::DisplayObject>(), 0.5, {{"y", y}}, o);
}

void SkipStepPanel::removedFromStage() {
    off(rt::Event::REMOVED_FROM_STAGE, this, &SkipStepPanel::removedFromStage);
    for (auto& h : m_hovers) h->dispose();
    m_hovers.clear();
}

}  // namespace game
