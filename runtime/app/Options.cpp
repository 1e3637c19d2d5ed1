/*
 * Turns the command line into AppOptions in one pass from left to right, and works out the default
 * data folder from the environment. Each option is accepted as "--name value" or "--name=value";
 * the first bad one throws OptionsError, so a caller gets either a complete set of options or
 * none. Whether named files exist is not looked at here.
 */
#include "runtime/app/Options.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace rt {

namespace {

// The whole text must be digits that fit 64 bits: "12x" leaves ptr short of the end, "-1" does not
// parse as unsigned, and a number that is too large sets ec.
uint64_t parseCount(const std::string& option, const std::string& text) {
    uint64_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw OptionsError(option + ": expected a whole number, got \"" + text + "\"");
    return n;
}

}  // namespace

AppOptions parseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    // Set before the loop so that a later --data replaces it.
    o.dataDir = defaultDataDir();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only words starting with "--" are split, at the first "=", so "--data=a=b" gives the
        // option "--data" and the value "a=b". The name is cut down in place because the
        // comparisons below and the error messages use it.
        if (arg.rfind("--", 0) == 0) {
            auto eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        // Takes the inline value if there is one, else the next word, and moves i past it so that
        // the loop does not read it as an option. Call it at most once per option.
        auto value = [&]() -> std::string {
            if (inlineValue) {
                if (inlineValue->empty()) throw OptionsError(arg + ": needs a value");
                return *inlineValue;
            }
            if (i + 1 >= args.size()) throw OptionsError(arg + ": needs a value");
            return args[++i];
        };
        // Rejects forms such as "--headless=1", whose value would otherwise be dropped without a
        // word.
        auto flag = [&] {
            if (inlineValue) throw OptionsError(arg + ": takes no value");
        };
        if (arg == "--headless") {
            flag();
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            flag();
            o.help = true;
        } else if (arg == "--data") {
            o.dataDir = value();
        } else if (arg == "--device") {
            o.devicePath = value();
        } else if (arg == "--settings") {
            o.settingsPath = value();
        } else if (arg == "--script") {
            o.scriptPath = value();
        } else if (arg == "--trace") {
            o.tracePath = value();
        } else if (arg == "--frames") {
            o.frames = parseCount(arg, value());
        } else if (arg == "--seed") {
            o.seed = parseCount(arg, value());
        } else if (arg == "--root") {
            o.root = value();
        } else if (arg == "--library") {
            // Repeated use adds up here, in the order given; for the other options with a value,
            // the last one wins.
            o.libraries.push_back(value());
        } else if (arg == "--screenshot") {
            o.screenshotPath = value();
        } else if (arg.rfind("-", 0) == 0) {
            throw OptionsError("unknown option \"" + arg + "\"");
        } else {
            throw OptionsError("unexpected argument \"" + arg + "\"");
        }
    }
    return o;
}

AppOptions parseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

// Shows the folder that would be used for the current user, so the text differs with the
// environment.
std::string usageText() {
    return "usage: glimmerfoal [options]\n"
           "  --headless          no window, no audio; the clock advances 1000/30 ms per tick\n"
           "  --data DIR          data folder (default: " +
           (defaultDataDir().empty() ? std::string("a temporary folder") : defaultDataDir()) +
           ")\n"
           "  --device FILE       simulated device profile (default: config/device.json)\n"
           "  --settings FILE     service URLs, game key, advert units (default: config/settings.json)\n"
           "  --script FILE       drive the game from a script; exit status 1 when an expect fails\n"
           "  --trace FILE        write the trace there (default: standard output)\n"
           "  --frames N          stop after N ticks\n"
           "  --seed N            seed of the random generator (default: 1)\n"
           "  --root SYMBOL       put this library symbol on the stage instead of the game's root clip\n"
           "  --library FILE      load this clip library too (repeatable)\n"
           "  --screenshot FILE   write a PNG of the stage at the end\n"
           "  --help              show this text\n"
           "Exit status: 0 done, 1 a script check failed, 2 bad options, input or script.\n";
}

// An empty result means that neither the environment nor the user database gives an absolute path;
// the usage text shows this as a temporary folder.
std::string defaultDataDir() {
    // XDG says a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/glimmerfoal";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.local/share/glimmerfoal";
}

}  // namespace rt
