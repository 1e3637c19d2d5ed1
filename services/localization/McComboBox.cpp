/*
 * Builds and runs the language menu. Rows come in through addLang and the current language through
 * redrawChosenLang; both wait until make() has run, then take effect at once. The pointer's over
 * and out set the flag _selectPopUpShow, and the per-frame upd turns that flag into a fade of the
 * pop-up and a frame of the box. A click on a button goes through hndLangBtn to the callback given
 * to create. The engine is held by a plain pointer, so detachEngine has to be called before the
 * engine goes.
 */
#include "services/localization/McComboBox.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "services/localization/Localization.h"
#include "services/localization/TextUtil.h"

namespace game {

namespace {

// Builds a C++ clip class on a library symbol, whether or not the class is registered for it.
template <class T>
rt::Ref<T> makeOnSymbol(const std::string& symbol, const std::function<void(T&)>& before = {}) {
    const rt::SymbolDef* def = rt::Runtime::current().library().find(symbol);
    rt::Ref<T> obj;
    rt::detail::ConstructScope scope(typeid(T), "", def);
    obj = std::make_shared<T>();
    // Runs between construction and afterConstruct, so what create sets (engine, callback,
    // columns) is in place when afterConstruct runs.
    if (before) before(*obj);
    obj->afterConstruct();
    return obj;
}

// upd calls this each frame, so the test keeps gotoAndStop to real changes of frame.
void showFrame(rt::MovieClip& clip, int frame) {
    if (clip.currentFrame() != frame) clip.gotoAndStop(frame);
}

}  // namespace

rt::Ref<McComboBox> McComboBox::create(Localization* loc, ChangeFn changeLang, int flagColumnNum,
                                       std::string alignment) {
    if (!rt::Runtime::current().library().has(SYMBOL))
        rt::trace("[McComboBox] the library clip " + SYMBOL + " is absent: the language menu has no picture");
    return makeOnSymbol<McComboBox>(SYMBOL, [&](McComboBox& box) {
        box.setName("mcComboBox");
        box._loc = loc;
        box._eventChangeLang = std::move(changeLang);
        // addButton divides by this number, so 0 or a negative count becomes 1.
        box._flagColumnNum = std::max(1, flagColumnNum);
        box._alignment = std::move(alignment);
    });
}

void McComboBox::afterConstruct() {
    rt::MovieClip::afterConstruct();
    // A second call would add another pop-up over the first and lose the pointer to the old one.
    if (built_) return;
    built_ = true;
    stop();
    _selectPopUp = rt::make<rt::Sprite>();
    _selectPopUp->setName("selectPopUp");
    // Starts transparent; while the flag is down, upd finds alpha 0 and hides the sprite.
    _selectPopUp->setAlpha(0);
    addChild(_selectPopUp);
    // Over and out of any part of the box bubble up to it, the pop-up's buttons included.
    addEventListener(rt::MouseEvent::MOUSE_OVER, this, &McComboBox::hndComboBoxOver);
    addEventListener(rt::MouseEvent::MOUSE_OUT, this, &McComboBox::hndComboBoxOut);
    addEventListener(rt::Event::ADDED_TO_STAGE, rt::ListenerId::keyed("McComboBox.added", this), [this](rt::Event&) {
        make();
        listenFrames(true);
    });
    addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::ListenerId::keyed("McComboBox.removed", this),
                     [this](rt::Event&) { listenFrames(false); });
    listenFrames(true);
}

void McComboBox::listenFrames(bool on) {
    if (on)
        addEventListener(rt::Event::ENTER_FRAME, this, &McComboBox::upd);
    else
        removeEventListener(rt::Event::ENTER_FRAME, this, &McComboBox::upd);
}

// With _loc null, addButton, showChosen and fitNames skip their text, and a click on a button only
// closes the pop-up.
void McComboBox::detachEngine() {
    _loc = nullptr;
    _eventChangeLang = nullptr;
}

rt::Ref<LocBtnMc> McComboBox::makeButton() const {
    return makeOnSymbol<LocBtnMc>(BUTTON_SYMBOL);
}

// Before make() the row only joins the queue. After it the button is made at once, and the backing
// is redrawn because the grid may have grown.
void McComboBox::addLang(const std::shared_ptr<LocLanguage>& row) {
    if (!row || !_selectPopUp) return;
    if (!made_) {
        _waiting.push_back(row);
        return;
    }
    addButton(row);
    coverGrid();
}

void McComboBox::make() {
    if (made_) return;
    made_ = true;
    // The queue is emptied before the loop, which walks its own copy, so nothing added meanwhile
    // can disturb it.
    for (auto& row : std::exchange(_waiting, {})) addButton(row);
    coverGrid();
    if (_chosen) showChosen();
}

void McComboBox::addButton(const std::shared_ptr<LocLanguage>& row) {
    auto btn = makeButton();
    btn->setName(row->iconLabel);  // scripts reach a button by its flag label
    btn->row = row;
    if (auto txt = rt::child<rt::TextField>(btn.get(), "txt"); txt && _loc) {
        // Each name is in its own language ("日本語" in Japanese forms), whatever the game's is.
        txt->setLanguage(row->language);
        txt->setText(row->long_);
        // Fitted when the grid first shows: 27 names in as many languages, each its own fonts,
        // cost a start more than the rest of the title, and most players never open the menu.
        _unfitted.emplace_back(txt, row->long_);
    }

    // The msk child takes the listeners when there is one, otherwise the button itself.
    rt::Ref<rt::DisplayObject> msk = rt::child(btn.get(), "msk");
    rt::DisplayObject& target = msk ? *msk : *btn;
    // Weak, because the button holds these listeners, directly or through msk: a strong reference
    // in them would keep the button alive for good.
    rt::WeakRef<LocBtnMc> weak = btn;
    target.addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("McComboBox.choose", this),
                            [this, weak](rt::Event&) {
                                if (auto b = weak.lock()) hndLangBtn(b);
                            });
    target.addEventListener(rt::MouseEvent::MOUSE_OVER, rt::ListenerId::keyed("McComboBox.btnOver", this),
                            [weak](rt::Event&) {
                                if (auto b = weak.lock()) showFrame(*b, 2);
                            });
    target.addEventListener(rt::MouseEvent::MOUSE_OUT, rt::ListenerId::keyed("McComboBox.btnOut", this),
                            [weak](rt::Event&) {
                                if (auto b = weak.lock()) showFrame(*b, 1);
                            });

    if (auto flag = rt::child<rt::MovieClip>(btn.get(), "flag")) {
        if (flag->frameOfLabel(row->iconLabel)) {
            flag->gotoAndStop(row->iconLabel);
        } else {
            // A row whose label has no frame shows the NO_FLAG_LABEL frame if the clip has it, and
            // otherwise the flag stays as it is.
            if (flag->frameOfLabel(NO_FLAG_LABEL)) flag->gotoAndStop(NO_FLAG_LABEL);
            rt::trace("[McComboBox] flag picture is absent: " + row->iconLabel);
        }
    }

    int i = int(_arrBtn.size());
    _arrBtn.push_back(btn);
    // With 3 columns, button 7 gets r = 7 / 3 = 2 and c = 7 - 6 = 1.
    int r = i / _flagColumnNum;
    int c = i - _flagColumnNum * r;
    double w = std::trunc(btn->width());
    double x = c * w;
    // With 3 columns of width 60 the left alignment gives x = 0, 60, 120; the center one shifts
    // them by 90 to -90, -30, 30, and the right one by 180 to -180, -120, -60. An unknown
    // alignment counts as left.
    if (_alignment == Localization::MENU_ALIGNMENT_CENTER)
        x -= _flagColumnNum * w / 2;
    else if (_alignment == Localization::MENU_ALIGNMENT_RIGHT)
        x -= _flagColumnNum * w;
    btn->setX(x);
    // Rows stack upward from the box: y is -26, then -49, then -72.
    btn->setY(-26 - 23 * r);
    _selectPopUp->addChildAt(btn, 0);
}

// A transparent backing under the grid, so that the pointer crossing between the box and the
// buttons, or between two buttons, stays over the box.
void McComboBox::coverGrid() {
    // Without buttons the bounds below would stay infinite.
    if (_arrBtn.empty()) return;
    double x0 = INFINITY, y0 = 0, x1 = -INFINITY;
    for (auto& b : _arrBtn) {
        x0 = std::min(x0, b->x());
        x1 = std::max(x1, b->x() + b->width());
        y0 = std::min(y0, b->y());
    }
    auto& g = _selectPopUp->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 0);
    // y0 is the top row's y, so the backing reaches from there down to y = 0, the box's own
    // origin: a top row at -72 gives a height of 72.
    g.drawRect(x0, y0, x1 - x0, -y0);
    g.endFill();
}

void McComboBox::redrawChosenLang(const LocLanguage& row) {
    // Copies the strings, since the name may be shown long after this call, when make() runs.
    _chosen = Chosen{row.iconLabel, row.long_, row.language};
    if (made_) showChosen();
}

void McComboBox::showChosen() {
    // Needs _chosen to be set: make() tests it, and redrawChosenLang has just filled it.
    const Chosen& row = *_chosen;
    if (auto flag = rt::child<rt::MovieClip>(this, "flag"); flag && flag->frameOfLabel(row.iconLabel))
        flag->gotoAndStop(row.iconLabel);
    if (auto txt = rt::child<rt::TextField>(this, "txt"); txt && _loc) {
        txt->setY(0);
        txt->setLanguage(row.language);
        _loc->writeInArea(txt, utf8::toUpper(row.long_, row.language), 1, 20);
    }
}

// Alpha moves by 0.5 a frame, so a fade in takes two frames. Fading out goes 1, 0.5, 0, and a
// third frame hides the sprite; until then the box stays on frame 2.
void McComboBox::upd() {
    if (!visible() || !parent() || !_selectPopUp) return;
    if (_selectPopUpShow) {
        _selectPopUp->setVisible(true);
        if (_selectPopUp->alpha() < 1) _selectPopUp->setAlpha(std::min(1.0, _selectPopUp->alpha() + 0.5));
    } else if (_selectPopUp->alpha() > 0) {
        _selectPopUp->setAlpha(std::max(0.0, _selectPopUp->alpha() - 0.5));
    } else if (_selectPopUp->visible()) {
        _selectPopUp->setVisible(false);
    }
    showFrame(*this, _selectPopUp->visible() ? 2 : 1);
}

void McComboBox::fitNames() {
    // The list is taken out first, so each name is fitted once; later passes of the pointer find
    // it empty unless addButton has added more.
    auto waiting = std::move(_unfitted);
    _unfitted.clear();
    if (!_loc) return;
    for (auto& [weak, name] : waiting)
        if (auto txt = weak.lock()) _loc->writeInArea(txt, name, 1, 12);
}

void McComboBox::hndComboBoxOver() {
    fitNames();
    _selectPopUpShow = true;
}
void McComboBox::hndComboBoxOut() {
    _selectPopUpShow = false;
}

void McComboBox::hndLangBtn(const rt::Ref<LocBtnMc>& btn) {
    // Keeps the box alive to the end: the callback may drop the last other reference to it, and
    // its members are read afterwards.
    rt::Ref<rt::Object> hold = self();
    if (_eventChangeLang && btn->row) {
        auto change = _eventChangeLang;  // the change may replace the menu's state
        change(btn->row);
    }
    if (!_selectPopUp) return;
    // Closes at once, without the fade of upd, even when no callback is set.
    _selectPopUp->setAlpha(0);
    _selectPopUp->setVisible(false);
    _selectPopUpShow = false;
}

}  // namespace game
