#include "services/bus/BusEventListener.h"

namespace game {

void BusEventListener::add(const std::string& type, Handler handler) {
    if (!handler) {
        handlers_.erase(type);
        return;
    }
    handlers_[type] = std::make_shared<Handler>(std::move(handler));
}

void BusEventListener::send(const std::string& type, rt::Value data, const std::string& dataType,
                            const std::string& copyEvent) {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return;
    // Held here: the handler may reset the bus or register a new handler while it runs.
    std::shared_ptr<Handler> handler = it->second;
    BusEvent e(std::move(data), dataType, copyEvent);
    (*handler)(e);
}

void BusEventListener::refersh() {
    handlers_.clear();
}

}  // namespace game
