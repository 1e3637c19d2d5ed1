#pragma once
// The executable's run from parsed options to exit status, kept in the runtime so that tests
// drive it in-process. The game and the window host come in as hooks (app/main.cpp).
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "runtime/app/Host.h"
#include "runtime/app/Options.h"

namespace rt {

class Runtime;

struct AppHooks {
    // Registers the game's classes with the runtime (before the libraries are checked).
    std::function<void(Runtime&)> registerGame;
    // Opens the window host; null or returning null: headless.
    std::function<std::unique_ptr<Host>(Runtime&)> windowHost;
    // The game's root symbol, put on the stage when no --root is given ("": none).
    std::string rootSymbol;
    std::ostream* err = nullptr;  // messages (default: standard error)
};

// Exit status: 0 done (or the game's own exit code), 1 a script check failed,
// 2 bad input (options, library, script, files), 3 an unexpected error.
int runApp(const AppOptions& options, const AppHooks& hooks = {});

// A trace sink that writes each line to a file, flushed per line so that a crash keeps the
// lines before it; rt::Error when the file cannot be opened.
std::function<void(std::string_view)> fileTraceSink(const std::string& path);
std::function<void(std::string_view)> stdoutTraceSink();

}  // namespace rt
