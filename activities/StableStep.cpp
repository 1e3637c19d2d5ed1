/*
 * Plays the stable clean-up as a chain of small tasks on one timeline. Each label in labels()
 * stops the scene and calls mainFrameEvent(), which arms the handlers of that task; when the task
 * is done its handler moves the timeline on, and the next label arms the next task. The tasks
 * share hitArr, step, currDragItem, the dragged object and the progress bar, so each one has to
 * leave them clean before the timeline moves. The script on the last frame asks for the next game,
 * and endWork() undoes listeners, drag and scripts.
 */
#include "activities/StableStep.h"

#include "engine/panels/ProgressBar.h"
#include "runtime/display/Stage.h"
#include "services/bus/API.h"
#include "services/bus/FrameUtils.h"
#include "services/bus/GameType.h"
#include "services/drag/DragManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

namespace {
// Bounding boxes in stage coordinates overlap.
bool overlap(const rt::DisplayObject* a, const rt::DisplayObject* b) {
    if (!a || !b) return false;
    auto* stage = a->stage();
    // Bounds are comparable only within one stage, so an object that is off the stage overlaps
    // nothing.
    if (!stage || b->stage() != stage) return false;
    rt::Rectangle ra = a->getBounds(stage), rb = b->getBounds(stage);
    // A box empty in both directions counts as nothing there, while a flat one with some width or
    // height still takes part. Edges that just touch overlap: 0 to 10 meets 10 to 20.
    if (ra.width <= 0 && ra.height <= 0) return false;
    if (rb.width <= 0 && rb.height <= 0) return false;
    return ra.x <= rb.x + rb.width && rb.x <= ra.x + ra.width && ra.y <= rb.y + rb.height &&
           rb.y <= ra.y + ra.height;
}
bool atEnd(const rt::Ref<rt::MovieClip>& c) {
    return c && c->currentFrame() >= c->totalFrames();
}
void noChildren(const rt::Ref<rt::DisplayObject>& o) {
    // Presses on inner parts then count for the object itself.
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o.get())) c->setMouseChildren(false);
}
}  // namespace

const std::vector<std::string>& GameStep1_2::labels() {
    // A label added here also needs a branch in mainFrameEvent(), which stops the scene before it
    // looks at the label.
    static const std::vector<std::string> list{"s1", "s2", "s3", "s3_1", "s4", "s4_1",
                                               "s5", "s6", "s7", "s7_1", "s8", "s9"};
    return list;
}

void GameStep1_2::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    if (!main || !(m_stepMC = rt::child<rt::MovieClip>(main, "stepMC"))) return;
    m_stepMC->gotoAndStop(1);
    rubbishMC = rt::child<rt::MovieClip>(m_stepMC, "rubbish");
    for (int n = 1; n <= 8; ++n)
        if (auto spot = scene("r" + std::to_string(n))) {
            spot->gotoAndStop(1);
            hitArr.push_back(spot);
        }
    if (auto stage = stageOf(main)) {
        // touch() reads this flag to tell a held pointer rolling in from one that merely passes.
        // The key "flag" keeps this MOUSE_UP listener apart from the "release" one on the same
        // stage.
        m_run.on(stage, rt::MouseEvent::MOUSE_DOWN, "flag", [this](rt::Event&) { isMouseDown = true; });
        m_run.on(stage, rt::MouseEvent::MOUSE_UP, "flag", [this](rt::Event&) { isMouseDown = false; });
    }
    // The label hooks live as long as the scene; they act only while this step runs.
    rt::WeakRef<GameStep1_2> me = self<GameStep1_2>();
    auto handler = [me] {
        if (auto step = me.lock())
            if (step->m_run.active()) step->mainFrameEvent();
    };
    m_stepMC->addFrameScript(m_stepMC->totalFrames(), m_run.guard([this] { nextHandler(); }));
    for (const auto& label : labels()) FrameUtils::frameHandlerUNDispose(m_stepMC, label, handler);
}

void GameStep1_2::endWork() {
    m_run.end();
    stopDrag();
    if (m_stepMC) {
        // An empty function takes the script off the last frame, so the scene can no longer call
        // nextHandler().
        m_stepMC->addFrameScript(m_stepMC->totalFrames(), {});
        m_stepMC->stop();
    }
    if (m_binAnim) m_binAnim->addFrameScript(m_binAnim->totalFrames(), {});
    m_binAnim = nullptr;
    // The sweeping and the nails hide the cursor, and the step may be left in the middle of
    // either.
    rt::Mouse::show();
}

void GameStep1_2::nextHandler() {
    // Holds the step through the send, during which it may be dropped.
    auto keep = self();
    if (m_stepMC) m_stepMC->stop();
    API::eventListener().send(GameType::MID_LOADING, rt::null, {}, GameType::NEXT_GAME);
}

rt::Ref<rt::MovieClip> GameStep1_2::scene(const std::string& name) const {
    return m_stepMC ? rt::child<rt::MovieClip>(m_stepMC, name) : nullptr;
}

rt::Ref<rt::DisplayObject> GameStep1_2::part(const std::string& name) const {
    return m_stepMC ? rt::child(m_stepMC, name) : nullptr;
}

// Runs fn when the object is pressed, or when the pointer rolls onto it with the button already
// held, so a swipe works like a press. notWhileDragging blocks only the roll-over route. The key
// is what untouch() needs to take both listeners off again.
void GameStep1_2::touch(const rt::Ref<rt::DisplayObject>& o, const std::string& key, bool notWhileDragging,
                        std::function<void(const rt::Ref<rt::DisplayObject>&)> fn) {
    if (!o) return;
    // The listener belongs to the step's run, so a strong reference here would keep a removed
    // object alive.
    rt::WeakRef<rt::DisplayObject> weak = o;
    m_run.on(o, rt::MouseEvent::MOUSE_DOWN, key, [weak, fn](rt::Event&) {
        if (auto t = weak.lock()) fn(t);
    });
    m_run.on(o, rt::MouseEvent::ROLL_OVER, key, [this, weak, fn, notWhileDragging](rt::Event&) {
        if (!isMouseDown || (notWhileDragging && DragManager::isDraging())) return;
        if (auto t = weak.lock()) fn(t);
    });
}

void GameStep1_2::untouch(const rt::Ref<rt::DisplayObject>& o, const std::string& key) {
    m_run.off(o, rt::MouseEvent::MOUSE_DOWN, key);
    m_run.off(o, rt::MouseEvent::ROLL_OVER, key);
}

void GameStep1_2::drag(const rt::Ref<rt::DisplayObject>& o) {
    auto sprite = std::dynamic_pointer_cast<rt::Sprite>(o);
    // Anything that is not a Sprite is left alone, and m_dragged keeps its value.
    if (!sprite) return;
    DragManager::startDrag(sprite, true);
    m_dragged = o;
}

void GameStep1_2::stopDrag() {
    if (!m_dragged) return;
    // The drag may have passed to another object meanwhile; only the step's own is ended.
    if (DragManager::getDragMC() == m_dragged && DragManager::isDraging()) DragManager::stopDrag();
    m_dragged = nullptr;
}

void GameStep1_2::barShow(int total) {
    if (!m_progressBar) return;
    m_progressBar->setTotal(total);
    m_progressBar->show();
}

void GameStep1_2::barAdd(int n) {
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + n);
}

void GameStep1_2::barReset() {
    if (!m_progressBar) return;
    m_progressBar->hide();
    m_progressBar->setValue(0);
}

// The watch does not end by itself: the drop handlers call endRelease() on each release.
void GameStep1_2::watchRelease(std::function<void()> fn) {
    if (auto stage = stageOf(m_main))
        m_run.on(stage, rt::MouseEvent::MOUSE_UP, "release", [fn](rt::Event&) { fn(); });
}

void GameStep1_2::endRelease() {
    m_run.off(stageOf(m_main), rt::MouseEvent::MOUSE_UP, "release");
}

static bool barShown(const rt::Ref<IProgressBar>& bar) {
    auto* plain = dynamic_cast<ProgressBar*>(bar.get());
    // ProgressBar has its own shown flag, which is used in place of isVisible(); other kinds of
    // bar answer by visibility. No bar counts as not shown.
    return plain ? plain->m_hasShow.get() : (bar && bar->isVisible());
}

void GameStep1_2::mainFrameEvent() {
    if (!m_stepMC || !m_run.active()) return;
    // Stopping comes first, so the timeline waits at the label until the task moves it on.
    m_stepMC->stop();
    const std::string label = m_stepMC->currentFrameLabel();
    if (label == "s1") armWipe();
    else if (label == "s2") armBin();
    else if (label == "s3" || label == "s4") armSweepStart();
    else if (label == "s3_1" || label == "s4_1") armSweep();
    else if (label == "s5") armTapThrough("hitBtn");
    else if (label == "s6") armTapThrough("hit");
    else if (label == "s7") armPlace();
    else if (label == "s7_1") armWork();
    else if (label == "s8") armNails();
    else if (label == "s9") armEnd();
}

// --- "s1": wiping the eight spots with the hands
void GameStep1_2::armWipe() {
    touch(part("hit"), "wipe", false, [this](const rt::Ref<rt::DisplayObject>& hit) {
        // Taken off at once so the wiping starts a single time. The hands are looked up only after
        // nextFrame(), on the frame where they are used.
        untouch(hit, "wipe");
        m_stepMC->nextFrame();
        auto hands = part("hands");
        drag(hands);
        barShow(8);
        if (hands) ShakeHelp::getInstance().setShakeData(hands);
        m_run.on(m_stepMC, rt::MouseEvent::MOUSE_MOVE, "wipe", [this](rt::Event&) { wipeMove(); });
    });
}

void GameStep1_2::wipeMove() {
    auto hands = part("hands");
    for (size_t i = 0; i < hitArr.size(); ++i) {
        auto spot = hitArr[i];
        if (!overlap(spot.get(), hands.get())) continue;
        if (auto tip = part("downTip")) tip->setVisible(false);
        // One move of the pointer advances one spot by one frame, then the loop breaks. A spot
        // with four frames starts at 1 and is gone after three such moves.
        spot->nextFrame();
        if (atEnd(spot)) {
            hitArr.erase(hitArr.begin() + long(i));
            ++step;
            barAdd(1);
        }
        break;
    }
    if (step < 8) return;
    barReset();
    ShakeHelp::getInstance().stop();
    m_run.off(m_stepMC, rt::MouseEvent::MOUSE_MOVE, "wipe");
    hitArr.clear();
    stopDrag();
    step = 0;
    // The button is probably still held here. Clearing the flag means a fresh press is needed
    // before a roll-over can pick up rubbish in the next scene.
    isMouseDown = false;
    // Comes last, since reaching the label arms the next task, which uses the same counter, list
    // and bar.
    m_stepMC->gotoAndStop("s2");
}

// --- "s2": the five pieces of rubbish into the bin
void GameStep1_2::armBin() {
    for (int n = 1; n <= 5; ++n) {
        auto item = part("d1_" + std::to_string(n));
        if (!item) continue;
        touch(item, "pick", true, [this](const rt::Ref<rt::DisplayObject>& it) { pickRubbish(it); });
        handCursor(item);
        noChildren(item);
    }
    if (auto g = part("g_t")) g->setVisible(false);
}

void GameStep1_2::pickRubbish(const rt::Ref<rt::DisplayObject>& item) {
    // One piece at a time; a hidden piece is already carried or in the bin.
    if (currDragItem || !item->visible()) return;
    if (m_progressBar && !barShown(m_progressBar)) {
        if (m_progressBar->total() != 5) m_progressBar->setTotal(5);
        m_progressBar->show();
    }
    const std::string& name = item->name();
    // The number after the underscore: "d1_3" gives 3, so the hands go to frame 3 and "g3" is
    // hidden.
    int f = std::atoi(name.substr(name.find('_') + 1).c_str());
    auto hands = scene("hands");
    if (hands) {
        m_handsX = hands->x();
        hands->gotoAndStop(f);
    }
    if (auto g = part("g" + std::to_string(f))) g->setVisible(false);
    if (auto g = part("g_t")) g->setVisible(true);
    drag(hands);
    // The piece itself stays in place, hidden, and the hands travel in its stead. A miss therefore
    // only needs to show it again.
    item->setVisible(false);
    currDragItem = item;
    watchRelease([this] { dropRubbish(); });
}

void GameStep1_2::dropRubbish() {
    isMouseDown = false;
    endRelease();
    auto hands = scene("hands");
    auto item = currDragItem;
    // Cleared on both outcomes, or pickRubbish() would refuse the next piece.
    currDragItem = nullptr;
    if (hands && rubbishMC && item && overlap(hands.get(), rubbishMC.get())) {
        ++step;
        barAdd(1);
        untouch(item, "pick");
        if (auto* io = dynamic_cast<rt::InteractiveObject*>(item.get())) io->setMouseEnabled(false);
        stopDrag();
        hands->setX(m_handsX);
        rubbishMC->gotoAndStop(2);
        if (auto anim = rt::child<rt::MovieClip>(rubbishMC, "mc")) {
            // The script is set once per clip. If frame 2 of the bin brings a new "mc", the old
            // one loses its script first, so binSwallowed() is tied to the clip now playing.
            if (anim != m_binAnim) {
                if (m_binAnim) m_binAnim->addFrameScript(m_binAnim->totalFrames(), {});
                m_binAnim = anim;
                anim->addFrameScript(anim->totalFrames(), m_run.guard([this] { binSwallowed(); }));
            }
            anim->gotoAndPlay(1);
            // The hands' frame still tells which piece was carried, so the bin shows the same one
            // falling in.
            if (auto piece = rt::child<rt::MovieClip>(anim, "mc")) piece->gotoAndStop(hands->currentFrame());
        }
    } else {
        stopDrag();
        if (item) item->setVisible(true);
        if (hands) hands->setX(m_handsX);
    }
    if (auto g = part("g_t")) g->setVisible(false);
}

void GameStep1_2::binSwallowed() {
    auto anim = m_binAnim;  // kept while the bin drops it below
    if (anim) anim->stop();
    // The count went up at the drop, but the scene waits for the bin's animation to end. Before
    // the fifth piece the clip just rests until the next drop replays it.
    if (step != 5) return;
    anim->addFrameScript(anim->totalFrames(), {});
    m_binAnim = nullptr;
    hitArr.clear();
    step = 0;
    barReset();
    effectSound(MusicNameDefined::GREAT);
    if (rubbishMC) rubbishMC->gotoAndStop(1);
    m_stepMC->gotoAndStop("s3");
}

// --- "s3", "s4": a touch starts the sweep
void GameStep1_2::armSweepStart() {
    touch(part("hit"), "sweepStart", false, [this](const rt::Ref<rt::DisplayObject>& hit) {
        untouch(hit, "sweepStart");
        // Moves a single frame, so the scene relies on the "_1" label following directly; its
        // handler then arms the sweeping.
        m_stepMC->nextFrame();
    });
}

// --- "s3_1", "s4_1": rubbing the dirt layer away
void GameStep1_2::armSweep() {
    auto hands = part("hands");
    drag(hands);
    rt::Mouse::hide();
    if (hands) ShakeHelp::getInstance().setShakeData(hands);
    barShow(100);
    // The bar starts from zero for both sweeps, whatever value it held.
    if (m_progressBar) m_progressBar->setValue(0);
    if (auto stage = stageOf(m_main))
        m_run.on(stage, rt::MouseEvent::MOUSE_MOVE, "sweep", [this](rt::Event&) { sweepMove(); });
}

void GameStep1_2::sweepMove() {
    auto hands = part("hands");
    auto dirt = part("hitMc");
    if (!hands || !dirt) return;
    auto sensor = rt::child(hands, "hit");
    // A "hit" clip inside the hands, where there is one, narrows the contact to that part;
    // otherwise the whole hands count.
    if (overlap(sensor ? sensor.get() : hands.get(), dirt.get())) {
        if (auto tip = part("downTip")) tip->setVisible(false);
        // Each move in contact takes 0.01 of alpha and adds 1 to the bar, so dirt at alpha 1 needs
        // 100 moves and both run out together.
        dirt->setAlpha(dirt->alpha() - 0.01);
        barAdd(1);
        if (!MusicController::getInstance().isActive(MusicNameDefined::BROOM))
            effectSound(MusicNameDefined::BROOM);
    }
    // A hundredth taken a hundred times leaves a rounding crumb above 0.
    if (dirt->alpha() > 1e-9) return;
    stopDrag();
    barAdd(1);
    m_run.off(stageOf(m_main), rt::MouseEvent::MOUSE_MOVE, "sweep");
    ShakeHelp::getInstance().stop();
    rt::Mouse::show();
    barReset();
    m_stepMC->nextFrame();
}

// --- "s5", "s6": a touch plays the scene on to the next label
void GameStep1_2::armTapThrough(const std::string& trigger) {
    touch(part(trigger), "through", false, [this](const rt::Ref<rt::DisplayObject>& t) {
        untouch(t, "through");
        // The timeline runs freely until the next label's handler stops it.
        m_stepMC->play();
    });
}

// --- "s7": four items into four places
void GameStep1_2::armPlace() {
    // From here hitArr holds the places still to be filled, not the items.
    hitArr.clear();
    for (int n = 1; n <= 4; ++n)
        if (auto place = scene("d" + std::to_string(n))) {
            place->gotoAndStop(1);
            hitArr.push_back(place);
        }
    for (int n = 1; n <= 4; ++n) {
        auto item = part("r" + std::to_string(n));
        if (!item) continue;
        touch(item, "place", true, [this](const rt::Ref<rt::DisplayObject>& it) { pickPlace(it); });
        handCursor(item);
        noChildren(item);
    }
    if (auto h = part("h2")) h->setVisible(false);
}

void GameStep1_2::pickPlace(const rt::Ref<rt::DisplayObject>& item) {
    if (currDragItem) return;
    // Shown at the first pick only, so later picks do not set the total again.
    if (m_progressBar && !barShown(m_progressBar)) barShow(4);
    drag(item);
    currDragItem = item;
    if (auto h = part("h1")) h->setVisible(false);
    if (auto h = part("h2")) h->setVisible(true);
    watchRelease([this] { dropPlace(); });
}

void GameStep1_2::dropPlace() {
    // The watch ends with each release: an item that filled nothing waits for a new pick.
    endRelease();
    auto item = currDragItem;
    currDragItem = nullptr;
    if (auto h = part("h2")) h->setVisible(false);
    stopDrag();
    if (!item) return;
    for (size_t i = 0; i < hitArr.size(); ++i) {
        auto place = hitArr[i];
        if (!overlap(item.get(), place.get())) continue;
        // Items are not matched to places by number: "r1" may fill "d3". The first place that
        // overlaps advances one frame and counts as filled once it stands on its last. On a miss
        // the item stays where it was let go.
        place->nextFrame();
        if (atEnd(place)) {
            ++step;
            barAdd(1);
            hitArr.erase(hitArr.begin() + long(i));
            untouch(item, "place");
            if (auto* p = item->parent()) p->removeChild(item.get());
            if (step == 4) {
                hitArr.clear();
                step = 0;
                barReset();
                m_stepMC->gotoAndStop("s7_1");
            }
        }
        break;
    }
}

// --- "s7_1": working the four items with the hands
void GameStep1_2::armWork() {
    hitArr.clear();
    for (int n = 1; n <= 4; ++n)
        if (auto item = scene("r" + std::to_string(n))) {
            item->stop();
            item->setMouseChildren(false);
            hitArr.push_back(item);
        }
    // Not taken off after a press, as the hands have to be picked up anew for each item.
    touch(part("hit"), "work", false, [this](const rt::Ref<rt::DisplayObject>&) { pickWork(); });
}

void GameStep1_2::pickWork() {
    if (m_dragged) return;
    if (m_progressBar && !barShown(m_progressBar)) barShow(4);
    auto hands = part("hands");
    if (!hands) return;
    // dropWork() returns the hands to this position after each release.
    m_handsX = hands->x();
    m_handsY = hands->y();
    drag(hands);
    if (auto h = part("h1")) h->setVisible(false);
    watchRelease([this] { dropWork(); });
}

void GameStep1_2::dropWork() {
    isMouseDown = false;
    endRelease();
    auto hands = part("hands");
    for (size_t i = 0; i < hitArr.size(); ++i) {
        auto item = hitArr[i];
        // Tested while the hands are still where the pointer left them, before they are moved
        // back. One release works at most one item.
        if (!overlap(item.get(), hands.get())) continue;
        item->gotoAndPlay(1);
        ++step;
        barAdd(1);
        hitArr.erase(hitArr.begin() + long(i));
        break;
    }
    stopDrag();
    if (hands) {
        hands->setX(m_handsX);
        hands->setY(m_handsY);
    }
    if (step == 4) {
        hitArr.clear();
        step = 0;
        barReset();
        m_stepMC->gotoAndStop("s8");
    }
}

// --- "s8": four nails with the hammer
void GameStep1_2::armNails() {
    hitArr.clear();
    for (int n = 1; n <= 4; ++n)
        if (auto item = scene("r" + std::to_string(n))) {
            item->gotoAndStop(1);
            item->setMouseChildren(false);
            hitArr.push_back(item);
        }
    touch(part("hitBtn"), "nailStart", false, [this](const rt::Ref<rt::DisplayObject>&) { startNails(); });
}

void GameStep1_2::startNails() {
    auto btn = part("hitBtn");
    untouch(btn, "nailStart");
    if (m_progressBar && !barShown(m_progressBar)) barShow(4);
    // The button must stop catching the pointer, because the nails are to be touched from now on.
    if (auto* io = dynamic_cast<rt::InteractiveObject*>(btn.get())) io->setMouseEnabled(false);
    // The hands follow the pointer without a release watch: they are let go when the last nail is
    // done.
    drag(part("hands"));
    if (auto h = part("h1")) h->setVisible(false);
    for (auto& item : hitArr)
        touch(item, "nail", false, [this](const rt::Ref<rt::DisplayObject>& it) { nail(it); });
}

void GameStep1_2::nail(const rt::Ref<rt::DisplayObject>& item) {
    auto it = std::find_if(hitArr.begin(), hitArr.end(), [&](const auto& c) { return c == item; });
    // A nail already struck is no longer in the list, so it counts once.
    if (it == hitArr.end()) return;
    // Copied before the erase, which makes the iterator invalid.
    auto clip = *it;
    hitArr.erase(it);
    effectSound(MusicNameDefined::HIT);
    clip->gotoAndStop(2);
    ++step;
    barAdd(1);
    if (auto hands = part("hands")) hands->setVisible(false);
    rt::Mouse::hide();
    untouch(clip, "nail");
    clip->setMouseEnabled(false);
    m_run.after(1000, [this] { nailDone(); });
}

void GameStep1_2::nailDone() {
    if (auto hands = part("hands")) hands->setVisible(true);
    rt::Mouse::show();
    // Runs a second after each strike, while step counts at the strike. If four nails are struck
    // within that second, the first timer already sees 4 and finishes; the other three find step
    // at 0 and return.
    if (step != 4) return;
    hitArr.clear();
    stopDrag();
    step = 0;
    barReset();
    effectSound(MusicNameDefined::VERY_NICE);
    m_stepMC->play();
}

// --- "s9": Next, and the closing frames play on to the scene's end
void GameStep1_2::armEnd() {
    showNext();
    // The last frame's script then sends the player on even if Next is not pressed.
    m_stepMC->play();
}

}  // namespace game
