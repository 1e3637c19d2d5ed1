// glimmerfoal: the game's executable. Options and the run itself live in runtime/app (App.h).
#include <exception>
#include <iostream>

#include "app/GameClasses.h"
#include "runtime/app/App.h"
#include "runtime/core/Runtime.h"
#include "runtime/platform/ScriptCommands.h"
#include "runtime/render/ScriptCommands.h"
#include "shell/Register.h"

int main(int argc, char** argv) {
    rt::AppOptions options;
    try {
        options = rt::parseOptions(argc, argv);
    } catch (const rt::OptionsError& e) {
        std::cerr << "glimmerfoal: " << e.what() << "\n(glimmerfoal --help lists the options)" << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << rt::usageText();
        return 0;
    }

    // Script commands of the other runtime folders, before the script is read.
    rt::registerRenderScriptCommands();
    rt::registerPlatformScriptCommands();

    rt::AppHooks hooks;
    hooks.registerGame = game::registerGameClasses;
    hooks.rootSymbol = game::rootClipSymbol();
#ifdef GLIM_HAS_WINDOW_HOST
    hooks.windowHost = [](rt::Runtime& runtime) { return rt::makeWindowHost(runtime); };
#endif

    rt::installStopSignals();
    try {
        return rt::runApp(options, hooks);
    } catch (const std::exception& e) {
        std::cerr << "glimmerfoal: unexpected error: " << e.what() << std::endl;
        return 3;
    }
}
