#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/bus/BusEvent.h"

namespace game {

// The registrations of the game bus: one handler per event type.
class BusEventListener {
  public:
    using Handler = std::function<void(BusEvent&)>;

    // Registers handler for type; a later add for the same type replaces it.
    void add(const std::string& type, Handler handler);
    // Calls the handler of type at once (sends nest); a type without a handler is ignored.
    // What the handler throws reaches the sender.
    void send(const std::string& type, rt::Value data = rt::null, const std::string& dataType = {},
              const std::string& copyEvent = {});
    // Drops every registration.
    void refersh();
    bool hasHandler(const std::string& type) const { return handlers_.count(type) != 0; }

  private:
    std::map<std::string, std::shared_ptr<Handler>> handlers_;
};

}  // namespace game
