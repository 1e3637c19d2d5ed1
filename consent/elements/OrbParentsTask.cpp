/*
 * Asks a sum and keeps the gate's state through the inherited quiz. The constructor builds the
 * clip and draws the first task; a press in the clip goes to clipPressed, which finds the button's
 * number and passes it to answer. A wrong answer that leaves tries draws a new task, while a
 * solved or failed gate ignores later answers.
 */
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

OrbParentsTask::OrbParentsTask() {
    mc_ = elementClip("McParentsTask", "mc");
    addChild(mc_);
    if (auto wrong = rt::child<rt::TextField>(mc_.get(), "txt_wrong")) {
        rt::absorb([&] { wrong->setText(LocalizationGAMETITLE::INS()->getTxt("IDS_TR_TRY_AGAIN")); });
        wrong->setVisible(false);
    }
    // One listener on the clip serves the answer buttons, so newTask can change their numbers
    // without wiring them again.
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
    // Any other number, NaN included, keeps the version and still draws a new task.
    if (v == 1 || v == 2) version_ = int(v);
    newTask();
}

// A multiplication of two factors 1 to 9, or a subtraction L - X = L - R with R from 11 to 60 and
// L from R to R + 38; then six answers, one of them (at least) the right one.
void OrbParentsTask::newTask() {
    auto task = rt::child<rt::TextField>(mc_.get(), "txt_task");
    auto x = rt::child<rt::TextField>(mc_.get(), "txt_X");
    Sum sum;
    if (version_ == 2) {
        // With r 25 and l 38 the task reads "38 - X = 13" and the right answer is 25; l is at most
        // 98.
        int r = 11 + randomBelow(50);
        int l = r + randomBelow(39);
        expect(r);
        if (task) task->setText(std::to_string(l) + " - X = " + std::to_string(l - r));
        if (x) x->setText("X=?");
        if (task && x) task->setY(x->y() - 70);
        for (int& n : sum.answers) n = 11 + randomBelow(89);
        // Overwrites a random slot after the fill, so the right number is sure to be among the
        // answers; the fill's 11 to 99 may repeat it elsewhere.
        sum.answers[size_t(randomBelow(ANSWERS))] = result;
    } else {
        sum = multiplication(100);
        if (task) task->setText(std::to_string(sum.left) + " x " + std::to_string(sum.right) + " = ");
        if (x) x->setText("");
        if (task && x) task->setY(x->y() - 35);
    }
    for (int i = 0; i < ANSWERS; ++i) {
        auto button = rt::child<rt::MovieClip>(mc_.get(), "b" + std::to_string(i));
        if (auto txt = button ? rt::child<rt::TextField>(button.get(), "txt") : nullptr) {
            txt->setText(std::to_string(sum.answers[size_t(i)]));
            txt->setMouseEnabled(false);
        }
    }
}

void OrbParentsTask::answer(int number) {
    // Failed stays failed while the popup shows.
    if (state == SOLVED || state == FAILED || ParentsQuiz::answer(number) == SOLVED) return;
    // The notice stays up from the first wrong answer on, as this class never hides it again.
    if (auto wrong = rt::child<rt::TextField>(mc_.get(), "txt_wrong")) wrong->setVisible(true);
    if (state == WRONG) newTask();
}

// Only a press on an answer button (a clip with a text txt) counts.
void OrbParentsTask::clipPressed(rt::MouseEvent& e) {
    if (disposed()) return;
    // Climbs from what was pressed towards the clip, so a press on art inside a button still finds
    // the button; a clip without txt is passed over.
    for (auto* at = dynamic_cast<rt::DisplayObject*>(e.target()); at && at != mc_.get(); at = at->parent()) {
        if (!at->isMovieClip()) continue;
        auto txt = rt::child<rt::TextField>(at, "txt");
        if (!txt) continue;
        double n = rt::stringToNumber(txt->text());
        // A text that gives no finite number is ignored and not counted as a wrong answer.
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
