// glimmerfoal_soak: the whole game, headless, from a fresh data folder, played by a seeded random
// child (Monkey.h) for a given amount of game time. Exit 0 when nothing went wrong; otherwise
// the reason and the seed that repeats it. See README.md beside this file.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <random>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "runtime/app/App.h"
#include "runtime/app/Host.h"
#include "runtime/app/ScriptDriver.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "runtime/core/Runtime.h"
#include "runtime/platform/ScriptCommands.h"
#include "runtime/render/ScriptCommands.h"
#include "runtime/timeline/ClassRegistry.h"
#include "shell/Register.h"
#include "tests/fake_services/FakeServices.h"
#include "tests/soak/Monkey.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace fs = std::filesystem;

namespace {

// Goes to standard output with exit 0 for --help, and to standard error with exit 2 after a bad
// option. main compares the options by hand, so a new one has to be added both here and there.
const char* kUsage =
    "glimmerfoal_soak [--seed N] [--minutes M] [--work DIR] [--keep] [--discard] [--verbose] [--device FILE] [--settings FILE]\n"
    "                 [--services FIXTURE] [--root SYMBOL] [--library FILE]...\n"
    "  --seed N       the seed of the random player (default: a new one, printed)\n"
    "  --minutes M    game time to play, in minutes (default 5)\n"
    "  --work DIR     keep the data folder and the traces here (a fresh folder; default: a temporary one)\n"
    "  --keep         keep the work folder (with every run's trace) after a run that passed\n"
    "  --discard      remove the work folder also after a failure (the soak's own tests)\n"
    "  --verbose      list the screens seen\n"
    "  --services FIXTURE  play against the fake consent and publisher services (tests/fake_services/),\n"
    "                 FIXTURE a file of tests/services/ or a path; the settings point at them\n"
    "  --device, --settings, --root, --library   as for glimmerfoal\n";

// Written by the crash handlers: prepared before the run, since they may only write.
std::string gCrashLine;

// Uses only write() on text built beforehand, because allocation and streams may not be used
// inside a signal handler. An empty line means main has not yet set it, and nothing is printed.
void sayCrash() {
    if (!gCrashLine.empty()) {
        ssize_t n = ::write(2, gCrashLine.data(), gCrashLine.size());
        (void)n;
    }
}

// Puts the default action back before raising the signal again, so the process still ends by that
// signal and its parent sees the real cause. Without the reset the handler would be entered again.
extern "C" void onFatalSignal(int sig) {
    sayCrash();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void installCrashReport() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers keep their own handlers for faults; they call this before they end the process.
    __sanitizer_set_death_callback(sayCrash);
    // An abort, such as the one from std::terminate, gets this handler besides the callback.
    std::signal(SIGABRT, onFatalSignal);
#else
    // Called once gCrashLine is complete, since the handlers read it without any locking or check
    // beyond emptiness.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onFatalSignal);
#endif
}

// Returns the last n lines of a file, indented for the report. It reads the file from the start
// and keeps a sliding window, so a long trace never holds more than n + 1 lines in memory. A file
// that cannot be opened gives an empty string, as when a run failed before its trace was written.
std::string tail(const fs::path& file, size_t n) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        lines.push_back(l);
        if (lines.size() > n) lines.erase(lines.begin());
    }
    std::string out;
    for (const auto& x : lines) out += "  " + x + "\n";
    return out;
}

// The device file of one run: the given one (or none) with, two times in three, another language.
bool deviceLanguage(const fs::path& dir, const std::string& given, uint64_t seed, std::string& out) {
    static const char* kLanguages[] = {"en", "en-GB", "ru", "fr", "es", "es-MX", "pt", "pt-BR", "nl",
                                       "zh-CN", "zh-TW", "de", "it", "ja", "pl", "sv", "tr", "ko", "ar",
                                       "ms", "th", "da", "fi", "hu", "nb", "hi", "cs", "uk", "xx"};
    // A generator of its own, seeded from the run's seed: the language repeats with the seed and
    // takes no numbers from the player's random sequence.
    std::mt19937_64 rng(seed * 7919 + 17);
    // One draw decides both questions: the remainder by 3 says whether to change the language, the
    // quotient says to which. With 29 languages pick is 0 to 86; 40 has remainder 1 and quotient
    // 13, so "ja", while 41 has remainder 2 and leaves the given file as it is.
    uint64_t pick = rng() % (3 * (sizeof kLanguages / sizeof kLanguages[0]));
    out = given;
    if (pick % 3 == 2) return true;
    nlohmann::json d = nlohmann::json::object();
    if (!given.empty()) {
        std::ifstream in(given);
        // With exceptions turned off, a missing or malformed file comes back as a discarded value.
        // Arrays and plain values are refused as well, because the language is set by key below.
        d = nlohmann::json::parse(in, nullptr, false);
        if (d.is_discarded() || !d.is_object()) return false;
    }
    // Replaces only this key; whatever else the given device file holds is carried over.
    d["language"] = kLanguages[pick / 3];
    out = (dir / "device.json").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the game reads it. Each run overwrites the previous run's copy.
    std::ofstream(out) << d.dump(2);
    return true;
}

// What one run needs. main fills most of it once and changes only trace, seed and device between
// runs; dataDir stays the same, so saved data passes from one run to the next. rootSymbol is used
// when root is empty.
struct Session {
    std::string dataDir, trace, device, settings, root, rootSymbol;
    std::vector<std::string> libraries;
    uint64_t seed = 1;
    std::function<void(rt::Runtime&)> registerGame;
};

// One run of the game as rt::runApp makes it (classes, library, root clip, script, headless
// frame loop, shutdown), except that a run the player killed ends without the shutdown, as a
// process killed in the background does: what the game had not written is lost. Returns the
// exit status; problems of the set-up come back as text.
int runSession(const Session& o, const soak::Monkey& monkey, std::string& problem) {
    rt::RuntimeOptions ro;
    ro.headless = true;
    ro.seed = o.seed;
    ro.dataDir = o.dataDir;
    ro.devicePath = o.device;
    ro.settingsPath = o.settings;
    ro.traceSink = rt::fileTraceSink(o.trace);
    // Declared before the script and the loop, which refer to it, so that it is destroyed after
    // them. An exception during the set-up below is not caught here; main reports it as a game
    // that could not start.
    auto runtime = std::make_unique<rt::Runtime>(ro);
    rt::Runtime& rt = *runtime;
    o.registerGame(rt);
    rt.library().loadBuiltIn();
    for (const auto& lib : o.libraries) rt.library().loadFile(lib);
    rt.library().validate();
    rt.stage().addChild(rt.library().create(o.root.empty() ? o.rootSymbol : o.root));

    // The script is the single command "soak", so the player registered by main drives the whole
    // run.
    rt::ScriptDriver script(rt, "soak", "soak\n");
    script.report = [&problem](const std::string& m) { problem = m; };
    rt::FrameLoop loop(rt, std::nullopt, &script);
    int status = 0;
    try {
        rt::HeadlessHost().run(loop);
    } catch (const std::exception& e) {
        problem = std::string("the frame loop stopped: ") + e.what();
        status = 3;
    }
    // A status from the script takes precedence over the 3 set for a stopped loop.
    if (script.status() != 0) status = script.status();
    // Leaves before shutdown() but still hands back the status, so a fault in a killed run is not
    // hidden.
    if (monkey.killed()) return status;
    try {
        rt.shutdown();
    } catch (const std::exception& e) {
        problem = std::string("shutting down: ") + e.what();
        return 3;
    }
    // The game's own exit code counts only when neither the loop nor the script reported anything.
    return status ? status : rt.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    uint64_t seed = 0;
    bool seedGiven = false, keep = false, verbose = false, discard = false;
    double minutes = 5;
    std::string work, device, settings, root, fixture;
    std::vector<std::string> libraries;
    std::string passOn;  // the options that shape the run, for the line that repeats it
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Takes the next argument and moves i past it, so the loop does not read a value as an
            // option. As the last argument, an option such as --seed throws, which ends in the
            // usage text and exit 2.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
                return args[++i];
            };
            if (a == "--seed") {
                const std::string& v = value();
                size_t used = 0;
                seed = std::stoull(v, &used);
                // stoull stops at the first character that is no digit: "12x" gives 12 with used 2
                // against a length of 3, and is refused. Text without a leading number makes
                // stoull itself throw.
                if (used != v.size()) throw std::runtime_error("--seed: expected a whole number");
                seedGiven = true;
            } else if (a == "--minutes") {
                minutes = std::stod(value());
                // Written as a negation so that NaN, which stod accepts, is refused too.
                if (!(minutes > 0) || minutes > 100000) throw std::runtime_error("--minutes: expected a positive number");
            } else if (a == "--work") {
                work = value();
            } else if (a == "--keep") {
                keep = true;
            } else if (a == "--discard") {
                discard = true;
            } else if (a == "--verbose") {
                verbose = true;
            } else if (a == "--device") {
                device = value();
                // Options that affect play are also gathered in passOn. --work, --keep, --discard
                // and --verbose are left out, as they change only where things are kept and what
                // is printed.
                passOn += " --device " + device;
            } else if (a == "--settings") {
                settings = value();
                passOn += " --settings " + settings;
            } else if (a == "--services") {
                fixture = value();
                passOn += " --services " + fixture;
            } else if (a == "--root") {
                root = value();
                passOn += " --root " + root;
            } else if (a == "--library") {
                libraries.push_back(value());
                passOn += " --library " + libraries.back();
            } else if (a == "--help") {
                std::cout << kUsage;
                return 0;
            } else {
                throw std::runtime_error("unknown option " + a);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "glimmerfoal_soak: " << e.what() << "\n" << kUsage;
        return 2;
    }
    // A separate flag is needed because 0 is a valid seed. The remainder keeps a drawn seed to six
    // digits at most, short enough to retype.
    if (!seedGiven) seed = std::random_device{}() % 1000000;

    // A fresh folder for the data and the traces.
    std::error_code ec;
    if (work.empty()) {
        std::string tmpl = (fs::temp_directory_path(ec) / "glimmerfoal-soak-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the X's in place, so tmpl then holds the real
        // name.
        if (!::mkdtemp(tmpl.data())) {
            std::cerr << "glimmerfoal_soak: cannot make a temporary folder: " << std::strerror(errno) << "\n";
            return 2;
        }
        work = tmpl;
    } else if (fs::exists(work, ec) && !fs::is_empty(work, ec)) {
        std::cerr << "glimmerfoal_soak: --work " << work << ": not empty (the soak starts from a fresh folder)\n";
        return 2;
    }
    fs::path dir = fs::absolute(work, ec);
    fs::create_directories(dir / "data", ec);

    char minutesText[32];
    std::snprintf(minutesText, sizeof minutesText, "%g", minutes);
    std::string repeat = "scripts/soak --seed " + std::to_string(seed) + " --minutes " + minutesText + passOn;
    std::cerr << "soak: seed " << seed << ", " << minutesText << " minutes of game time, in " << dir.string()
              << std::endl;
    // Has to come before installCrashReport(), and needs the seed, the repeat line and the folder
    // to be settled.
    gCrashLine = "\nsoak: CRASHED with seed " + std::to_string(seed) + "; repeat with: " + repeat +
                 "\nsoak: the traces are in " + dir.string() + "\n";
    installCrashReport();

    // The fake services, in this process, for the whole soak: every run of the game talks to them.
    std::unique_ptr<fakes::Services> services;
    if (!fixture.empty()) {
        // An existing file is taken as given; any other name is looked up in tests/services/.
        std::string path = fs::is_regular_file(fixture, ec) ? fixture : std::string(GLIM_SOURCE_DIR) + "/tests/services/" + fixture;
        try {
            services = std::make_unique<fakes::Services>(fakes::Fixture::load(path), (dir / "served.log").string());
            services->start();
            // The game gets a generated settings file that starts from the given or default one.
            // The repeat line was built earlier and still names the user's own file, not this
            // copy, which may be deleted with the folder.
            std::string from = settings.empty() ? std::string(GLIM_SOURCE_DIR) + "/config/settings.json" : settings;
            settings = (dir / "settings.json").string();
            services->writeSettings(from, settings);
        } catch (const std::exception& e) {
            std::cerr << "glimmerfoal_soak: --services " << fixture << ": " << e.what() << "\n";
            return 2;
        }
        std::cerr << "soak: services of " << path << " on " << services->baseUrl() << std::endl;
    }

    rt::registerRenderScriptCommands();
    rt::registerPlatformScriptCommands();
    // Minutes become ticks at 1800 a minute, rounded to the nearest: 5 gives 9000, 0.25 gives 450.
    soak::Monkey monkey(seed, uint64_t(minutes * soak::MINUTE_TICKS + 0.5));
    monkey.registerCommand();

    Session session;
    session.registerGame = game::registerGameClasses;
    session.rootSymbol = game::rootClipSymbol();
    session.dataDir = (dir / "data").string();
    session.device = device;
    session.settings = settings;
    session.root = root;
    session.libraries = libraries;

    // Each run of the game goes on until the time is spent; a game that quits (Back on the
    // title) is started again over the same data folder.
    std::string failure;
    fs::path trace;
    auto started = std::chrono::steady_clock::now();
    while (monkey.ticksLeft() > 0) {
        // Comes first, because the trace name and the seed below use the session number.
        monkey.beginSession();
        uint64_t before = monkey.ticksDone();
        // The trace of a finished run goes only when another run follows, so the failure report
        // can still quote the latest one.
        if (!trace.empty() && !keep) fs::remove(trace, ec);  // the last run's trace is kept
        trace = dir / ("trace-" + std::to_string(monkey.sessions()) + ".txt");
        session.trace = trace.string();
        // Each run gets a different seed that still follows from the first: with seed 42, session
        // 1 plays with 42 and session 2 with 43.
        session.seed = seed + uint64_t(monkey.sessions()) - 1;
        // Two runs in three start on a device of another language (the device file's own in the third).
        if (!deviceLanguage(dir, device, session.seed, session.device)) {
            failure = "--device " + device + ": cannot be read as JSON";
            break;
        }
        int status = 0;
        std::string problem;
        try {
            status = runSession(session, monkey, problem);
        } catch (const std::exception& e) {
            failure = std::string("the game could not start: ") + e.what();
            break;
        }
        // Asked before the status, so that a fault the player found is reported with its own
        // reason rather than as a bare exit status.
        if (monkey.failed()) {
            failure = monkey.failure();
            break;
        }
        if (status != 0) {
            failure = "the game stopped with exit status " + std::to_string(status) + " (run " +
                      std::to_string(monkey.sessions()) + ")" + (problem.empty() ? "" : ": " + problem);
            break;
        }
        // A run without a tick leaves ticksLeft() unchanged, and this loop would start the game
        // again forever.
        if (monkey.ticksDone() == before) {
            failure = "the game ended before its first frame (run " + std::to_string(monkey.sessions()) + ")";
            break;
        }
    }

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    // Ticks are divided by 30 to give seconds, so 9000 become 300. Linux reports ru_maxrss in
    // kilobytes, hence the division by 1024.
    std::cout << "soak: " << monkey.ticksDone() / 30 << " s of game time in " << monkey.sessions() << " run(s), "
              << monkey.screens().size() << " distinct screens; " << int(wall + 0.5) << " s of wall time, peak "
              << use.ru_maxrss / 1024 << " MB\nsoak: input:";
    for (const auto& [kind, n] : monkey.inputs()) std::cout << " " << kind << " " << n;
    std::cout << "\n";
    if (verbose) {
        std::cout << "soak: screens (how often each was entered):\n";
        for (const auto& [name, n] : monkey.screens()) std::cout << "  " << n << " x " << name << "\n";
    }
    // Listed for the reader; at this point they do not change the exit status, which depends on
    // failure alone.
    if (!monkey.errors().empty()) {
        std::cout << "soak: absorbed errors (" << monkey.errors().size() << " distinct):\n";
        for (const auto& [line, n] : monkey.errors()) std::cout << "  " << n << " x " << line << "\n";
    }
    if (services) {
        services->stop();
        std::cout << "soak: " << services->served().size() << " requests served\n";
    }
    // Sends the summary out before the verdict goes to standard error, which keeps the two in
    // order when both reach the same terminal or log.
    std::cout.flush();

    // Exit 1 means that play failed, as opposed to 2 for bad options or a set-up that could not be
    // made.
    if (!failure.empty()) {
        std::cerr << "soak: FAILED with seed " << seed << ": " << failure << "\nsoak: repeat with: " << repeat
                  << "\nsoak: the trace's last lines:\n" << tail(trace, 40);
        if (discard) fs::remove_all(dir, ec);
        else std::cerr << "soak: data folder and traces kept in " << dir.string() << "\n";
        return 1;
    }
    std::cerr << "soak: passed, seed " << seed << std::endl;
    // Removes the whole folder, including one named with --work. The refusal of a non-empty folder
    // at the start means that no earlier contents are lost here.
    if (!keep) fs::remove_all(dir, ec);
    return 0;
}
