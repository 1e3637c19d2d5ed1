/*
 * Ties the listeners, delays and tweens of one run to an owner object. begin() makes the owner and
 * end() undoes what was armed, then drops it; without an owner, arming does nothing. The owner's
 * address is part of each listener id, and its life token tells guarded callbacks whether their
 * run still lives.
 */
#include "services/bus/StepRun.h"

#include <algorithm>

#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"

namespace game {

void StepRun::begin() {
    // The new owner is a different object, so callbacks guarded by the previous run stay dead
    // after a restart.
    end();
    owner_ = std::make_shared<rt::Object>();
}

void StepRun::end() {
    if (!owner_) return;
    for (auto& a : armed_)
        if (auto t = a.target.lock())
            t->removeEventListener(a.type, rt::ListenerId::keyed(a.key, owner_.get()));
    armed_.clear();
    // The destructor also calls end(), possibly when the runtime is already gone.
    if (rt::Runtime::exists())
        for (unsigned id : timers_) rt::Runtime::current().clock().clear(id);
    timers_.clear();
    for (auto& [key, t] : tweens_)
        if (t) t->kill();
    tweens_.clear();
    // Released last, since the listener ids above are built from its address.
    owner_.reset();
}

void StepRun::on(const rt::Ref<rt::EventDispatcher>& target, const std::string& type, const std::string& key,
                 std::function<void(rt::Event&)> fn) {
    if (!owner_ || !target) return;
    off(target, type, key);
    target->addEventListener(type, rt::ListenerId::keyed(key, owner_.get()), std::move(fn));
    armed_.push_back({target, target.get(), type, key});
}

void StepRun::off(const rt::Ref<rt::EventDispatcher>& target, const std::string& type,
                  const std::string& key) {
    if (!owner_ || !target) return;
    auto it = std::find_if(armed_.begin(), armed_.end(), [&](const Armed& a) {
        return a.raw == target.get() && a.type == type && a.key == key;
    });
    if (it == armed_.end()) return;
    target->removeEventListener(type, rt::ListenerId::keyed(key, owner_.get()));
    armed_.erase(it);
}

bool StepRun::armed(const rt::EventDispatcher* target, const std::string& type,
                    const std::string& key) const {
    return std::any_of(armed_.begin(), armed_.end(), [&](const Armed& a) {
        // The address alone is not enough: a new object may sit where a dead target was.
        return a.raw == target && a.type == type && a.key == key && !a.target.expired();
    });
}

void StepRun::after(double ms, std::function<void()> fn) {
    if (!owner_) return;
    timers_.push_back(rt::Runtime::current().clock().setTimeout(guard(std::move(fn)), ms, owner_.get()));
}

void StepRun::tween(const std::string& key, const rt::Ref<rt::DisplayObject>& o, double seconds,
                    std::map<std::string, double> props, rt::TweenOptions options) {
    if (!owner_ || !o) return;
    // The lookup adds a null entry for a new key, which the null test skips.
    if (auto old = tweens_[key]) old->kill();
    if (options.onComplete) options.onComplete = guard(std::move(options.onComplete));
    tweens_[key] = rt::Tween::to(o, seconds, std::move(props), std::move(options));
}

std::function<void()> StepRun::guard(std::function<void()> fn) const {
    if (!owner_) return [] {};
    std::weak_ptr<const void> alive = owner_->lifeToken();
    return [alive, fn = std::move(fn)] {
        if (!alive.expired() && fn) fn();
    };
}

}  // namespace game
