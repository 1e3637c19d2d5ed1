#include "consent/elements/OrbParentsTask.h"

#include <algorithm>
#include <cmath>

#include "consent/elements/ElementKeys.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocalizationGAMETITLE.h"

namespace game {

namespace {

int randomBelow(double span) {
    return int(std::floor(span * rt::Runtime::current().randomNumber()));
}

}  // namespace

OrbParentsTask::OrbParentsTask() {
    mc_ = elementClip("McParentsTask", "mc");
    addChild(mc_);
    if (auto wrong = rt::child<rt::TextField>(mc_.get(), "txt_wrong")) {
        rt::absorb([&] { wrong->setText(LocalizationGAMETITLE::INS()->getTxt("IDS_TR_TRY_AGAIN")); });
        wrong->setVisible(false);
    }
    mc_->on(rt::MouseEvent::MOUSE_DOWN, this, &OrbParentsTask::clipPressed);
    newTask();
}

bool OrbParentsTask::setKey(const std::string& key, const rt::Value& value) {
    if (key == "version")
        setVersion(numberKey(value, key));
    else if (key == "errorMax")
        errorMax = std::clamp(intKey(value, key), MIN_ERRORS, MAX_ERRORS);
    else if (key == "state" || key == "result" || key == "errorK")
        readOnlyKey(key);
    else
        return OrbEf::setKey(key, value);
    return true;
}

bool OrbParentsTask::getKey(const std::string& key, rt::Value& out) const {
    if (key == "state")
        out = state;
    else if (key == "result")
        out = result;
    else if (key == "errorK")
        out = errorK;
    else if (key == "errorMax")
        out = errorMax;
    else if (key == "version")
        writeOnlyKey(key);
    else
        return OrbEf::getKey(key, out);
    return true;
}

rt::Ref<rt::DisplayObject> OrbParentsTask::part(const std::string& name) const {
    return name == "mc" ? mc_ : nullptr;
}

void OrbParentsTask::setVersion(double v) {
    if (v == 1 || v == 2) version_ = int(v);
    newTask();
}

// A multiplication of two factors 1 to 9, or a subtraction L - X = L - R with R from 11 to 60 and
// L from R to R + 38; then six answers, one of them (at least) the right one.
void OrbParentsTask::newTask() {
    auto task = rt::child<rt::TextField>(mc_.get(), "txt_task");
    auto x = rt::child<rt::TextField>(mc_.get(), "txt_X");
    if (version_ == 2) {
        int r = int(11 + std::floor(50 * rt::Runtime::current().randomNumber()));
        int l = int(std::floor(r + 39 * rt::Runtime::current().randomNumber()));
        result = r;
        if (task) task->setText(std::to_string(l) + " - X = " + std::to_string(l - r));
        if (x) x->setText("X=?");
        if (task && x) task->setY(x->y() - 70);
    } else {
        int l = int(1 + std::floor(9 * rt::Runtime::current().randomNumber()));
        int r = int(1 + std::floor(9 * rt::Runtime::current().randomNumber()));
        result = l * r;
        if (task) task->setText(std::to_string(l) + " x " + std::to_string(r) + " = ");
        if (x) x->setText("");
        if (task && x) task->setY(x->y() - 35);
    }
    std::vector<rt::Ref<rt::TextField>> answers;
    for (int i = 0; i < ANSWERS; ++i) {
        auto button = rt::child<rt::MovieClip>(mc_.get(), "b" + std::to_string(i));
        auto txt = button ? rt::child<rt::TextField>(button.get(), "txt") : nullptr;
        int n = version_ == 2 ? 11 + randomBelow(89) : randomBelow(100);
        if (txt) {
            txt->setText(std::to_string(n));
            txt->setMouseEnabled(false);
        }
        answers.push_back(txt);
    }
    if (auto right = answers[randomBelow(ANSWERS)]) right->setText(std::to_string(result));
}

void OrbParentsTask::answer(int number) {
    if (state == FAILED) return;  // failed stays failed while the popup shows
    if (number == result) {
        state = SOLVED;
        return;
    }
    ++errorK;
    auto wrong = rt::child<rt::TextField>(mc_.get(), "txt_wrong");
    if (wrong) wrong->setVisible(true);
    if (errorK < errorMax) {
        state = WRONG;
        newTask();
    } else {
        state = FAILED;
    }
}

// Only a press on an answer button (a clip with a text txt) counts.
void OrbParentsTask::clipPressed(rt::MouseEvent& e) {
    if (disposed()) return;
    for (auto* at = dynamic_cast<rt::DisplayObject*>(e.target()); at && at != mc_.get(); at = at->parent()) {
        if (!at->isMovieClip()) continue;
        auto txt = rt::child<rt::TextField>(at, "txt");
        if (!txt) continue;
        double n = rt::stringToNumber(txt->text());
        if (std::isfinite(n)) answer(int(n));
        return;
    }
}

void OrbParentsTask::dispose() {
    OrbEf::dispose();
    mc_->off(rt::MouseEvent::MOUSE_DOWN, this, &OrbParentsTask::clipPressed);
    removeChild(mc_);
}

}  // namespace game
