#include "consent/PrivacyPolicy.h"

#include "runtime/core/Runtime.h"

namespace game {

PrivacyPolicy& PrivacyPolicy::INS() {
    return rt::Runtime::current().state<PrivacyPolicy>();
}

rt::Value PrivacyPolicy::getGlobalValue(const std::string& name) const {
    auto it = vars_.find(name);
    if (it == vars_.end() || it->second.isNullish()) return rt::null;
    const rt::Value& v = it->second;
    std::string prefix = name.substr(0, name.find('_') + 1);
    if (prefix == "int_") return v.toInt();
    if (prefix == "num_") return v.toNumber();
    if (prefix == "bol_") return v.toBool();
    return v.toString();
}

void PrivacyPolicy::setGlobalValue(const std::string& name, const rt::Value& value) {
    vars_[name] = value;
}

}  // namespace game
