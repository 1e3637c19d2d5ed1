#pragma once
// The element of prefix "prtask": the parental gate. Its clip mc (the library's McParentsTask)
// shows a task, txt_task with txt_X, and six answer buttons b0 to b5, one of them (or more) with
// the right number. A right answer solves the gate (state 1); a wrong one shows the notice
// txt_wrong and a new task (state 2) until errorMax wrong answers fail it (state 3), and a failed
// gate stays failed while its popup shows: a later right answer no longer opens it. Fields a
// description reads: state (-1 no answer yet), result, errorK, errorMax (1..3, also written);
// version (write only) 1 asks a multiplication, 2 a subtraction, and any number shows a new task.
// The clip is made with the element.
//   prtask_gate:{ version:'2', x:'-280', y:'-200' }
#include <string>

#include "consent/elements/OrbEf.h"
#include "services/utils/ParentsQuiz.h"

namespace rt {
class MovieClip;
class MouseEvent;
}  // namespace rt

namespace game {

class OrbParentsTask : public OrbEf, public ParentsQuiz {
  public:
    static constexpr int MIN_ERRORS = 1, MAX_ERRORS = 3;

    OrbParentsTask();
    std::string className() const override { return "OrbParentsTask"; }

    bool setKey(const std::string& key, const rt::Value& value) override;
    bool getKey(const std::string& key, rt::Value& out) const override;
    rt::Ref<rt::DisplayObject> part(const std::string& name) const override;

    int version() const { return version_; }
    void setVersion(double v);
    // An answer as a press on a button showing that number gives it.
    void answer(int number);
    const rt::Ref<rt::MovieClip>& mc() const { return mc_; }

    void dispose() override;

  private:
    void newTask();
    void clipPressed(rt::MouseEvent& e);

    rt::Ref<rt::MovieClip> mc_;
    int version_ = 1;
};

}  // namespace game
