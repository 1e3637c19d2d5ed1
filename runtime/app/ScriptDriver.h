#pragma once
// Drives the game from a test script: one command a line, run between ticks.
// A command that needs time (wait, frames, until, drag) leaves a task that the
// frame loop runs before each tick until it is done. Every command, the driver's own
// included, comes from the table of core/ScriptCommands.h.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Object.h"
#include "runtime/core/ScriptCommands.h"

namespace rt {

class Runtime;
class Stage;
class DisplayObject;
class ScriptDriver;

// One line split into words: whitespace separates; a word that starts with a double quote
// runs to the closing quote (\" \\ \n \t escapes), one with a single quote to the next single
// quote; a word that starts with # begins a comment. Throws rt::Error on an unclosed quote.
struct ScriptLine {
    std::vector<std::string> words;
    std::string rest;  // raw text after the first word, without the comment, trimmed
};
ScriptLine tokenizeScriptLine(std::string_view line);

// A display path: names from the stage joined by dots; "root" (first step) is the stage's
// first child, "stage" the stage; "[N]" picks the N-th child (from 0), as a step of its own
// ("root.[2]") or after a name ("root.list[2]": the third child of list).
struct PathStep {
    std::string name;  // a child by instance name, or
    int index = -1;    // >= 0: a child by index
};
std::vector<PathStep> parsePath(std::string_view path);  // throws rt::Error when malformed
// Null when absent; why (if given) tells which step is missing.
Ref<DisplayObject> resolvePath(Stage& stage, const std::vector<PathStep>& steps, std::string* why = nullptr);
Ref<DisplayObject> resolvePath(Stage& stage, std::string_view path, std::string* why = nullptr);

// Visible with every ancestor visible.
bool visibleOnStage(const DisplayObject& obj);

// The driver's own commands: wait, frames, until, tap, down, move, up, drag, key, expect and
// dump, each with its check. The first driver made registers them; calling it again is harmless.
void registerDriverScriptCommands();

class ScriptDriver {
public:
    // Parses the whole script first: an unknown or malformed command throws rt::Error with
    // "script FILE:LINE: message".
    ScriptDriver(Runtime& rt, std::string fileName, std::string_view text);
    static std::unique_ptr<ScriptDriver> fromFile(Runtime& rt, const std::string& path);  // rt::Error when unreadable
    ~ScriptDriver();

    // Runs commands until one needs a tick. False: the script is over (done or failed).
    bool step();
    bool finished() const { return finished_; }
    // 0 passed (so far), 1 a check failed, 2 a script error.
    int status() const { return status_; }
    const std::string& failure() const { return failure_; }  // "script FILE:LINE: ..." or ""

    ScriptContext& context() { return ctx_; }
    Runtime& runtime() { return rt_; }

    // Where a failure is reported (default: standard error); the trace always gets it too.
    std::function<void(const std::string&)> report;

private:
    // The driver as its commands see it.
    class Context final : public ScriptContext {
      public:
        explicit Context(ScriptDriver& d) : d_(d) {}
        Runtime& runtime() const override { return d_.rt_; }
        const std::string& file() const override { return d_.file_; }
        int line() const override { return d_.currentLine_; }
        Ref<DisplayObject> find(const std::string& path) const override;
        Ref<DisplayObject> need(const std::string& path) const override;
        void runTicks(uint64_t n) override;
        void runWhile(std::function<bool()> task) override;
        void endScript() override { d_.endRequested_ = true; }

      private:
        ScriptDriver& d_;
    };
    struct Command {
        int line;
        std::string name;
        std::vector<std::string> args;
        std::string rest;
    };
    void validate(const Command& c) const;
    void execute(const Command& c);
    bool runTask();
    void fail(int status, const std::string& message);
    std::string where(int line) const;

    Runtime& rt_;
    std::string file_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    int currentLine_ = 0;
    std::deque<std::function<bool()>> tasks_;
    bool finished_ = false;
    bool endRequested_ = false;
    int status_ = 0;
    std::string failure_;
    Context ctx_;
};

}  // namespace rt
