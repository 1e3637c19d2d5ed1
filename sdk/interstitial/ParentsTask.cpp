#include "sdk/interstitial/ParentsTask.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"

namespace game {

namespace {

constexpr int kButtons = 6;

int randomBelow(int n) {
    return int(rt::Runtime::current().randomNumber() * n);
}

}  // namespace

ParentsTask::ParentsTask(std::function<void(bool solved)> done) : done_(std::move(done)) {
    setName("parentsTask");
    panel_ = rt::Runtime::current().library().create("DsIntrsParentsTask", "panel");
    addChild(panel_);
    for (int i = 0; i < kButtons; ++i) {
        auto b = rt::need(panel_, "b" + std::to_string(i));
        if (auto txt = rt::child<rt::TextField>(b, "txt")) txt->setMouseEnabled(false);
        b->on(rt::MouseEvent::MOUSE_DOWN, "task", [this, i](rt::Event&) { pressed(i); });
    }
    rt::need(panel_, "btnCancel")->on(rt::MouseEvent::MOUSE_DOWN, "task", [this](rt::Event&) { cancel(); });
    rt::need(panel_, "txt_wrong")->setVisible(false);
    newTask();
}

void ParentsTask::newTask() {
    int l = 1 + randomBelow(9), r = 1 + randomBelow(9);
    result_ = l * r;
    rt::need<rt::TextField>(panel_, "txt_task")
        ->setText(std::to_string(l) + " x " + std::to_string(r) + " = ?");
    int numbers[kButtons];
    for (int& n : numbers) n = randomBelow(100);
    numbers[randomBelow(kButtons)] = result_;
    for (int i = 0; i < kButtons; ++i) {
        auto b = rt::need(panel_, "b" + std::to_string(i));
        rt::need<rt::TextField>(b, "txt")->setText(std::to_string(numbers[i]));
        b->set("answer", numbers[i]);
    }
}

void ParentsTask::pressed(int button) {
    if (ended_ || state_ == 3) return;
    auto b = rt::need(panel_, "b" + std::to_string(button));
    // Every button that shows the right number counts as right.
    if (b->get("answer").toInt() == result_) {
        state_ = 1;
        finish(true);
        return;
    }
    if (++errorK_ < ERROR_MAX) {
        state_ = 2;
        rt::need(panel_, "txt_wrong")->setVisible(true);
        newTask();
        return;
    }
    // Failed for good: a later right answer does not open the page.
    state_ = 3;
    finish(false);
}

void ParentsTask::cancel() {
    if (!ended_) finish(false);
}

void ParentsTask::finish(bool solved) {
    ended_ = true;
    auto keep = self();
    if (auto* p = parent()) p->removeChild(self<rt::DisplayObject>());
    if (done_) {
        auto done = std::move(done_);
        done(solved);
    }
}

bool ParentsTask::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "state")
        out = state_;
    else if (prop == "result")
        out = result_;
    else
        return Sprite::getProperty(prop, out);
    return true;
}

}  // namespace game
