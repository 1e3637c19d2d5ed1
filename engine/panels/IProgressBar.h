#pragma once
// What a step knows of its progress bar: a goal, a value, and the show and hide movements.
// The plain bar (ProgressBar) and the heart bar (HeartProgressBar) are placed clips that
// implement it; the step base finds them on the stage by name.

namespace game {

class IProgressBar {
  public:
    virtual ~IProgressBar() = default;
    virtual void init() = 0;  // clears the shown flag, nothing else
    virtual int total() const = 0;
    virtual void setTotal(int n) = 0;  // value back to 0; the fill stays until the next value
    virtual int value() const = 0;
    virtual void setValue(int d) = 0;
    virtual bool hasDone() const = 0;  // value >= total
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void setIsVisible(bool v) = 0;
};

}  // namespace game
