#pragma once
// The executable's command line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string dataDir;       // default: defaultDataDir()
    std::string devicePath;    // "" = the runtime's default device
    std::string settingsPath;  // "" = the runtime's default settings
    std::string scriptPath;
    std::string tracePath;     // "" = standard output
    std::optional<uint64_t> frames;
    uint64_t seed = 1;
    std::string root;          // "" = the game's root symbol
    std::vector<std::string> libraries;
    std::string screenshotPath;
};

// A bad command line; the executable prints it and exits with status 2.
struct OptionsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// args: the arguments after the program name. Throws OptionsError.
AppOptions parseOptions(const std::vector<std::string>& args);
AppOptions parseOptions(int argc, const char* const* argv);

std::string usageText();

// $XDG_DATA_HOME/glimmerfoal, else ~/.local/share/glimmerfoal ("" when no home is known).
std::string defaultDataDir();

}  // namespace rt
