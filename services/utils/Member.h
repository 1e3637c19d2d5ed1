#pragma once
// A declared member of a display object, kept in the object's member bag: C++ code reads and
// writes it as a typed field, while other folders, library frame actions and scripts reach the
// same value by name (get/set, getProperty, `expect root countPlay 1`).
//   game::Member<int> countPlay{this, "countPlay"};   countPlay = countPlay + 1;
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace game {

namespace member_detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<rt::Ref<T>> : std::true_type {
    using Element = T;
};
}  // namespace member_detail

// T is bool, int, double, std::string, rt::Value (untyped) or rt::Ref<X> (an object, or null).
template <class T>
class Member {
  public:
    Member(rt::DisplayObject* owner, std::string name, T initial = T{})
        : owner_(owner), name_(std::move(name)) {
        *this = std::move(initial);
    }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    T get() const { return read(owner_->get(name_)); }
    operator T() const { return get(); }
    Member& operator=(T v) {
        owner_->set(name_, write(std::move(v)));
        return *this;
    }
    // The stored value as it stands (another folder may have written any kind into it).
    rt::Value value() const { return owner_->get(name_); }
    const std::string& name() const { return name_; }

    template <class U = T>
    requires(!member_detail::IsRef<U>::value && !std::is_same_v<U, rt::Value>) bool operator==(
        const U& other) const {
        return get() == other;
    }
    template <class U = T>
    requires member_detail::IsRef<U>::value typename member_detail::IsRef<U>::Element* operator->() const {
        auto p = get();
        if (!p) throw rt::TypeError(name_ + " is null");
        return p.get();
    }

  private:
    static T read(const rt::Value& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v.toBool();
        else if constexpr (std::is_same_v<T, int>)
            return v.toInt();
        else if constexpr (std::is_same_v<T, double>)
            return v.toNumber();
        else if constexpr (std::is_same_v<T, std::string>)
            return v.isNullish() ? std::string() : v.toString();
        else if constexpr (std::is_same_v<T, rt::Value>)
            return v;
        else
            return v.template as<typename member_detail::IsRef<T>::Element>();
    }
    static rt::Value write(T v) {
        if constexpr (member_detail::IsRef<T>::value)
            return v ? rt::Value(std::move(v)) : rt::Value(rt::null);
        else
            return rt::Value(std::move(v));
    }

    rt::DisplayObject* owner_;
    std::string name_;
};

}  // namespace game

namespace game {

// A numbered family of declared members, stem + N + suffix for N = 1..count
// (`la1`..`la4`, `voice1Sound`..`voice11Sound`); [n] is member n, 1-based.
template <class T>
class MemberFamily {
  public:
    MemberFamily(rt::DisplayObject* owner, const std::string& stem, int count, T initial = T{},
                 const std::string& suffix = "") {
        for (int n = 1; n <= count; ++n)
            members_.push_back(
                std::make_unique<Member<T>>(owner, stem + std::to_string(n) + suffix, initial));
    }
    Member<T>& operator[](int n) { return *members_.at(size_t(n - 1)); }
    const Member<T>& operator[](int n) const { return *members_.at(size_t(n - 1)); }
    int size() const { return int(members_.size()); }

  private:
    std::vector<std::unique_ptr<Member<T>>> members_;
};

}  // namespace game
