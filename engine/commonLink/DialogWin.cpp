/*
 * Runs one dialog page at a time: goFrame picks the page and starts its animation, a script on the
 * animation's last frame calls activate, and activate wires the buttons that belong to the label.
 * A closing click runs the callback, hides the dialog and unwires it, so the next use has to start
 * with goFrame again.
 */
#include "engine/commonLink/DialogWin.h"

#include "runtime/events/Event.h"

namespace game {

void DialogWin::afterConstruct() {
    rt::MovieClip::afterConstruct();
    if (auto mc = pages()) mc->gotoAndStop(FRAME_TIMER);
    setVisible(false);
}

rt::Ref<rt::MovieClip> DialogWin::pages() const {
    return rt::child<rt::MovieClip>(this, "mc");
}

void DialogWin::goFrame(const std::string& label, Callback callback) {
    if (label.empty()) return;
    setVisible(true);
    m_label = label;
    m_callback = std::move(callback);
    auto mc = pages();
    if (!mc) return;
    mc->gotoAndStop(label);
    auto page = rt::child<rt::MovieClip>(mc, "mc");
    if (!page) return;
    // The script is stored on a page inside this dialog, so owning references captured here would
    // form a cycle. Weak ones let both clips go, and the script does nothing if either is gone.
    rt::WeakRef<DialogWin> weak = self<DialogWin>();
    rt::WeakRef<rt::MovieClip> weakPage = page;
    page->addFrameScript(page->totalFrames(), [weak, weakPage] {
        auto d = weak.lock();
        auto p = weakPage.lock();
        if (d && p) d->activate(p);
    });
    page->play();
}

void DialogWin::activate(const rt::Ref<rt::MovieClip>& page) {
    page->stop();
    auto btn = [&](const char* name) { return rt::child(page, name); };
    if (m_label == FRAME_TIMER) {
        m_btnContinue = btn("btnContinue");
        wire(m_btnContinue, true);
    } else if (m_label == FRAME_WIN) {
        m_btnNext = btn("btnNext");
        m_btnMore = btn("btnMore");
        wire(m_btnNext, true);
        wire(m_btnMore, false);
    } else if (m_label == FRAME_LOST) {
        m_btnPlayAgain = btn("btnPlayAgain");
        m_btnNext = btn("btnNext");
        m_btnMore = btn("btnMore");
        wire(m_btnPlayAgain, true);
        wire(m_btnNext, true);
        // A page without btnNext leaves the reference empty; the cast of a null pointer gives
        // null, so the line is skipped.
        if (auto* s = dynamic_cast<rt::Sprite*>(m_btnNext.get())) s->buttonMode = true;
        wire(m_btnMore, false);
    }
}

void DialogWin::wire(const rt::Ref<rt::DisplayObject>& btn, bool closing) {
    if (!btn) return;
    if (closing)
        btn->on(rt::MouseEvent::CLICK, this, &DialogWin::closingClick);
    else
        btn->on(rt::MouseEvent::CLICK, this, &DialogWin::openClick);
}

void DialogWin::openClick(rt::Event& e) {
    // Calls a copy, so the callback may replace or clear m_callback while it is still running.
    if (auto cb = m_callback) cb(e);
}

void DialogWin::closingClick(rt::Event& e) {
    auto keep = self();  // the callback may move the game to another step
    if (auto cb = m_callback) cb(e);
    setVisible(false);
    unwire();
}

void DialogWin::unwire() {
    // Which of the two handlers a button got is not recorded, so both are taken off. Emptying the
    // references also makes active() false.
    for (auto* b : {&m_btnContinue, &m_btnPlayAgain, &m_btnMore, &m_btnNext}) {
        if (*b) {
            (*b)->off(rt::MouseEvent::CLICK, this, &DialogWin::closingClick);
            (*b)->off(rt::MouseEvent::CLICK, this, &DialogWin::openClick);
        }
        b->reset();
    }
    m_callback = nullptr;
}

}  // namespace game
