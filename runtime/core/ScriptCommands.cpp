/*
 * Keeps the process-wide table of script command handlers and their optional checks, filled by
 * registration and read by name, with one mutex around each access.
 */
#include "runtime/core/ScriptCommands.h"

#include <map>
#include <mutex>

#include "runtime/core/Runtime.h"

namespace rt {

namespace {
// Handlers only: a command's state lives in the runtime it is given.
struct Entry {
    ScriptCommand run;
    ScriptCheck check;
};
struct Table {
    std::mutex mutex;
    std::map<std::string, Entry> commands;
};
Table& table() {
    // Built on first use, so static initializers elsewhere can register commands in any order.
    static Table t;
    return t;
}
}  // namespace

Stage& ScriptContext::stage() const {
    return runtime().stage();
}

void registerScriptCommand(const std::string& name, ScriptCommand fn, ScriptCheck check) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (fn)
        t.commands[name] = {std::move(fn), std::move(check)};
    else
        t.commands.erase(name);
}

const ScriptCommand* findScriptCommand(const std::string& name) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.commands.find(name);
    // Points into a map node, so it outlives the lock and stays valid while other commands are
    // added; removing this one ends it.
    return it == t.commands.end() ? nullptr : &it->second.run;
}

const ScriptCheck* findScriptCheck(const std::string& name) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.commands.find(name);
    return it == t.commands.end() || !it->second.check ? nullptr : &it->second.check;
}

}  // namespace rt
