#pragma once
#include <string>

#include "runtime/events/Event.h"

namespace game {

// An event carrying a value and a type tag; not bubbling, not cancellable. The value is the
// event's `data` payload; empty dataType stands for none.
class ParamEvent : public rt::Event {
  public:
    static inline const std::string PARAM_EVENT = "PARAM_EVENT";

    explicit ParamEvent(std::string type = PARAM_EVENT, rt::Value value = rt::null, std::string dataType = {})
        : rt::Event(std::move(type)), dataType_(std::move(dataType)) {
        data = std::move(value);
    }
    const std::string& dataType() const { return dataType_; }

  private:
    std::string dataType_;
};

}  // namespace game
