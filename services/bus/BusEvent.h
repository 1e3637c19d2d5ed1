#pragma once
#include <string>

#include "runtime/core/Value.h"

namespace game {

// What a bus handler receives; built anew by every send. An empty text stands for "none".
class BusEvent {
  public:
    BusEvent(rt::Value data, std::string dataType, std::string copyEvent)
        : data(std::move(data)), dataType(std::move(dataType)), copyEvent(std::move(copyEvent)) {}

    rt::Value data;         // a step count, tile number, step index or an EffectParamVo
    std::string dataType;   // "add", "remove", "stay" on NEXT_GAME
    std::string copyEvent;  // on MID_LOADING: the event to send on with the same data
};

}  // namespace game
