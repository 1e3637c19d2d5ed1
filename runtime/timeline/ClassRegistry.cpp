/*
 * Looks up registrations both ways, symbol to factory and C++ type to symbol; an unregistered one
 * gives null or an empty string.
 */
#include "runtime/timeline/ClassRegistry.h"

namespace rt {

const ClassRegistry::Factory* ClassRegistry::factory(const std::string& symbol) const {
    auto it = factories_.find(symbol);
    return it == factories_.end() ? nullptr : &it->second;
}

std::string ClassRegistry::symbolOf(const std::type_info& type) const {
    auto it = symbolOfType_.find(std::type_index(type));
    return it == symbolOfType_.end() ? std::string() : it->second;
}

}  // namespace rt
