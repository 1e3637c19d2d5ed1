/*
 * Gives the dynamic class name of an object, demangled and cut to what follows the last "::".
 */
#include "runtime/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace rt {

std::string Object::className() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails.
    std::string name = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    // Namespaces are noise in dumps: "game::LeaveUi" -> "LeaveUi".
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace rt
