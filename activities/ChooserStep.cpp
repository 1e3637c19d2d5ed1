/*
 * Moves a strip through its stops with two arrow buttons and turns the other two buttons into
 * events on API::eventListener(). play() looks the clips up by name and hangs the click handlers
 * on m_run; an arrow click runs step(), which wraps the index and calls the virtual showNow() to
 * tween the strip. The derived step moves its gold clip in showNow() before the base does the
 * tween. Its play() runs the base play() first, because it works on the clips found there.
 */
#include "activities/ChooserStep.h"

#include "engine/steps/SOData.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

namespace {
void pop() {
    MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}
}  // namespace

// Target x of the strip for each index, read as m_posList[m_currentIndex - 1]: index 1 gives 2272
// and index 19 gives -4330. The list must keep COUNT entries, since step() lets the index run over
// the whole of 1 to COUNT.
GameStep1::GameStep1()
    : m_posList{2272, 1908, 1544, 1188, 786, 452, 110, -249, -649, -959,
                -1411, -1753, -2095, -2499, -2919, -3314, -3667, -4007, -4330} {}

void GameStep1::play(const rt::Ref<rt::MovieClip>& main) {
    m_run.begin();
    m_main = main;
    if (!main) return;
    m_stepMC = rt::child<rt::MovieClip>(main, "stepMC");
    m_childMain = m_stepMC ? rt::child<rt::MovieClip>(m_stepMC, "childMain") : nullptr;
    m_btnLeft = rt::child(main, "btnLeft");
    m_btnRight = rt::child(main, "btnRight");
    m_btnNext = rt::child(main, "btnNext1");
    m_btnMoreGame = rt::child(main, "btnMoreGame1");
    m_run.on(m_btnLeft, rt::MouseEvent::CLICK, "left", [this](rt::Event&) { step(-1); });
    m_run.on(m_btnRight, rt::MouseEvent::CLICK, "right", [this](rt::Event&) { step(1); });
    m_run.on(m_btnNext, rt::MouseEvent::CLICK, "start", [this](rt::Event&) { __nextHandler(); });
    m_run.on(m_btnMoreGame, rt::MouseEvent::CLICK, "more", [this](rt::Event&) { moreGame(); });
    handCursor(m_btnLeft);
    handCursor(m_btnRight);
}

void GameStep1::dispose() {
    m_run.end();
    rt::Mouse::show();
}

void GameStep1::step(int by) {
    if (!m_run.active()) return;
    m_currentIndex += by;
    if (m_currentIndex < 1) {
        m_currentIndex = COUNT;
        // Going left from stop 1 leads to stop 19. The strip first jumps by its own width, so the
        // tween to -4330 starts from the shifted place and not from where stop 1 stood.
        if (m_childMain) m_childMain->setX(m_childMain->x() - m_childMain->width());
    } else if (m_currentIndex > COUNT) {
        m_currentIndex = 1;
        if (m_childMain) m_childMain->setX(m_childMain->x() + m_childMain->width());
    }
    showNow();
    pop();
}

void GameStep1::showNow() {
    if (m_btnNext) m_btnNext->setFilters({});
    if (!m_childMain) return;
    rt::TweenOptions options;
    options.ease = rt::Eases::quintOut();
    m_run.tween("strip", m_childMain, 0.4, {{"x", double(m_posList[m_currentIndex - 1])}}, std::move(options));
}

void GameStep1::__nextHandler() {
    auto keep = self();  // the controller disposes this step inside the send
    API::eventListener().send(GameType::NEXT_GAME);
    // Uses no member, so it can follow a send that has disposed the step.
    pop();
}

void GameStep1::moreGame() {
    API::eventListener().send(GameType::MORE_GAME);
}

NewGameStep1::NewGameStep1() {
    // Read once at construction; gold that changes later does not reach the text set in play().
    m_nowGold = SOData::gold();
}

void NewGameStep1::play(const rt::Ref<rt::MovieClip>& main) {
    GameStep1::play(main);
    if (!main) return;
    if (m_btnNext)
        if (auto txt = rt::child<rt::TextField>(m_btnNext, "txt"))
            LocalizationGAMETITLE::INS()->lcTxt(txt, "IDS_TR_START", 1, "caseUp");
    if ((m_movieGold = rt::child<rt::MovieClip>(main, "movieGold"))) m_movieGold->gotoAndStop(m_currentIndex);
    // Every position of this strip shows open: the locks belong to the stage's picker.
    if (m_childMain) {
        for (int i = 0; i < m_childMain->numChildren(); ++i) {
            auto c = m_childMain->getChildAt(i);
            const std::string& name = c->name();
            // Only names made of 'p' and a number count: "p7" gives 7 and leads to "lock_7". A
            // name such as "panel" makes std::stoi throw and is passed over.
            if (name.size() < 2 || name[0] != 'p') continue;
            int number = 0;
            try {
                number = std::stoi(name.substr(1));
            } catch (const std::exception&) {
                continue;
            }
            if (auto lock = m_childMain->getChildByName("lock_" + std::to_string(number))) {
                c->setFilters({});
                lock->setVisible(false);
            }
        }
    }
    if (auto txt = rt::child<rt::TextField>(main, "txtGold")) txt->setText(std::to_string(m_nowGold));
}

void NewGameStep1::showNow() {
    if (m_movieGold) m_movieGold->gotoAndStop(m_currentIndex);
    GameStep1::showNow();
}

}  // namespace game
