#pragma once
// The grown-up's task in front of a store page: a multiplication (two factors from 1 to 9) and
// six answer buttons, one of them right. A right answer solves it; a wrong one shows a new task,
// and the second wrong one fails it for good: no later answer opens the page. The cancel button
// (and Back) gives up. Whatever the outcome, `done` is called once, with true only when solved.
// Digits and signs only, no words: the panel is the library clip DsIntrsParentsTask.
//   auto task = rt::make<game::ParentsTask>([](bool solved) { ... });
//   stage.addChild(task);
#include <functional>

#include "runtime/display/Sprite.h"
#include "services/utils/ParentsQuiz.h"

namespace game {

class ParentsTask : public rt::Sprite {
  public:
    static constexpr int ERROR_MAX = 2;
    explicit ParentsTask(std::function<void(bool solved)> done);
    std::string className() const override { return "ParentsTask"; }

    // -1 no answer yet; 1 solved; 2 wrong, a new task on show; 3 failed.
    int state() const { return quiz_.state; }
    int result() const { return quiz_.result; }
    // Ends the task unsolved (cancel, Back); nothing once it has ended.
    void cancel();
    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    void newTask();
    void pressed(int button);
    void finish(bool solved);

    std::function<void(bool)> done_;
    rt::Ref<rt::DisplayObject> panel_;
    ParentsQuiz quiz_;
    bool ended_ = false;
};

}  // namespace game
