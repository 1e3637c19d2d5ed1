// glimmerfoal_screens: the game's executable with the screens that exist only for tests
// (LocMenuTestScreen, PrivacyTestScreen), so that their scripts run as the game does without the game's
// library carrying them. Same options as glimmerfoal; the screen is chosen with --root.
#include <exception>
#include <iostream>

#include "consent/RegisterPrivacy.h"
#include "runtime/app/App.h"
#include "runtime/core/Runtime.h"
#include "runtime/platform/ScriptCommands.h"
#include "runtime/render/ScriptCommands.h"
#include "runtime/timeline/ClassRegistry.h"
#include "services/localization/Register.h"
#include "tests/e2e/screens/LocMenuTestScreen.h"
#include "tests/e2e/screens/PrivacyTestScreen.h"

int main(int argc, char** argv) {
    rt::AppOptions options;
    try {
        options = rt::parseOptions(argc, argv);
    } catch (const rt::OptionsError& e) {
        std::cerr << "glimmerfoal_screens: " << e.what() << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << rt::usageText();
        return 0;
    }
    rt::registerRenderScriptCommands();
    rt::registerPlatformScriptCommands();

    rt::AppHooks hooks;
    hooks.registerGame = [](rt::Runtime& runtime) {
        game::registerLocalizationClasses(runtime.classes());
        runtime.classes().registerClass<game::LocMenuTestScreen>(game::LocMenuTestScreen::SYMBOL);
        game::registerPrivacyClasses(runtime.classes());
        runtime.classes().registerClass<game::PrivacyTestScreen>(game::PrivacyTestScreen::SYMBOL);
    };
#ifdef GLIM_HAS_WINDOW_HOST
    hooks.windowHost = [](rt::Runtime& runtime) { return rt::makeWindowHost(runtime); };
#endif
    rt::installStopSignals();
    try {
        return rt::runApp(options, hooks);
    } catch (const std::exception& e) {
        std::cerr << "glimmerfoal_screens: unexpected error: " << e.what() << std::endl;
        return 3;
    }
}
