/*
 * Runs two steps of the game on a stage clip handed to play: one ends the dressing, the other
 * prints the final picture. Each play looks up its buttons by name and connects the step's own
 * handler; dispose disconnects that same handler, so the two calls belong in pairs. A print goes
 * from the job's start through a drawing of the stage to the send, and a notice then tells success
 * from failure.
 */
#include "wardrobe/DressSteps.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/platform/Printing.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/SaveType.h"
#include "services/store/ShareObjectManager.h"

namespace game {

void GameStep22::play(const rt::Ref<rt::MovieClip>& main) {
    m_main = main;
    if ((m_btnShow = rt::child(main, "btnShow"))) m_btnShow->on(rt::MouseEvent::CLICK, this, &GameStep22::onShow);
    // The step writes the gold field only here, so a change of the stored count shows at the next
    // play.
    rt::Value gold = ShareObjectManager::getInstance().getShareData(SaveType::SCROE);
    if (auto txt = rt::child<rt::TextField>(main, "txtGold")) txt->setText(std::to_string(gold.toInt()));
}

void GameStep22::onShow() {
    auto keep = self();
    API::eventListener().send(GameType::NEXT_GAME);
}

void GameStep22::dispose() {
    if (m_btnShow) m_btnShow->off(rt::MouseEvent::CLICK, this, &GameStep22::onShow);
}

// The smaller ratio wins, so the whole screen fits: 700/1280 = 0.546875 against 500/768, about
// 0.651. The width then fills the page (tx 0), the height takes 768 * 0.546875 = 420, and ty =
// (500 - 420) / 2 = 40 centres it.
rt::Matrix GameStep23::pageMatrix() {
    double scale = std::min(PAGE_W / SCREEN_W, PAGE_H / SCREEN_H);
    rt::Matrix m;
    m.a = m.d = scale;
    m.tx = (PAGE_W - SCREEN_W * scale) / 2;
    m.ty = (PAGE_H - SCREEN_H * scale) / 2;
    return m;
}

void GameStep23::play(const rt::Ref<rt::MovieClip>& main) {
    m_main = main;
    m_btnReplay = rt::child(main, "btnReplay");
    if ((m_btnPreinter = rt::child(main, "btnPrint")))
        m_btnPreinter->on(rt::MouseEvent::CLICK, this, &GameStep23::print);
}

void GameStep23::print() {
    auto keep = self();
    MusicController::getInstance().playSound(MusicNameDefined::music_print, 1);
    rt::platform::PrintJob job;
    // A job that does not start ends the print before the buttons, the notice or the last result
    // are touched.
    if (!job.start()) return;
    m_printed.clear();
    auto* screen = m_main ? m_main->stage() : nullptr;
    bool added = false;
    if (m_btnReplay) m_btnReplay->setVisible(false);
    if (m_btnPreinter) m_btnPreinter->setVisible(false);
    if (m_notice) m_notice->setVisible(false);
    try {
        if (screen) {
            // The whole final picture, horse included, scaled onto the page.
            auto picture = std::make_shared<rt::BitmapData>(PAGE_W, PAGE_H, true, 0x00000000);
            rt::Matrix m = pageMatrix();
            picture->draw(*screen, &m, nullptr, "", nullptr, true);
            auto page = rt::make<rt::Sprite>();
            page->addChild(rt::make<rt::Bitmap>(picture, "auto", true));
            job.addPage(*page, rt::Rectangle{0, 0, double(PAGE_W), double(PAGE_H)});
            // Set only once the page is in the job, so a missing stage or a failed drawing leads
            // to terminate below and not to send.
            added = true;
        }
    } catch (const std::exception& e) {
        rt::traceError(std::string("print: the page was not drawn: ") + e.what());
    }
    // Replay and Print come back whatever the page did.
    if (m_btnReplay) m_btnReplay->setVisible(true);
    if (m_btnPreinter) m_btnPreinter->setVisible(true);
    if (!added) {
        job.terminate();
        showPrinted(false);
        return;
    }
    m_printed = job.send();
    if (m_printed.empty()) rt::traceError("print: no page was written");
    showPrinted(!m_printed.empty());
}

void GameStep23::showPrinted(bool ok) {
    if (!m_main) return;
    // The notice is made at the first need and kept, so later prints reuse it and only switch its
    // frame: 1 for a written page, 2 for a failure.
    if (!m_notice) {
        auto& lib = rt::Runtime::current().library();
        if (!lib.has("PrintNotice")) return;
        m_notice = lib.create("PrintNotice", "printNotice");
        m_notice->setX(-400);
        m_notice->setY(-230);
        m_main->addChild(m_notice);
    }
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(m_notice)) clip->gotoAndStop(ok ? 1 : 2);
    m_notice->setVisible(true);
}

void GameStep23::dispose() {
    if (m_btnPreinter) m_btnPreinter->off(rt::MouseEvent::CLICK, this, &GameStep23::print);
    if (m_notice && m_notice->parent()) m_notice->parent()->removeChild(m_notice);
    m_notice = nullptr;
}

}  // namespace game
