/*
 * Scrolls a text by moving its whole field between _txtYs and _txtYm, and places the thumb from
 * the same two numbers. showText leaves a text unmeasured while the panel is closed; sizeText
 * settles the field's height and _txtYm later, on opening, scrolling or a read that needs them.
 * open hooks the press, release and frame handlers, pressed arms a drag, dragTick passes the
 * pointer's movement to scrollBy, and close unhooks them all.
 */
#include "consent/PrivacyView.h"

#include <algorithm>

#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace game {

namespace {

// Lambdas cannot be compared with one another, so the keyed id is what lets disposeScrolling
// remove the handler that open added.
rt::ListenerId dragKey() {
    return rt::ListenerId::keyed("PrivacyView.drag");
}
rt::ListenerId upKey() {
    return rt::ListenerId::keyed("PrivacyView.up");
}

}  // namespace

PrivacyView::PrivacyView() {
    setName("privacyPolicy");
    addFrameScript(1, [this] { stop(); });
}

void PrivacyView::afterConstruct() {
    rt::MovieClip::afterConstruct();
    _txt = rt::child<rt::TextField>(this, "txt");
    if (!_txt) {  // a library without the panel: the text still lays out and scrolls
        _txt = rt::make<rt::TextField>();
        _txt->setName("txt");
        _txt->setFieldSize(1100, 600);
        _txt->setX(-560);
        _txt->setY(TEXT_TOP);
        addChild(_txt);
    }
    _txt->multiline = true;
    _txt->setWordWrap(true);
    _txt->selectable = false;
    _btnScroll = rt::child(this, "btnScroll");
    _btnClose = rt::child(this, "btnClose");
    if (auto window = rt::child(this, "txtMask")) _txt->setMask(window);
    drawnFormat_ = _txt->defaultTextFormat();
    _txtYs = _txt->y();
}

// --- layout

void PrivacyView::showMessage() {
    // Has to run before setText: with unsized_ still set, a later sizeText would measure the
    // message instead of the page.
    sizeText();  // the message goes where the text shown before it ends
    _txt->setStyleSheet(nullptr);
    _txt->setFieldSize(_txt->fieldWidth(), 100);
    rt::TextFormat f = drawnFormat_;
    f.size = 35;
    f.align = rt::TextFormatAlign::CENTER;
    _txt->setDefaultTextFormat(f);
    _txt->setText(TXT_PLEASE_CONNECT);
    _txt->setY(_txtYm);
    placeThumb();
}

void PrivacyView::showText(const std::string& html) {
    _txt->setY(TEXT_TOP);
    placeThumb();
    _txt->setFieldSize(_txt->fieldWidth(), 15000);
    auto sheet = std::make_shared<rt::StyleSheet>();
    sheet->setStyle("a", {{"color", LINK_COLOR}, {"fontWeight", "bold"}});
    _txt->setDefaultTextFormat(drawnFormat_);  // not the message's size
    _txt->setStyleSheet(sheet);
    _txt->setHtmlText(html);
    unsized_ = true;
    if (isOpen()) sizeText();
}

void PrivacyView::sizeText() const {
    if (!unsized_) return;
    unsized_ = false;
    // For a text 2000 high the field becomes 2100 and _txtYm 400 - 2100 = -1700, so at the end of
    // the scroll the field's bottom edge rests at 400.
    _txt->setFieldSize(_txt->fieldWidth(), _txt->textHeight() + 100);
    _txtYm = 400 - _txt->fieldHeight();
}

bool PrivacyView::showsMessage() const {
    return !_txt->styleSheet() && _txt->text() == TXT_PLEASE_CONNECT;
}

std::string PrivacyView::html() const {
    return _txt->htmlText();
}

void PrivacyView::placeThumb() {
    if (!_btnScroll) return;
    // A text at its start puts the thumb at the top whatever its length: no measure needed.
    double share = 0;
    if (_txt->y() != _txtYs) {
        sizeText();
        double run = _txtYm - _txtYs;
        // With _txtYs -340 and _txtYm -1700 the run is -1360; a field at -1020 gives a share of
        // 0.5 and a thumb at -260 + 277.5 = 17.5.
        share = run == 0 ? 0 : (_txt->y() - _txtYs) / run;  // a text with no way to go
    }
    _btnScroll->setY(THUMB_TOP + THUMB_RUN * std::clamp(share, 0.0, 1.0));
}

void PrivacyView::scrollBy(double dy) {
    sizeText();
    // A text shorter than the window ends above its start: it stays at its start.
    double lowest = std::min(_txtYm, _txtYs);
    // std::clamp requires a low bound no greater than the high one. A field 500 high has _txtYm
    // -100, above a start of -340; the min then makes both bounds -340.
    _txt->setY(std::clamp(_txt->y() + dy, lowest, _txtYs));
    placeThumb();
}

// --- viewing

void PrivacyView::open(rt::DisplayObject* dsp) {
    rt::Stage* stage = dsp ? dsp->stage() : nullptr;
    if (!stage) return;
    sizeText();
    // Keeps a second open from adding the handlers twice; disposeScrolling clears the flag so that
    // the next open adds them again.
    if (!_inited) {
        _inited = true;
        addEventListener(rt::Event::ENTER_FRAME, dragKey(), [this](rt::Event&) { dragTick(); });
        on(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyView::pressed);
        // Sits on the stage, so that a release outside the panel ends the drag too.
        stage->addEventListener(rt::MouseEvent::MOUSE_UP, upKey(), [this](rt::Event&) { released(); });
        stage_ = stage->self<rt::Stage>();
    }
    stage->addChild(self<PrivacyView>());
    setX(stage->stageWidth() / 2);
    setY(stage->stageHeight() / 2);
    setScaleX(stage->stageHeight() / 768);
    setScaleY(stage->stageHeight() / 768);
}

void PrivacyView::close() {
    if (!isOpen()) return;
    disposeScrolling();
    parent()->removeChild(this);
}

bool PrivacyView::isOpen() const {
    return onStage();
}

void PrivacyView::disposeScrolling() {
    _inited = _press = false;
    removeEventListener(rt::Event::ENTER_FRAME, dragKey());
    off(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyView::pressed);
    if (auto stage = stage_.lock()) stage->removeEventListener(rt::MouseEvent::MOUSE_UP, upKey());
    stage_.reset();
}

void PrivacyView::pressed(rt::MouseEvent& e) {
    e.stopPropagation();
    _lastMouseY = e.stageY;
    // The target may be a part inside the button, so its parents are checked as well. A hit closes
    // the panel before _press is set, and no drag starts.
    for (auto* o = dynamic_cast<rt::DisplayObject*>(e.target()); o && _btnClose; o = o->parent()) {
        if (o == _btnClose.get()) return close();
    }
    _press = true;
}

void PrivacyView::released() {
    _press = false;
}

void PrivacyView::dragTick() {
    if (!_press) return;
    auto stage = stage_.lock();
    if (!stage) return;
    double y = stage->pointer().y;
    // Pressed at 300 with the pointer at 280 on the next frame, the text is moved by -20; the next
    // step then counts from 280.
    scrollBy(y - _lastMouseY);
    _lastMouseY = y;
}

bool PrivacyView::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "txtYs" || prop == "txtYm") {
        sizeText();
        out = prop == "txtYs" ? _txtYs : _txtYm;
        return true;
    }
    if (prop == "showsMessage") {
        out = showsMessage();
        return true;
    }
    return rt::MovieClip::getProperty(prop, out);
}

}  // namespace game
