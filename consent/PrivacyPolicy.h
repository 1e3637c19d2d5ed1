#pragma once
// The consent-popup front: it keeps the consent variables that the consent description, the
// engine and the start-up code set, named with a type prefix ("int_", "str_", "num_", "bol_").
// One per runtime, made on first use (INS()).
//   rt::Value agree = game::PrivacyPolicy::INS().getGlobalValue("int_agree");  // null: unset
#include <map>
#include <string>

#include "runtime/core/Value.h"

namespace game {

class PrivacyPolicy {
  public:
    static PrivacyPolicy& INS();

    // The variable typed by its prefix ("int_" an int, "num_" a number, "bol_" a Boolean, any
    // other a text); null while it is unset.
    rt::Value getGlobalValue(const std::string& name) const;
    void setGlobalValue(const std::string& name, const rt::Value& value);

  private:
    std::map<std::string, rt::Value> vars_;
};

}  // namespace game
