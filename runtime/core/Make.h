#pragma once
#include "runtime/core/Runtime.h"

namespace rt {
namespace detail {
// Pushes what the constructor of the object being built reads: its instance name, its
// symbol (by default the symbol registered for the type, if any) and its placement.
struct ConstructScope {
    ConstructScope(const std::type_info& type, std::string name = {}, const SymbolDef* symbol = nullptr,
                   std::function<void(DisplayObject&)> place = {});
    ~ConstructScope();
    ConstructScope(const ConstructScope&) = delete;
    ConstructScope& operator=(const ConstructScope&) = delete;
};
}  // namespace detail

template <class T, class... A>
Ref<T> make(A&&... args) {
    Ref<T> obj;
    {
        detail::ConstructScope scope(typeid(T));
        obj = std::make_shared<T>(std::forward<A>(args)...);
        if constexpr (std::is_base_of_v<Object, T>) obj->afterConstruct();
    }
    return obj;
}

}  // namespace rt
