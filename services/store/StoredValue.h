#pragma once
// What a damaged stored value held, said in a few words for its trace line. It never throws
// and never grows with the value: a wallet's balance written as a megabyte of text traces as
// the text's first few characters.
//   rt::traceError("store \"beauty-wallet\" coins: " + describeStored(coins) + " is no balance");
#include <string>

#include "runtime/core/Value.h"

namespace game {

std::string describeStored(const rt::Value& v);

}  // namespace game
