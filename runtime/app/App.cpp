/*
 * Takes parsed options through one run: check the named files, pick headless or windowed, build
 * the runtime, register the game, load the clip library, put the root clip on the stage, run the
 * frame loop, then take the screenshot and shut down. The order matters, since each stage uses
 * what the one before it set up. A failure before the loop returns its exit status at once; from
 * the loop on, a failure is recorded in the status and the remaining steps still run, so shutdown
 * is reached.
 */
#include "runtime/app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "runtime/app/ScriptDriver.h"
#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextLayout.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/Library.h"

namespace rt {

namespace {

// A variable that is set but empty counts as no display, hence the test of its first character.
bool displayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

}  // namespace

std::function<void(std::string_view)> fileTraceSink(const std::string& path) {
    // The file is held by a shared_ptr because std::function needs a copyable target; the file
    // closes when the last copy of the sink goes. The deleter tests for null because a shared_ptr
    // calls it even when fopen returned null.
    std::shared_ptr<std::FILE> f(std::fopen(path.c_str(), "wb"), [](std::FILE* p) {
        if (p) std::fclose(p);
    });
    if (!f) throw Error("--trace " + path + ": cannot be written");
    return [f](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), f.get());
        std::fputc('\n', f.get());
        std::fflush(f.get());
    };
}

std::function<void(std::string_view)> stdoutTraceSink() {
    return [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
}

int runApp(const AppOptions& o, const AppHooks& hooks) {
    std::ostream& err = hooks.err ? *hooks.err : std::cerr;
    auto say = [&](const std::string& m) { err << "glimmerfoal: " << m << std::endl; };

    // Files named on the command line must be there before anything starts.
    namespace fs = std::filesystem;
    // An empty path means the option was not given, so it is not missing. The error_code overloads
    // keep a file system error from being thrown out of this check.
    auto missing = [&](const char* option, const std::string& path) {
        std::error_code ec;
        if (path.empty() || fs::is_regular_file(path, ec)) return false;
        say(std::string(option) + " " + path + (fs::exists(path, ec) ? ": not a regular file" : ": no such file"));
        return true;
    };
    if (missing("--device", o.devicePath) || missing("--settings", o.settingsPath) ||
        missing("--script", o.scriptPath))
        return 2;
    for (const auto& lib : o.libraries)
        if (missing("--library", lib)) return 2;

    // Headless chosen here also reaches the runtime's options, so the clock advances by frames.
    // That differs from a window that fails to open further down, when the runtime already exists
    // as a real-time one.
    bool headless = o.headless;
    if (!headless && !displayAvailable()) {
        say("no display; running headless");
        headless = true;
    } else if (!headless && !hooks.windowHost) {
        say("this build has no window host; running headless");
        headless = true;
    }

    RuntimeOptions ro;
    ro.headless = headless;
    ro.seed = o.seed;
    ro.dataDir = o.dataDir;
    ro.devicePath = o.devicePath;
    ro.settingsPath = o.settingsPath;
    try {
        ro.traceSink = o.tracePath.empty() ? stdoutTraceSink() : fileTraceSink(o.tracePath);
    } catch (const std::exception& e) {
        say(e.what());
        return 2;
    }

    // Declared outside the try block so that it outlives it, and before the script and the host,
    // which are therefore destroyed first; the script driver keeps a reference to the runtime.
    std::unique_ptr<Runtime> runtime;
    try {
        runtime = std::make_unique<Runtime>(ro);
    } catch (const std::exception& e) {
        say(e.what());
        return 2;
    }
    Runtime& rt = *runtime;

    try {
        if (hooks.registerGame) hooks.registerGame(rt);
    } catch (const std::exception& e) {
        say(std::string("registering the game's classes failed: ") + e.what());
        return 3;
    }

    // The library: built-in files, then the extra ones, checked with what they name (an extra
    // file may name symbols of another). The built-in symbols are read as they are first made
    // and, a slice a tick, by the frame loop, which checks the whole once all are read.
    try {
        rt.library().loadBuiltIn(Library::Reading::Lazy);
        for (const auto& lib : o.libraries) rt.library().loadFile(lib);
        if (!o.libraries.empty()) rt.library().validateRead();
    } catch (const std::exception& e) {
        say(e.what());
        return 2;
    }

    // The root clip: --root, else the game's own.
    std::string rootSymbol = o.root.empty() ? hooks.rootSymbol : o.root;
    if (rootSymbol.empty()) {
        say("no root clip: the game names no root symbol; use --root SYMBOL");
        return 2;
    }
    // Only the game's own root must have a registered class. A symbol given with --root may be a
    // plain library clip, so an unknown one is reported by the create call below.
    if (o.root.empty() && !rt.classes().factory(rootSymbol)) {
        say("no root clip: the game's root symbol \"" + rootSymbol +
            "\" is not registered; use --root SYMBOL");
        return 2;
    }
    try {
        rt.stage().addChild(rt.library().create(rootSymbol));
    } catch (const std::exception& e) {
        say((o.root.empty() ? std::string("the root clip: ") : "--root " + o.root + ": ") + e.what());
        return 2;
    }

    std::unique_ptr<ScriptDriver> script;
    if (!o.scriptPath.empty()) {
        try {
            script = ScriptDriver::fromFile(rt, o.scriptPath);
        } catch (const std::exception& e) {
            // Printed without the program prefix, as the message already starts with the script's
            // name.
            err << e.what() << std::endl;
            rt.trace(std::string("@") + e.what());
            return 2;
        }
        script->report = [&err](const std::string& m) { err << m << std::endl; };
    }

    std::unique_ptr<Host> host;
    if (!headless) {
        try {
            host = hooks.windowHost(rt);
        } catch (const std::exception& e) {
            say(std::string("the window could not open: ") + e.what());
        }
        if (!host) say("no window; running without one");
    }
    // Reached with a real-time runtime when the window could not open; this host then sleeps
    // between ticks instead of running back to back.
    if (!host) host = std::make_unique<HeadlessHost>();

    int status = 0;
    FrameLoop loop(rt, o.frames, script.get());
    try {
        host->run(loop);
    } catch (const std::exception& e) {
        say(std::string("the frame loop stopped: ") + e.what());
        status = 3;
    }
    // A script's failure replaces the loop's status, while the later steps set theirs only if it
    // is still 0. A failed expect (1) followed by a failed screenshot (2) therefore exits with 1.
    if (script && script->status() != 0) status = script->status();

    if (!o.screenshotPath.empty()) {
        // The renderer provides the picture through its "screenshot" script command.
        const ScriptCommand* shot = findScriptCommand("screenshot");
        std::string problem;
        if (!shot) {
            problem = "not available yet";
        } else {
            try {
                // The command needs a script context, so a driver with an empty script lends its
                // own. This must come before the shutdown, while the stage still stands.
                ScriptDriver none(rt, "--screenshot", "");
                (*shot)(none.context(), {o.screenshotPath}, o.screenshotPath);
            } catch (const std::exception& e) {
                problem = e.what();
            }
        }
        if (!problem.empty()) {
            say("--screenshot " + o.screenshotPath + ": " + problem);
            if (status == 0) status = 2;
        }
    }

    try {
        rt.shutdown();
    } catch (const std::exception& e) {
        say(std::string("shutting down: ") + e.what());
        if (status == 0) status = 3;
    }
    if (status == 0) status = rt.exitCode();
    if (auto* text = rt.stateIfMade<text::Engine>()) text->keepFontsUntilExit();
    return status;
}

}  // namespace rt
