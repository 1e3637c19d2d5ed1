/*
 * Runs the quiz panel: newTask draws a sum and labels the buttons, pressed hands the chosen number
 * to the quiz, and the quiz's verdict leads to another sum or to finish. cancel ends in finish
 * too, so leaving the stage and reporting to the caller happen in one place. ended_ guards both
 * entries against presses that come after the end.
 */
#include "sdk/interstitial/ParentsTask.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"

namespace game {

namespace {

constexpr int kButtons = ParentsQuiz::ANSWERS;

}  // namespace

ParentsTask::ParentsTask(std::function<void(bool solved)> done) : done_(std::move(done)) {
    quiz_.errorMax = ERROR_MAX;
    setName("parentsTask");
    panel_ = rt::Runtime::current().library().create("DsIntrsParentsTask", "panel");
    addChild(panel_);
    for (int i = 0; i < kButtons; ++i) {
        auto b = rt::need(panel_, "b" + std::to_string(i));
        // With the label deaf to the mouse, a press on the digits lands on the button.
        if (auto txt = rt::child<rt::TextField>(b, "txt")) txt->setMouseEnabled(false);
        b->on(rt::MouseEvent::MOUSE_DOWN, "task", [this, i](rt::Event&) { pressed(i); });
    }
    rt::need(panel_, "btnCancel")->on(rt::MouseEvent::MOUSE_DOWN, "task", [this](rt::Event&) { cancel(); });
    rt::need(panel_, "txt_wrong")->setVisible(false);
    newTask();
}

void ParentsTask::newTask() {
    auto sum = quiz_.multiplication(100);
    rt::need<rt::TextField>(panel_, "txt_task")
        ->setText(std::to_string(sum.left) + " x " + std::to_string(sum.right) + " = ?");
    for (int i = 0; i < kButtons; ++i) {
        auto b = rt::need(panel_, "b" + std::to_string(i));
        int n = sum.answers[size_t(i)];
        rt::need<rt::TextField>(b, "txt")->setText(std::to_string(n));
        // pressed reads the number back from this property, so label and property must be set
        // together.
        b->set("answer", n);
    }
}

void ParentsTask::pressed(int button) {
    if (ended_) return;
    // Every button that shows the right number counts as right.
    switch (quiz_.answer(rt::need(panel_, "b" + std::to_string(button))->get("answer").toInt())) {
        case ParentsQuiz::SOLVED:
            finish(true);
            return;
        case ParentsQuiz::WRONG:
            rt::need(panel_, "txt_wrong")->setVisible(true);
            newTask();
            return;
        default:
            // Failed for good: a later right answer does not open the page.
            finish(false);
    }
}

void ParentsTask::cancel() {
    if (!ended_) finish(false);
}

void ParentsTask::finish(bool solved) {
    ended_ = true;
    // Leaving the parent may drop the last reference to this object; keep holds it until the
    // callback has returned.
    auto keep = self();
    if (auto* p = parent()) p->removeChild(self<rt::DisplayObject>());
    if (done_) {
        auto done = std::move(done_);
        done(solved);
    }
}

// Lets the quiz's state and result be read by name; other names go on to Sprite.
bool ParentsTask::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "state")
        out = quiz_.state;
    else if (prop == "result")
        out = quiz_.result;
    else
        return Sprite::getProperty(prop, out);
    return true;
}

}  // namespace game
