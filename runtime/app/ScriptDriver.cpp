/*
 * Reads a test script, checks each line before the first command runs, then plays the commands
 * against the runtime between its ticks. The frame loop calls step() before each tick: it runs
 * commands until one leaves a task in the queue that wants a tick, and takes up that task again at
 * the next call. A command that must wait, such as until or drag, therefore queues a function
 * instead of blocking. Paths are resolved from the stage down, and the outcome ends up in a
 * status: 1 for a failed check, 2 for other errors.
 */
#include "runtime/app/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/core/Value.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/net/ScriptCommands.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/MovieClip.h"

namespace rt {

namespace {

// "[N]": how a path names a child without a name.
std::string indexLabel(size_t n) { return "[" + std::to_string(n) + "]"; }


// Measured on the runtime's clock, not in real time: a headless run at 1000/30 ms a tick gets
// there after about 300 ticks.
constexpr double DEFAULT_UNTIL_TIMEOUT_MS = 10000;
constexpr int DRAG_STEPS = 10;

// Commands that other runtime folders register; without a handler they are not available yet.
const std::set<std::string> kProvidedElsewhere = {"screenshot", "network", "ad",  "push",
                                                  "deactivate", "activate", "quit"};

// Accepts the text only if strtod consumes all of it, so "12px" fails, and "inf" or "nan" fail as
// not finite. An empty text is refused first, because strtod would stop at its end and look
// successful.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Digits only, so no sign or space. The limit of 18 digits keeps the value below 10^18, which fits
// 64 bits, so strtoull cannot overflow.
bool parseWhole(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 18) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return true;
}

// Serves both the checks at load time, which drop the result, and the handlers, which use it.
double number(const std::string& command, const std::string& s) {
    double v;
    if (!parseNumber(s, v)) throw Error(command + ": expected a number, got \"" + s + "\"");
    return v;
}

std::string quoted(const std::string& s) { return Value(s).toJson(); }

std::string describe(const Value& v) {
    if (v.isUndefined()) return "undefined";
    if (v.isString()) return quoted(v.str());
    return v.toString();
}

// Loose comparison of a property with the script's word: numbers within 0.01.
bool looseMatch(const Value& actual, const std::string& expected) {
    // The type of the actual value decides how the word is read, so a string property "007"
    // matches both "007" and, as a number, "7". The extra 1e-9 lets a difference of 0.01 pass
    // despite rounding: 1.01 - 1 comes out slightly above 0.01.
    double e = 0;
    bool eNum = parseNumber(expected, e);
    if (actual.isBool()) {
        if (expected == "true") return actual.toBool();
        if (expected == "false") return !actual.toBool();
        // A boolean also matches its number, so true matches "1", without the tolerance used for
        // numbers.
        return eNum && actual.toNumber() == e;
    }
    if (actual.isNumber()) {
        double a = actual.toNumber();
        // These come before the numeric comparison because parseNumber refuses non-finite words.
        if (std::isnan(a)) return expected == "NaN";
        if (std::isinf(a)) return expected == (a > 0 ? "Infinity" : "-Infinity");
        return eNum && std::fabs(a - e) <= 0.01 + 1e-9;
    }
    if (actual.isNullish()) return expected == "undefined" || expected == "null";
    if (actual.isString()) {
        double a;
        if (actual.str() == expected) return true;
        return eNum && parseNumber(actual.str(), a) && std::fabs(a - e) <= 0.01 + 1e-9;
    }
    return actual.toString() == expected;
}

struct KeyName {
    const char* name;
    unsigned code;
};
constexpr KeyName kKeys[] = {{"back", Keyboard::BACK},   {"menu", Keyboard::MENU},   {"search", Keyboard::SEARCH},
                             {"enter", Keyboard::ENTER}, {"escape", Keyboard::ESCAPE}, {"space", Keyboard::SPACE},
                             {"left", Keyboard::LEFT},   {"up", Keyboard::UP},       {"right", Keyboard::RIGHT},
                             {"down", Keyboard::DOWN}};

// Names are tried first, then a plain number of up to 32 bits; out stays untouched when neither
// fits.
bool keyCode(const std::string& word, unsigned& out) {
    for (const auto& k : kKeys)
        if (word == k.name) {
            out = k.code;
            return true;
        }
    uint64_t n;
    if (parseWhole(word, n) && n <= 0xFFFFFFFFu) {
        out = unsigned(n);
        return true;
    }
    return false;
}

// The pointer and key commands below send their input through this one wrapper; use it for new
// input commands too.
void input(const std::function<void()>& fn) { absorb(fn); }

}  // namespace

// ---------------------------------------------------------------- words

ScriptLine tokenizeScriptLine(std::string_view line) {
    // The line is cut into words while rest keeps the raw text from the first argument to the end
    // of the last. For the line say "a b" c # note, the words are say, a b and c, and rest is "a
    // b" c with its quotes.
    ScriptLine out;
    size_t i = 0, n = line.size();
    size_t restBegin = std::string_view::npos, restEnd = 0;
    auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (true) {
        while (i < n && space(line[i])) ++i;
        // A # starts a comment only where a word could begin; inside a word, as in a#b, it is
        // kept.
        if (i >= n || line[i] == '#') break;
        size_t wordBegin = i;
        std::string word;
        // Quotes count only at the start of a word. Text directly after the closing quote joins
        // the same word, so "ab"cd gives abcd, and "" gives an empty word that still counts as an
        // argument.
        if (line[i] == '"' || line[i] == '\'') {
            char q = line[i++];
            bool closed = false;
            while (i < n) {
                char ch = line[i++];
                if (ch == q) {
                    closed = true;
                    break;
                }
                // Backslash escapes work in double quotes only; after a backslash, any character
                // other than n and t stands for itself, which is how a quote or a backslash is
                // written.
                if (q == '"' && ch == '\\' && i < n) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    word += ch;
                }
            }
            if (!closed) throw Error("unclosed quote");
        }
        while (i < n && !space(line[i])) word += line[i++];
        // The command name itself is left out of rest. The end moves with each word, so trailing
        // spaces and comments stay outside.
        if (!out.words.empty()) {
            if (restBegin == std::string_view::npos) restBegin = wordBegin;
            restEnd = i;
        }
        out.words.push_back(std::move(word));
    }
    if (restBegin != std::string_view::npos) out.rest = std::string(line.substr(restBegin, restEnd - restBegin));
    return out;
}

// ---------------------------------------------------------------- paths

std::vector<PathStep> parsePath(std::string_view path) {
    // Splits a path into steps that hold either a name with index -1 or an empty name with an
    // index. For example, menu.row[2][0] becomes menu, row, 2, 0. A segment may consist of indexes
    // alone, as in [0].title.
    std::vector<PathStep> steps;
    if (path.empty()) throw Error("empty path");
    size_t i = 0;
    while (true) {
        // One dot-separated segment: an optional name, then any [N].
        size_t b = i;
        while (i < path.size() && path[i] != '.' && path[i] != '[' && path[i] != ']') ++i;
        bool any = i > b;
        if (any) steps.push_back({std::string(path.substr(b, i - b)), -1});
        while (i < path.size() && path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string_view::npos) throw Error("path \"" + std::string(path) + "\": unclosed [");
            std::string digits(path.substr(i + 1, close - i - 1));
            uint64_t idx;
            // The bound keeps the index within the int it is stored in.
            if (!parseWhole(digits, idx) || idx > 0x7fffffff)
                throw Error("path \"" + std::string(path) + "\": bad index [" + digits + "]");
            steps.push_back({"", int(idx)});
            any = true;
            i = close + 1;
        }
        if (!any) throw Error("path \"" + std::string(path) + "\": empty step");
        if (i == path.size()) break;
        if (path[i] != '.') throw Error("path \"" + std::string(path) + "\": unexpected \"" + path[i] + "\"");
        ++i;
        // Catches a trailing dot.
        if (i == path.size()) throw Error("path \"" + std::string(path) + "\": empty step");
    }
    return steps;
}

// Walks one child per step and returns null at the first that is missing. If why is given it then
// receives the reason, with the part of the path that was found, such as: stage.menu has no child
// "play".
Ref<DisplayObject> resolvePath(Stage& stage, const std::vector<PathStep>& steps, std::string* why) {
    Ref<DisplayObject> cur = stage.self<DisplayObject>();
    std::string at = "stage";
    for (size_t k = 0; k < steps.size(); ++k) {
        const PathStep& s = steps[k];
        // "stage" and "root" are special as the first step only; deeper down they are ordinary
        // child names. A path that starts with any other name is looked up among the stage's own
        // children.
        if (k == 0 && s.name == "stage") continue;
        if (k == 0 && s.name == "root") {
            if (stage.numChildren() == 0) {
                if (why) *why = "the stage has no root clip";
                return nullptr;
            }
            cur = stage.getChildAt(0);
            at = "root";
            continue;
        }
        auto* box = dynamic_cast<DisplayObjectContainer*>(cur.get());
        std::string label = s.index >= 0 ? indexLabel(s.index) : s.name;
        Ref<DisplayObject> next;
        // The index is compared with the child count first, so one out of range ends in the
        // message below and not in getChildAt.
        if (box) next = s.index >= 0 ? (s.index < box->numChildren() ? box->getChildAt(s.index) : nullptr)
                                      : box->getChildByName(s.name);
        if (!next) {
            if (why) *why = box ? at + " has no child " + (s.index >= 0 ? label : quoted(label))
                                : at + " (" + cur->className() + ") has no children";
            return nullptr;
        }
        cur = next;
        at += s.index >= 0 ? label : "." + label;
    }
    return cur;
}

Ref<DisplayObject> resolvePath(Stage& stage, std::string_view path, std::string* why) {
    return resolvePath(stage, parsePath(path), why);
}

// Looks at the visible flags of the object and its ancestors, and nothing else: position,
// transparency or being covered by another object play no part.
bool visibleOnStage(const DisplayObject& obj) {
    for (const DisplayObject* p = &obj; p; p = p->parent())
        if (!p->visible()) return false;
    return true;
}

// ---------------------------------------------------------------- context

Ref<DisplayObject> ScriptDriver::Context::find(const std::string& path) const {
    return resolvePath(d_.rt_.stage(), path);
}
// Throws ScriptFailure, which counts as a failed check (status 1), whereas an Error from a handler
// ends the script with status 2.
Ref<DisplayObject> ScriptDriver::Context::need(const std::string& path) const {
    std::string why;
    auto obj = resolvePath(d_.rt_.stage(), path, &why);
    if (!obj) throw ScriptFailure(path + " does not exist (" + why + ")");
    return obj;
}
void ScriptDriver::Context::runTicks(uint64_t n) {
    // The task answers true while it wants another tick. With n = 3 it does so three times, then
    // returns false and is dropped. With n = 0 it is false at once, so no tick passes, and the
    // wrapped counter is not read again.
    d_.tasks_.push_back([n]() mutable { return n-- > 0; });
}
void ScriptDriver::Context::runWhile(std::function<bool()> task) { d_.tasks_.push_back(std::move(task)); }

// ---------------------------------------------------------------- driver

ScriptDriver::ScriptDriver(Runtime& rt, std::string fileName, std::string_view text)
    : rt_(rt), file_(std::move(fileName)), ctx_(*this) {
    // Must come before the lines are read, because validate looks the commands up in the
    // process-wide table. Once is enough for all drivers, since the handlers hold no runtime of
    // their own.
    static std::once_flag builtIn;
    std::call_once(builtIn, [] {
        registerDriverScriptCommands();
        registerNetScriptCommands();  // every script may talk to the services
    });
    report = [](const std::string& m) { std::cerr << m << std::endl; };
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        try {
            // A mistake on the last line is thrown from here, before the first command has touched
            // the game. Empty lines and comments give no words but are still counted in lineNo.
            ScriptLine l = tokenizeScriptLine(raw);
            if (l.words.empty()) continue;
            Command c{lineNo, l.words[0], {l.words.begin() + 1, l.words.end()}, l.rest};
            validate(c);
            commands_.push_back(std::move(c));
        } catch (const Error& e) {
            // The command checks know nothing of files, so the place is put in front here.
            throw Error(where(lineNo) + e.what());
        }
    }
}

std::unique_ptr<ScriptDriver> ScriptDriver::fromFile(Runtime& rt, const std::string& path) {
    // Binary mode leaves line ends as they are; the tokenizer treats a carriage return as a space.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("script " + path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return std::make_unique<ScriptDriver>(rt, path, text.str());
}

ScriptDriver::~ScriptDriver() = default;

std::string ScriptDriver::where(int line) const { return "script " + file_ + ":" + std::to_string(line) + ": "; }

// A command with a check has its arguments tested now. One without passes on its name alone, and a
// name from kProvidedElsewhere passes even with no handler yet; execute then reports it if it is
// still absent when its turn comes.
void ScriptDriver::validate(const Command& c) const {
    if (const ScriptCheck* check = findScriptCheck(c.name)) return (*check)(c.args);
    if (kProvidedElsewhere.count(c.name) || findScriptCommand(c.name)) return;
    throw Error("unknown command " + quoted(c.name));
}

// Runs the task at the front. True means a tick is needed, and the task stays in place to be
// called again after it; false means it is done, so the next one starts in the same call.
bool ScriptDriver::runTask() {
    while (!tasks_.empty()) {
        if (tasks_.front()()) return true;
        tasks_.pop_front();
    }
    return false;
}

// True asks the caller to tick and call again; false means the script is over, for good. The task
// left from the last call goes first, since the next command may only start when it has ended.
bool ScriptDriver::step() {
    if (finished_) return false;
    try {
        if (runTask()) return true;
        while (next_ < commands_.size() && !endRequested_ && !rt_.exitRequested()) {
            // Moved on before the command runs, so a command is not run again when its task
            // carries over to later ticks. The line number stays set for that time, which lets a
            // late timeout name the right line.
            const Command& c = commands_[next_++];
            currentLine_ = c.line;
            execute(c);
            if (endRequested_) break;
            if (runTask()) return true;
        }
    } catch (const ScriptFailure& e) {
        fail(1, e.what());
        return false;
    } catch (const std::exception& e) {
        fail(2, e.what());
        return false;
    }
    finished_ = true;
    return false;
}

void ScriptDriver::fail(int status, const std::string& message) {
    status_ = status;
    failure_ = where(currentLine_) + message;
    finished_ = true;
    // Nothing queued may run after a failure.
    tasks_.clear();
    rt_.trace("@" + failure_);
    if (report) report(failure_);
}

void ScriptDriver::execute(const Command& c) {
    // Looked up when the command runs, not at load, so a handler registered in between is found.
    const ScriptCommand* fn = findScriptCommand(c.name);
    if (!fn) throw Error(c.name + ": not available yet");
    (*fn)(ctx_, c.args, c.rest);
}

// ---------------------------------------------------------------- the driver's own commands

namespace {

using Words = std::vector<std::string>;

void expectWords(const std::string& n, const Words& a, size_t lo, size_t hi, const std::string& form) {
    if (a.size() < lo || a.size() > hi) throw Error(n + ": expected \"" + form + "\"");
}

// Accepts the optional words in a fixed order: t is the place where a timeout may stand, 2 after
// "visible" and 1 without it. In "until menu 500" the timeout is word 1, in "until menu visible
// 500" word 2.
void checkUntil(const Words& a) {
    if (!a.empty() && a[0] == "trace") {
        expectWords("until", a, 2, 3, "until trace TEXT [TIMEOUT_MS]");
        if (a.size() == 3 && number("until", a[2]) < 0) throw Error("until: the timeout must not be negative");
        return;
    }
    expectWords("until", a, 1, 3, "until PATH [visible] [TIMEOUT_MS]");
    parsePath(a[0]);
    size_t t = 1;
    if (a.size() > 1 && a[1] == "visible") t = 2;
    if (a.size() > t + 1) throw Error("until: expected \"until PATH [visible] [TIMEOUT_MS]\"");
    if (a.size() == t + 1 && number("until", a[t]) < 0) throw Error("until: the timeout must not be negative");
}

void checkExpect(const Words& a) {
    // These forms are recognised before any path is parsed, so an object called trace with a
    // two-word check needs a longer path such as stage.trace. runExpect repeats the same tests;
    // change both together.
    if ((a.size() == 2 || (a.size() == 3 && a[1] == "not")) && (a[0] == "trace" || a[0] == "served")) return;
    if (a.size() == 4 && a[0] == "store") return;
    if (a.size() < 2) throw Error("expect: expected \"expect PATH CHECK ...\"");
    parsePath(a[0]);
    const std::string& what = a[1];
    if (what == "exists" || what == "absent" || what == "visible" || what == "hidden") {
        if (a.size() != 2) throw Error("expect: \"" + what + "\" takes nothing after it");
    } else if (what == "frame" || what == "text") {
        if (a.size() != 3) throw Error("expect: expected \"expect PATH " + what + " VALUE\"");
        if (what == "frame") {
            uint64_t k;
            // A word starting with a digit is meant as a frame number and must be whole; any other
            // word is a frame label. The cast keeps isdigit defined for bytes above 127.
            if (a[2].empty() || (std::isdigit((unsigned char)a[2][0]) && !parseWhole(a[2], k)))
                throw Error("expect: bad frame " + quoted(a[2]));
        }
    } else if (a.size() != 3) {
        throw Error("expect: expected \"expect PATH " + what + " VALUE\"");
    }
}

void runWait(ScriptContext& ctx, const Words& a) {
    Runtime& rt = ctx.runtime();
    // The end time is fixed when the command starts. In a headless run, "wait 100" passes after
    // three ticks of 1000/30 ms.
    double until = rt.clock().now() + number("wait", a[0]);
    // A small allowance: thirty frames of 1000/30 ms make 1000 ms despite rounding.
    ctx.runWhile([&rt, until] { return rt.clock().now() < until - 1e-6; });
}

// Until a trace line holds the text; lines written before the command count too, and each line
// is looked at once.
void runUntilTrace(ScriptContext& ctx, const Words& a) {
    Runtime& rt = ctx.runtime();
    double timeout = a.size() > 2 ? number("until", a[2]) : DEFAULT_UNTIL_TIMEOUT_MS;
    double start = rt.clock().now();
    std::string text = a[1];
    uint64_t seen = rt.traceCount() - rt.traceLines().size();  // lines before the kept ones
    ctx.runWhile([&rt, text, timeout, start, seen]() mutable {
        const auto& lines = rt.traceLines();
        uint64_t first = rt.traceCount() - lines.size();
        for (uint64_t n = std::max(seen, first); n < rt.traceCount(); ++n)
            if (lines[size_t(n - first)].find(text) != std::string::npos) return false;
        seen = rt.traceCount();
        // Tested after the search, so a timeout of 0 still looks at the kept lines once.
        if (rt.clock().now() - start >= timeout)
            throw ScriptFailure("until failed: no trace line contains " + quoted(text) + " after " +
                                numberToString(timeout) + " ms");
        return true;
    });
}

void runUntil(ScriptContext& ctx, const Words& a) {
    if (a[0] == "trace") return runUntilTrace(ctx, a);
    Runtime& rt = ctx.runtime();
    auto steps = parsePath(a[0]);
    bool visible = a.size() > 1 && a[1] == "visible";
    size_t t = visible ? 2 : 1;
    double timeout = a.size() > t ? number("until", a[t]) : DEFAULT_UNTIL_TIMEOUT_MS;
    double start = rt.clock().now();
    std::string path = a[0];
    // The path is parsed once but resolved again on each call, because the object may be created
    // or replaced while the script waits. The captures are copies, as the task outlives this
    // function; the runtime is held by reference.
    ctx.runWhile([&rt, steps, visible, timeout, start, path] {
        auto obj = resolvePath(rt.stage(), steps);
        if (obj && (!visible || visibleOnStage(*obj))) return false;
        if (rt.clock().now() - start >= timeout) {
            throw ScriptFailure("until failed: " + path + (obj ? " is not visible" : " does not exist") +
                                " after " + numberToString(timeout) + " ms");
        }
        return true;
    });
}

// The bounds are taken in stage coordinates, which is what the pointer calls are given. Bounds
// with x 100 and width 50 give the centre 125.
Point centreOnStage(ScriptContext& ctx, const std::string& path, const char* command) {
    auto obj = ctx.need(path);
    if (!obj->stage()) throw ScriptFailure(std::string(command) + ": " + path + " is not on the stage");
    Rectangle b = obj->getBounds(&ctx.stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void runTap(ScriptContext& ctx, const Words& a) {
    // The point is taken once, so the release lands where the press did even if the press moved
    // the object. Both happen between the same two ticks.
    Point p = centreOnStage(ctx, a[0], "tap");
    Stage& s = ctx.stage();
    input([&] { s.pointerDown(p.x, p.y); });
    input([&] { s.pointerUp(p.x, p.y); });
}

void runDrag(ScriptContext& ctx, const Words& a) {
    Point from = centreOnStage(ctx, a[0], "drag");
    Point to{number("drag", a[1]), number("drag", a[2])};
    Stage& s = ctx.stage();
    input([&] { s.pointerDown(from.x, from.y); });
    // One move a tick, so per-frame code that follows the pointer sees it travel.
    int i = 0;
    // The press and the first move come before the next tick, then one move follows per tick. From
    // x 100 to 200 the moves go to 110, 120 and so on up to 200; the eleventh call releases there
    // and needs no further tick.
    ctx.runWhile([&s, from, to, i]() mutable {
        if (i < DRAG_STEPS) {
            ++i;
            double f = double(i) / DRAG_STEPS;
            Point p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
            input([&] { s.pointerMove(p.x, p.y); });
            return true;
        }
        input([&] { s.pointerUp(to.x, to.y); });
        return false;
    });
}

void runKey(ScriptContext& ctx, const Words& a) {
    unsigned code = 0;
    // The result can be ignored because the command's check has already refused unknown keys when
    // the script was loaded.
    keyCode(a[0], code);
    Stage& s = ctx.stage();
    bool proceed = true;
    input([&] { proceed = s.keyDown(code); });
    input([&] { s.keyUp(code); });
    // Back that nobody prevented does what the system does: quit.
    if (code == Keyboard::BACK && proceed) {
        if (const ScriptCommand* quit = findScriptCommand("quit")) (*quit)(ctx, {}, "");
        else ctx.runtime().requestExit(0);
    }
}

// The request log of the fake services that the run talks to (tests/fake_services/), named by
// GLIM_SERVICES_LOG: one line per request the services received.
std::vector<std::string> servedRequests() {
    const char* path = std::getenv("GLIM_SERVICES_LOG");
    if (!path || !*path)
        throw Error("expect served: no request log (GLIM_SERVICES_LOG is not set; tests/e2e/run.sh sets it "
                    "for a script with \"#= services FIXTURE\")");
    // The whole log is read anew on each call, so repeated calls see lines the services have
    // added.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(std::string("expect served: the request log ") + path + " cannot be read");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

void runExpect(ScriptContext& ctx, const Words& a) {
    Runtime& rt = ctx.runtime();
    // It always throws, and the code below relies on that: after a failed(...) on a null object or
    // a failed cast, the next lines use the pointer without another test.
    auto failed = [](const std::string& m) { throw ScriptFailure("expect failed: " + m); };
    if ((a.size() == 2 || (a.size() == 3 && a[1] == "not")) && (a[0] == "trace" || a[0] == "served")) {
        bool served = a[0] == "served", negated = a.size() == 3;
        const std::string& text = a.back();
        std::string what = served ? "served request" : "trace line";
        auto find = [&](const std::vector<std::string>& lines) -> const std::string* {
            for (const auto& l : lines)
                if (l.find(text) != std::string::npos) return &l;
            return nullptr;
        };
        // Declared out here because hit points into it; each new reading replaces the lines and
        // sets hit again.
        std::vector<std::string> log;
        const std::string* hit = nullptr;
        if (served) {
            // The services log a request when it reaches them, on their own thread, before its
            // answer goes out: one sent since the last tick is there once the answers in flight
            // are, and one the game does not wait for (held) may be logged a moment later.
            hit = find(log = servedRequests());
            // A negated check looks at the log once and does not wait, since waiting can only help
            // a line to appear.
            if (!hit && !negated) {
                rt.awaitDeliveries();
                hit = find(log = servedRequests());
            }
            // Real time, not the runtime's clock, which stands still while this loop blocks the
            // tick.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!hit && !negated && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                hit = find(log = servedRequests());
            }
        } else {
            hit = find(rt.traceLines());
        }
        if (hit && negated) failed("a " + what + " contains " + quoted(text) + ": " + quoted(*hit));
        if (!hit && !negated) failed("no " + what + " contains " + quoted(text));
        return;
    }
    if (a.size() == 4 && a[0] == "store") {
        Value actual = SharedObject::getLocal(a[1])->data().get(a[2]);
        Value expected;
        try {
            // The word undefined leaves expected undefined, which is how a script asks for an
            // absent key. Otherwise 100 is read as a number and true as a boolean.
            if (a[3] != "undefined") expected = Value::fromJson(a[3]);
        } catch (const std::exception&) {
            expected = Value(a[3]);  // a bare word is a string
        }
        // Numbers get the same tolerance as properties; other kinds are compared by their JSON
        // text, so objects and arrays can be checked too.
        bool ok = actual.isNumber() && expected.isNumber()
                      ? std::fabs(actual.toNumber() - expected.toNumber()) <= 0.01 + 1e-9
                      : actual.isUndefined() ? expected.isUndefined() : actual.toJson() == expected.toJson();
        if (!ok)
            failed("store " + a[1] + " " + a[2] + " is " + (actual.isUndefined() ? "undefined" : actual.toJson()) +
                   ", expected " + expected.toJson());
        return;
    }
    const std::string& path = a[0];
    const std::string& what = a[1];
    std::string why;
    auto obj = resolvePath(rt.stage(), path, &why);
    // Handled ahead of the test below, as this is the one check that passes when the object is
    // missing.
    if (what == "absent") {
        if (obj) failed(path + " exists");
        return;
    }
    if (!obj) failed(path + " does not exist (" + why + ")");
    if (what == "exists") return;
    if (what == "visible" || what == "hidden") {
        bool vis = visibleOnStage(*obj);
        if (what == "visible" && !vis) {
            std::string hiddenBy;
            // Names the nearest hidden object on the way up, by its class when it has no name, to
            // show which ancestor to look at.
            for (const DisplayObject* p = obj.get(); p; p = p->parent())
                if (!p->visible()) {
                    hiddenBy = p == obj.get() ? "itself" : (p->name().empty() ? p->className() : p->name());
                    break;
                }
            failed(path + " is not visible (hidden: " + hiddenBy + ")");
        }
        if (what == "hidden" && vis) failed(path + " is visible");
        return;
    }
    if (what == "frame") {
        auto* clip = dynamic_cast<MovieClip*>(obj.get());
        if (!clip) failed(path + " is a " + obj->className() + ", not a clip");
        uint64_t want;
        // Digits are compared with the frame number, any other word with the current label.
        bool ok = parseWhole(a[2], want) ? uint64_t(clip->currentFrame()) == want : clip->currentLabel() == a[2];
        if (!ok) {
            std::string label = clip->currentLabel();
            failed(path + " is at frame " + std::to_string(clip->currentFrame()) +
                   (label.empty() ? "" : " (label " + quoted(label) + ")") + ", expected " + a[2]);
        }
        return;
    }
    if (what == "text") {
        auto* field = dynamic_cast<TextField*>(obj.get());
        if (!field) failed(path + " is a " + obj->className() + ", not a text field");
        if (field->text() != a[2]) failed(path + " text is " + quoted(field->text()) + ", expected " + quoted(a[2]));
        return;
    }
    Value actual;
    // The name is read directly; any other word goes through getProperty.
    if (what == "name") actual = obj->name();
    else if (!obj->getProperty(what, actual)) actual = Value();  // unknown names read as undefined
    if (!looseMatch(actual, a[2])) failed(path + "." + what + " is " + describe(actual) + ", expected " + a[2]);
}

void runDump(ScriptContext& ctx, const Words& a) {
    Runtime& rt = ctx.runtime();
    std::string why;
    auto obj = resolvePath(rt.stage(), a[0], &why);
    // An absent object is written to the trace and does not fail the script, so a dump can be left
    // in place while screens change.
    if (!obj) {
        rt.trace("@dump " + a[0] + ": absent (" + why + ")");
        return;
    }
    // A std::function rather than a plain lambda, because it calls itself for the children. It
    // captures itself by reference, which holds since it is used only within this call.
    std::function<void(const DisplayObject&, const std::string&, int)> dump = [&](const DisplayObject& o,
                                                                                   const std::string& label,
                                                                                   int depth) {
        std::string line = "@dump " + std::string(size_t(depth) * 2, ' ') + label + ": " + o.className();
        if (auto* clip = dynamic_cast<const MovieClip*>(&o)) {
            line += " frame " + std::to_string(clip->currentFrame()) + "/" + std::to_string(clip->totalFrames());
            std::string l = clip->currentLabel();
            if (!l.empty()) line += " label=" + l;
            if (!clip->isPlaying()) line += " stopped";
        }
        if (auto* field = dynamic_cast<const TextField*>(&o)) line += " text=" + quoted(field->text());
        if (!o.visible()) line += " hidden";
        rt.trace(line);
        if (auto* box = dynamic_cast<const DisplayObjectContainer*>(&o)) {
            const auto& kids = box->children();
            for (size_t i = 0; i < kids.size(); ++i) {
                const auto& k = kids[i];
                // A child without a name is shown by its position among all the children, in the
                // form that a path accepts.
                dump(*k, k->name().empty() ? indexLabel(i) : k->name(), depth + 1);
            }
        }
    };
    dump(*obj, a[0], 0);
}

}  // namespace

// Most commands come as a pair: a handler and a check that runs while the script is loaded. The
// handlers index their words without testing the count, because the check has done so; when a
// command gains an argument, both have to change.
void registerDriverScriptCommands() {
    registerScriptCommand(
        "wait", [](ScriptContext& ctx, const Words& a, const std::string&) { runWait(ctx, a); },
        [](const Words& a) {
            expectWords("wait", a, 1, 1, "wait MS");
            if (number("wait", a[0]) < 0) throw Error("wait: the time must not be negative");
        });
    registerScriptCommand(
        "frames",
        [](ScriptContext& ctx, const Words& a, const std::string&) {
            uint64_t k = 0;
            parseWhole(a[0], k);
            ctx.runTicks(k);
        },
        [](const Words& a) {
            expectWords("frames", a, 1, 1, "frames N");
            uint64_t k;
            if (!parseWhole(a[0], k)) throw Error("frames: expected a whole number, got " + quoted(a[0]));
        });
    registerScriptCommand(
        "until", [](ScriptContext& ctx, const Words& a, const std::string&) { runUntil(ctx, a); }, checkUntil);
    registerScriptCommand(
        "tap", [](ScriptContext& ctx, const Words& a, const std::string&) { runTap(ctx, a); },
        [](const Words& a) {
            expectWords("tap", a, 1, 1, "tap PATH");
            parsePath(a[0]);
        });
    for (const char* name : {"down", "move", "up"}) {
        // Copied into both functions below, which live on in the table after the loop has ended.
        std::string n = name;
        registerScriptCommand(
            n,
            [n](ScriptContext& ctx, const Words& a, const std::string&) {
                double x = number(n, a[0]), y = number(n, a[1]);
                Stage& s = ctx.stage();
                if (n == "down") input([&] { s.pointerDown(x, y); });
                else if (n == "move") input([&] { s.pointerMove(x, y); });
                else input([&] { s.pointerUp(x, y); });
            },
            [n](const Words& a) {
                expectWords(n, a, 2, 2, n + " X Y");
                number(n, a[0]);
                number(n, a[1]);
            });
    }
    registerScriptCommand(
        "drag", [](ScriptContext& ctx, const Words& a, const std::string&) { runDrag(ctx, a); },
        [](const Words& a) {
            expectWords("drag", a, 3, 3, "drag PATH X Y");
            parsePath(a[0]);
            number("drag", a[1]);
            number("drag", a[2]);
        });
    registerScriptCommand(
        "key", [](ScriptContext& ctx, const Words& a, const std::string&) { runKey(ctx, a); },
        [](const Words& a) {
            expectWords("key", a, 1, 1, "key back|menu|search|CODE");
            unsigned code;
            if (!keyCode(a[0], code)) throw Error("key: unknown key " + quoted(a[0]));
        });
    registerScriptCommand(
        "expect", [](ScriptContext& ctx, const Words& a, const std::string&) { runExpect(ctx, a); }, checkExpect);
    registerScriptCommand(
        "dump", [](ScriptContext& ctx, const Words& a, const std::string&) { runDump(ctx, a); },
        [](const Words& a) {
            expectWords("dump", a, 1, 1, "dump PATH");
            parsePath(a[0]);
        });
}
}  // namespace rt
