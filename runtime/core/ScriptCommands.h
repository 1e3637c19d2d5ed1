#pragma once
// Script commands by name, so that each runtime folder adds its own (the driver's wait, tap and
// expect; screenshot; network, ad, push and the lifecycle) and the script driver (app/) runs
// them without knowing them. A handler sees the running script through ScriptContext.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Object.h"

namespace rt {

class Runtime;
class Stage;
class DisplayObject;

// A check of the script failed (exit status 1). Any other rt::Error from a command is a
// script error (exit status 2).
struct ScriptFailure : Error {
    explicit ScriptFailure(const std::string& m) : Error(m, "ScriptFailure") {}
};

// What a command handler sees of the script that runs it (the driver, app/ScriptDriver.h).
class ScriptContext {
  public:
    virtual Runtime& runtime() const = 0;
    Stage& stage() const;
    virtual const std::string& file() const = 0;
    virtual int line() const = 0;
    // The object at a path; null when absent. need() throws ScriptFailure when absent.
    virtual Ref<DisplayObject> find(const std::string& path) const = 0;
    virtual Ref<DisplayObject> need(const std::string& path) const = 0;
    // After this command, run n ticks before the next one.
    virtual void runTicks(uint64_t n) = 0;
    // After this command, before each tick call task; while it returns true one more tick runs.
    // task may throw ScriptFailure or rt::Error to fail the script at this line.
    virtual void runWhile(std::function<bool()> task) = 0;
    // Ends the script after this command (its remaining lines do not run).
    virtual void endScript() = 0;

  protected:
    ~ScriptContext() = default;
};

// args: the words after the command name (quoted words unquoted); rest: the raw text after the name.
// A handler throws rt::Error with a message to fail the script at that line.
using ScriptCommand =
    std::function<void(ScriptContext& ctx, const std::vector<std::string>& args, const std::string& rest)>;
// Checks a command's words when the script is read, before anything runs; throws rt::Error
// with the problem. Commands without one are checked only when they run.
using ScriptCheck = std::function<void(const std::vector<std::string>& args)>;

// Registers a command for every later script run (a process-wide table of handlers, no game
// state); a null fn removes the command.
void registerScriptCommand(const std::string& name, ScriptCommand fn, ScriptCheck check = nullptr);
const ScriptCommand* findScriptCommand(const std::string& name);
const ScriptCheck* findScriptCheck(const std::string& name);  // null: none registered

}  // namespace rt
