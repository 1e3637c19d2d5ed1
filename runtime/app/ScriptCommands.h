#pragma once
// Script commands are registered by name, so each runtime folder can add its own
// (screenshot, network, ad, push, lifecycle) without the driver knowing them.
#include <functional>
#include <string>
#include <vector>

namespace rt {

class ScriptContext;

// args: the words after the command name (quoted words unquoted); rest: the raw text after the name.
// A handler throws rt::Error with a message to fail the script at that line.
using ScriptCommand = std::function<void(ScriptContext& ctx, const std::vector<std::string>& args,
                                         const std::string& rest)>;

// Registers a command for every later script run (process-wide table of handlers, no game state).
void registerScriptCommand(const std::string& name, ScriptCommand fn);
const ScriptCommand* findScriptCommand(const std::string& name);

}  // namespace rt
