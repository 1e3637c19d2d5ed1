#pragma once
// Binds a library symbol name to a C++ class.
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "runtime/core/Runtime.h"

namespace rt {

class DisplayObject;

class ClassRegistry {
public:
    // place (may be empty) positions the object before its constructor runs.
    using Factory = std::function<Ref<DisplayObject>(const std::string& instanceName, const SymbolDef* symbol,
                                                     std::function<void(DisplayObject&)> place)>;

    template <class T>
    void registerClass(const std::string& symbol) {
        factories_[symbol] = [](const std::string& name, const SymbolDef* def,
                                std::function<void(DisplayObject&)> place) -> Ref<DisplayObject> {
            Ref<T> obj;
            {
                detail::ConstructScope scope(typeid(T), name, def, std::move(place));
                obj = std::make_shared<T>();
                obj->afterConstruct();
            }
            return obj;
        };
        symbolOfType_[std::type_index(typeid(T))] = symbol;
    }
    const Factory* factory(const std::string& symbol) const;
    // The symbol registered for a C++ type, or "".
    std::string symbolOf(const std::type_info& type) const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::type_index, std::string> symbolOfType_;
};

}  // namespace rt
