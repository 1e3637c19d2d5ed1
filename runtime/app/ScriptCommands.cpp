#include "runtime/app/ScriptCommands.h"

#include <map>
#include <mutex>

namespace rt {

namespace {
// Handlers only: a command's state lives in the runtime it is given.
struct Table {
    std::mutex mutex;
    std::map<std::string, ScriptCommand> commands;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

void registerScriptCommand(const std::string& name, ScriptCommand fn) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (fn) t.commands[name] = std::move(fn);
    else t.commands.erase(name);
}

const ScriptCommand* findScriptCommand(const std::string& name) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.commands.find(name);
    return it == t.commands.end() ? nullptr : &it->second;
}

}  // namespace rt
