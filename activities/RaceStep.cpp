/*
 * Runs the race as a small state machine. play() collects the clips, records their start positions
 * and waits for the dialog, whose callback calls go() to start the horses and the per-frame tick.
 * Each tick moves the horses, checks flags and obstacles, then scrolls the track; lose() and
 * finish() stop the tick and hand over to the dialog again. From Lost, restart() puts the recorded
 * positions back and calls go(). The "hitTest" property on flags and obstacles marks them as
 * armed, and the m_alive token cuts off dialog callbacks after endWork().
 */
#include "activities/RaceStep.h"

#include <cstdlib>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/events/Event.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"
#include "services/utils/MathUtils.h"

namespace game {

namespace {

// A null object passes both casts as null and is simply skipped.
void noPointer(const rt::Ref<rt::DisplayObject>& o, bool children = true) {
    if (auto* i = dynamic_cast<rt::InteractiveObject*>(o.get())) i->setMouseEnabled(false);
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o.get()); c && children) c->setMouseChildren(false);
}

void childrenNoPointer(const rt::Ref<rt::MovieClip>& layer) {
    if (!layer) return;
    for (int i = 0; i < layer->numChildren(); ++i) noPointer(layer->getChildAt(i));
}

bool isArmed(const rt::DisplayObject& o) {
    return o.get("hitTest").toBool();
}

// The tapped object or its parent bears the name.
bool tapped(rt::Event& e, const std::string& name) {
    auto* target = dynamic_cast<rt::DisplayObject*>(e.target());
    return target && (target->name() == name || (target->parent() && target->parent()->name() == name));
}

// Takes the number after the last underscore: "jumpFlag_2" gives 2. A name without an underscore,
// or without digits after it, gives 0.
int flagNumber(const rt::DisplayObject& flag) {
    const std::string& n = flag.name();
    auto at = n.rfind('_');
    return at == std::string::npos ? 0 : std::atoi(n.c_str() + at + 1);
}

MusicController& music() {
    return MusicController::getInstance();
}

}  // namespace

int GameStepRate::rivalCoat(int frames, int petNo) {
    if (frames <= 1) return 1;
    for (int i = 0; i < COAT_DRAWS; ++i) {
        int coat = MathUtils::getRandom(1, frames);
        // Only the player's coat is excluded, so the two rivals may draw the same one.
        if (coat != petNo) return coat;
    }
    // unlucky draws: the next coat along
    return petNo % frames + 1;
}

void GameStepRate::play(const rt::Ref<rt::MovieClip>& main) {
    // The token doubles as the "already playing" mark; a second play() before endWork() is
    // ignored.
    if (m_alive) return;
    GoldEffectGameStep::play(main);
    if (!m_main || !(stepMC = rt::child<rt::MovieClip>(m_main, "stepMC"))) return;
    pet = rt::child<PetItem>(stepMC, "pet");
    auto pet1 = rt::child<PetItem>(stepMC, "pet1"), pet2 = rt::child<PetItem>(stepMC, "pet2");
    bgMC = rt::child<rt::MovieClip>(stepMC, "bg");
    dialogMC = rt::child<DialogWin>(stepMC, "dialogMC");
    // These clips are required. Returning before the token is made leaves the state Off, so go()
    // and endWork() do nothing; the layers and buttons fetched next may be missing.
    if (!pet || !pet1 || !pet2 || !bgMC || !dialogMC) return;
    hillMc = rt::child<rt::MovieClip>(stepMC, "hillMc");
    grassMc = rt::child<rt::MovieClip>(stepMC, "grassMc");
    libaMc = rt::child<rt::MovieClip>(stepMC, "libaMc");
    btnRun = rt::child(stepMC, "btnRun");
    btnJump = rt::child(stepMC, "btnJump");
    petArr = {pet1, pet2};
    m_alive = std::make_shared<int>(0);

    m_bgX = bgMC->x();
    m_bgY = bgMC->y();
    bgMC->set("oldX", m_bgX);
    bgMC->set("oldY", m_bgY);
    m_layers.clear();
    m_layerX.clear();
    for (auto [clip, speed, wrap] : {Layer{hillMc, HILL_SPEED, HILL_WRAP}, Layer{grassMc, GRASS_SPEED, GRASS_WRAP},
                                     Layer{libaMc, FENCE_SPEED, FENCE_WRAP}}) {
        // A missing layer is left out of both vectors, which keeps m_layers[i] and m_layerX[i]
        // about the same clip.
        if (!clip) continue;
        clip->set("oldX", clip->x());
        m_layers.push_back({clip, speed, wrap});
        m_layerX.push_back(clip->x());
        childrenNoPointer(clip);
    }
    noPointer(bgMC);
    childrenNoPointer(bgMC);

    int chosen = DataVo::petNo();
    if (auto coat = rt::child<rt::MovieClip>(pet, "pet")) coat->gotoAndStop(chosen);
    pet->index = chosen;

    jumpFlagArray.clear();
    for (int n = 1; n <= 3; ++n) {
        auto flag = rt::child(bgMC, "jumpFlag_" + std::to_string(n));
        if (!flag) continue;
        noPointer(flag);
        flag->set("hitTest", true);
        jumpFlagArray.push_back(flag);
    }

    // The order fixes the obstacle names: the rivals own "hit1_n" and "hit2_n", the player's horse
    // "hit3_n". onBtnjump() relies on that 3.
    rt::Ref<PetItem> lanes[] = {pet1, pet2, pet};
    for (int lane = 1; lane <= 3; ++lane) {
        auto& horse = lanes[lane - 1];
        horse->oldX = horse->x();
        horse->oldY = horse->y();
        horse->gotoAndStop(1);
        noPointer(horse);
        horse->hitArr.clear();
        for (int n = 1; n <= 3; ++n) {
            auto obstacle = rt::child(bgMC, "hit" + std::to_string(lane) + "_" + std::to_string(n));
            if (!obstacle) continue;
            noPointer(obstacle);
            obstacle->set("hitTest", true);
            if (auto* clip = dynamic_cast<rt::MovieClip*>(obstacle.get())) clip->gotoAndStop(1);
            horse->hitArr.push_back(obstacle);
        }
        // The player's coat was set above from the stored choice; only rivals draw one.
        if (horse == pet) continue;
        auto coat = rt::child<rt::MovieClip>(horse, "pet");
        int drawn = rivalCoat(coat ? coat->totalFrames() : 1, chosen);
        if (coat) coat->gotoAndStop(drawn);
        horse->index = drawn;
    }

    m_state = State::Waiting;
    dialogMC->goFrame(DialogWin::FRAME_TIMER, [this, alive = std::weak_ptr<int>(m_alive)](rt::Event&) {
        if (!alive.expired()) go();
    });
}

DialogWin::Callback GameStepRate::guarded(void (GameStepRate::*handler)(rt::Event&)) {
    // The weak token is tested before "this" is used, so a dialog that outlives the race can still
    // hold the callback.
    return [this, handler, alive = std::weak_ptr<int>(m_alive)](rt::Event& e) {
        if (!alive.expired()) (this->*handler)(e);
    };
}

void GameStepRate::go() {
    // Accepts Waiting and also Lost, the state restart() comes from. While Racing it returns, so a
    // repeated dialog callback does not start the horses twice.
    if (!m_alive || m_state == State::Racing || m_state == State::Off) return;
    if (btnRun) m_run.on(btnRun, rt::MouseEvent::MOUSE_DOWN, "run", [this](rt::Event&) { onBtnRun(); });
    if (btnJump) m_run.on(btnJump, rt::MouseEvent::MOUSE_DOWN, "jump", [this](rt::Event&) { onBtnjump(); });
    m_run.on(m_main, rt::Event::ENTER_FRAME, "tick", [this](rt::Event&) { onEnterFrame(); });
    m_state = State::Racing;
    for (auto& rival : petArr) rival->run();
    pet->run();
}

// Run and Jump only while the horses run: a press behind the result page changes nothing.
void GameStepRate::onBtnRun() {
    if (m_state != State::Racing) return;
    pet->accelerate = BOOST;
}

void GameStepRate::onBtnjump() {
    if (m_state != State::Racing) return;
    pet->jump(JUMP_OFFSET);
    // The flag last passed tells which obstacle the jump clears: after "jumpFlag_2" it is
    // "hit3_2". Without canJump the horse is still asked to jump, but no obstacle is switched off.
    if (pet->canJump) pet->disabledHit("hit3_" + std::to_string(currPassIndex));
    if (!music().isActive(MusicNameDefined::PET_JUMP)) music().playSound(MusicNameDefined::PET_JUMP, 1);
}

void GameStepRate::onEnterFrame() {
    if (m_state != State::Racing) return;
    // Keeps the step alive to the end of the tick, even if a call made from here drops the last
    // outside reference.
    auto keep = self();
    pet->upd();
    for (auto& rival : petArr) rival->upd();
    // A rival that meets an obstacle jumps instead of losing; only the player's horse can end the
    // race.
    for (auto& rival : petArr)
        if (rival->isHit()) rival->jump();
    // The test runs each tick, so the gallop is started again only when it is no longer sounding.
    if (!music().isActive(MusicNameDefined::PET_RUN)) music().playSound(MusicNameDefined::PET_RUN, -1);
    for (auto& flag : jumpFlagArray) {
        if (!isArmed(*flag) || !flag->hitTestObject(*pet)) continue;
        // Disarmed at first contact, so a flag the horse overlaps for many ticks counts once per
        // run; restart() arms it again.
        flag->set("hitTest", false);
        pet->canJump = true;
        currPassIndex = flagNumber(*flag);
        break;
    }
    if (pet->isHit()) lose();
    scroll();
    // A loss on the tick the track passes its end still counts as the win.
    if (bgMC->x() < FINISH_X) finish();
}

void GameStepRate::lose() {
    music().stopSound(MusicNameDefined::PET_RUN);
    m_state = State::Lost;
    m_run.off(m_main, rt::Event::ENTER_FRAME, "tick");
    dialogMC->goFrame(DialogWin::FRAME_LOST, guarded(&GameStepRate::reset));
}

void GameStepRate::scroll() {
    bgMC->setX(bgMC->x() - TRACK_SPEED);
    for (size_t i = 0; i < m_layers.size(); ++i) {
        auto& layer = m_layers[i];
        layer.clip->setX(layer.clip->x() - layer.speed);
        // Jumps back to the recorded start for an endless backdrop. Grass starting at 0 stands at
        // -2824 after 353 ticks; the 354th gives -2832, past -2826, and returns it to 0.
        if (layer.clip->x() <= layer.wrap) layer.clip->setX(m_layerX[i]);
    }
}

void GameStepRate::finish() {
    for (auto& rival : petArr) rival->normal();
    music().stopSound(MusicNameDefined::PET_RUN);
    pet->normal();
    pet->setX(pet->x() + FINISH_STEP);
    // Leaving Racing also makes the Run and Jump handlers ignore presses, although their listeners
    // stay on.
    m_state = State::Won;
    m_run.off(m_main, rt::Event::ENTER_FRAME, "tick");
    dialogMC->goFrame(DialogWin::FRAME_WIN, guarded(&GameStepRate::nextHandler));
    showNext();
    music().playSound(MusicNameDefined::GREAT_JOB, 1);
}

void GameStepRate::nextHandler(rt::Event& e) {
    auto keep = self();  // the controller drops this step inside NEXT_GAME
    music().playSound(MusicNameDefined::btn_click, 1);
    if (tapped(e, "btnMore")) {
        API::eventListener().send(GameType::MORE_GAME);
        return;
    }
    // Any tap other than "btnMore" leads on to the next game.
    API::eventListener().send(GameType::NEXT_GAME);
}

void GameStepRate::reset(rt::Event& e) {
    auto keep = self();
    music().playSound(MusicNameDefined::btn_click, 1);
    if (tapped(e, "btnMore")) {
        API::eventListener().send(GameType::MORE_GAME);
        return;
    }
    if (tapped(e, "btnNext")) {
        API::eventListener().send(GameType::NEXT_GAME);
        return;
    }
    // A tap on neither named button means another try.
    restart();
}

void GameStepRate::restart() {
    // The state stays Lost while things are put back; go() then accepts it and sets Racing.
    if (m_state != State::Lost) return;
    bgMC->setX(m_bgX);
    bgMC->setY(m_bgY);
    for (size_t i = 0; i < m_layers.size(); ++i) m_layers[i].clip->setX(m_layerX[i]);
    for (auto& rival : petArr) rival->reset();
    for (auto& flag : jumpFlagArray) flag->set("hitTest", true);
    pet->reset();  // also ends a jump still in the air
    currPassIndex = 0;
    go();
}

void GameStepRate::endWork() {
    if (!m_alive) return;
    // the running hoofbeats belong to the race; a skip must not carry them on to the next frame
    if (m_state == State::Racing) music().stopSound(MusicNameDefined::PET_RUN);
    // Expires the weak tokens held by the dialog's callbacks and lets a later play() arm the race
    // anew.
    m_alive.reset();
    m_run.end();
    m_state = State::Off;
}

}  // namespace game
