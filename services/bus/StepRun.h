#pragma once
// What one step has armed while it runs: listeners on clips and on the stage, delays, tweens.
// end() takes every listener off and kills the tweens; a delay or listener still queued finds
// its run gone and does nothing, so no work of a step outlives its dispose. begin() after
// end() starts a fresh run; end() twice changes nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/events/Event.h"
#include "runtime/tween/Tween.h"

namespace game {

class StepRun {
  public:
    StepRun() = default;
    StepRun(const StepRun&) = delete;
    StepRun& operator=(const StepRun&) = delete;
    ~StepRun() { end(); }

    void begin();
    void end();
    bool active() const { return owner_ != nullptr; }

    // One listener per target, type and key; arming it again replaces it.
    void on(const rt::Ref<rt::EventDispatcher>& target, const std::string& type, const std::string& key,
            std::function<void(rt::Event&)> fn);
    void off(const rt::Ref<rt::EventDispatcher>& target, const std::string& type, const std::string& key);
    bool armed(const rt::EventDispatcher* target, const std::string& type, const std::string& key) const;
    // How many listeners the run holds (tests look for leftovers).
    size_t listenerCount() const { return armed_.size(); }

    void after(double ms, std::function<void()> fn);
    // A tween of the run; a newer tween with the same key kills the older one first.
    void tween(const std::string& key, const rt::Ref<rt::DisplayObject>& o, double seconds,
               std::map<std::string, double> props, rt::TweenOptions options = {});

    // Wraps a callback so it runs only while this run lives.
    std::function<void()> guard(std::function<void()> fn) const;

  private:
    struct Armed {
        rt::WeakRef<rt::EventDispatcher> target;
        const rt::EventDispatcher* raw;
        std::string type, key;
    };
    std::shared_ptr<rt::Object> owner_;
    std::vector<Armed> armed_;
    std::vector<unsigned> timers_;
    std::map<std::string, std::shared_ptr<rt::TweenHandle>> tweens_;
};

}  // namespace game
