/*
 * Asks for a multiplication answer before a store link's callback may run. openStoreLink() checks
 * the address, then ask() builds a gate, keeps it in one slot per runtime and adds its clip to the
 * stage. A press on the clip is turned into a number, judged by the quiz base class, and ends in a
 * new task or in close(). The slot owns the open gate, so emptying it may destroy the gate.
 */
#include "sdk/moreapps/ParentalGate.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "sdk/Path.h"
#include "sdk/StoreLink.h"

namespace game {

namespace {

struct GateState {
    rt::Ref<ParentalGate> open;
};
GateState& gates() {
    return rt::Runtime::current().state<GateState>();
}

void log(const std::string& text) {
    rt::trace("[ORBTALLY] [ParentalGate] " + text);
}

}  // namespace

// The url is only checked here and not passed on: go has to do the opening itself.
void openStoreLink(const std::string& url, std::function<void()> go) {
    if (!storeLinkAllowed(url)) {
        rt::traceError(
            "[ORBTALLY] [ParentalGate] a store link that is no https address of a store or of the "
            "publisher is not opened");
        return;
    }
    ParentalGate::ask(std::move(go));
}

// --- the gate

void ParentalGate::ask(std::function<void()> onSolved) {
    closeOpen();
    auto gate = rt::make<ParentalGate>(std::move(onSolved));
    gates().open = gate;
    rt::Runtime::current().stage().addChild(gate->mc_);
    log("the parental task shows");
}

void ParentalGate::closeOpen() {
    // The local copy keeps the gate alive while its close() empties the slot.
    if (auto open = gates().open) open->close();
}

ParentalGate* ParentalGate::current() {
    return gates().open.get();
}

ParentalGate::ParentalGate(std::function<void()> onSolved) : onSolved_(std::move(onSolved)) {
    errorMax = ERROR_MAX;
    mc_ = std::dynamic_pointer_cast<rt::MovieClip>(
        rt::Runtime::current().library().create(SYMBOL, "parentalGate"));
    if (!mc_) throw rt::TypeError(SYMBOL + " is no movie clip");
    if (auto wrong = rt::child(mc_.get(), "wrong")) wrong->setVisible(false);
    for (int i = 0; i < ANSWERS; ++i)
        if (auto b = rt::child(mc_.get(), "b" + std::to_string(i))) {
            // With the children out of play, a press on the number's text field has the button
            // itself as its target.
            if (auto c = dynamic_cast<rt::DisplayObjectContainer*>(b.get())) c->setMouseChildren(false);
        }
    mc_->on(rt::MouseEvent::MOUSE_DOWN, this, &ParentalGate::pressed);
    // Nothing of a press on the gate reaches the panel under it.
    for (const auto& type : {rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK})
        mc_->addEventListener(type, rt::ListenerId::keyed("stop", this),
                              [](rt::Event& e) { e.stopPropagation(); });
    newTask();
}

void ParentalGate::newTask() {
    auto sum = multiplication(82);
    if (auto task = rt::child<rt::TextField>(mc_.get(), "txt_task"))
        task->setText(std::to_string(sum.left) + " \u00d7 " + std::to_string(sum.right) + " = ?");
    for (int i = 0; i < ANSWERS; ++i) {
        auto b = rt::child(mc_.get(), "b" + std::to_string(i));
        if (auto txt = b ? rt::child<rt::TextField>(b.get(), "txt") : nullptr)
            txt->setText(std::to_string(sum.answers[size_t(i)]));
    }
    // Published last, so that scripts read the result belonging to the task now on the clip.
    publish();
}

// Scripts read the task on the clip's members.
void ParentalGate::publish() {
    mc_->set("result", result);
    mc_->set("state", state);
    mc_->set("errorK", errorK);
}

void ParentalGate::answer(int number) {
    // A gate that is solved or failed takes no further answer, so the callback cannot run twice.
    if (state == SOLVED || state == FAILED) return;
    State now = ParentsQuiz::answer(number);
    if (now == SOLVED) {
        publish();
        log("solved");
        // Moved to a local first, because close() clears onSolved_ and may free this gate. The
        // callback runs after the slot is empty, so it may itself ask for a new gate.
        auto go = std::move(onSolved_);
        close();
        if (go) go();
        return;
    }
    if (auto wrong = rt::child(mc_.get(), "wrong")) wrong->setVisible(true);
    if (now == WRONG) {
        newTask();
        return;
    }
    // Failed stays failed: this showing opens nothing any more.
    publish();
    log("failed");
    close();
}

void ParentalGate::close() {
    onSolved_ = nullptr;
    if (mc_->parent()) mc_->parent()->removeChild(mc_);
    auto& g = gates();
    // Only its own slot is emptied; a gate opened since then stays. This comes last because it may
    // drop the final reference to this object.
    if (g.open.get() == this) g.open.reset();
}

void ParentalGate::pressed(rt::MouseEvent& e) {
    e.stopPropagation();
    // Climbs from the pressed object towards the gate's clip until a name matches.
    for (auto* at = dynamic_cast<rt::DisplayObject*>(e.target()); at && at != mc_.get(); at = at->parent()) {
        const std::string& n = at->name();
        if (n == "btnClose") {
            log("closed");
            close();
            return;
        }
        // With six answers, "b0" to "b5" match and "b6" does not. The answer is the number shown
        // on the button, not its index.
        if (n.size() == 2 && n[0] == 'b' && n[1] >= '0' && n[1] < '0' + ANSWERS) {
            auto txt = rt::child<rt::TextField>(at, "txt");
            if (!txt) return;
            double v = rt::stringToNumber(txt->text());
            if (std::isfinite(v)) answer(int(v));
            return;
        }
    }
}

}  // namespace game
