#pragma once
// Base of every runtime object: shared ownership plus a liveness token that
// listeners and timers observe, usable already inside constructors.
#include <memory>
#include <string>

namespace rt {

template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using WeakRef = std::weak_ptr<T>;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Expires when the object is destroyed.
    std::weak_ptr<const void> lifeToken() const { return alive_; }

    // A strong reference to this object, or null while it is not (or no longer) owned by a Ref.
    template <class T = Object>
    Ref<T> self() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T = Object>
    Ref<const T> self() const {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }

    // The class name shown by dumps and errors.
    virtual std::string className() const;

    // Called by rt::make once the constructor has run (a clip builds its frame 1 here).
    virtual void afterConstruct() {}

private:
    std::shared_ptr<char> alive_;
};

}  // namespace rt
