// glimmerfoal_services: the consent and publisher services played from a fixture (README.md), on
// 127.0.0.1. Prints the port on the first line of standard output once it listens, then serves
// until SIGTERM or SIGINT, until its parent ends, or at the end of its lifetime.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "tests/fake_services/FakeServices.h"

namespace {

// Goes to standard output for --help, and to standard error after a bad argument.
const char* kUsage =
    "usage: glimmerfoal_services FIXTURE [--log FILE] [--settings-out FILE [--settings-from FILE]] "
    "[--lifetime SECONDS]\n"
    "  --log FILE            write one line per request there (STATUS METHOD TARGET[ BODY])\n"
    "  --settings-out FILE   write a settings file whose consentUrl and publisherUrl point here\n"
    "  --settings-from FILE  the settings it starts from (default: config/settings.json)\n"
    "  --lifetime SECONDS    end by itself after this long (default 600; 0: only with its parent)\n";

}  // namespace

// Runs in three steps: read the arguments, block the stop signals, then serve until one of the
// loop's conditions ends it. Bad arguments and a failed start both return 2; a normal end returns
// 0.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string fixturePath, log, settingsOut, settingsFrom = std::string(GLIM_SOURCE_DIR) + "/config/settings.json";
    long lifetime = 600;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Moves i onto the option's value, so the loop's own ++i then steps past it: for
            // "--log x.txt" at 0, i becomes 1 here and 2 for the next argument.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
                return args[++i];
            };
            if (a == "--log") {
                log = value();
            } else if (a == "--settings-out") {
                settingsOut = value();
            } else if (a == "--settings-from") {
                settingsFrom = value();
            } else if (a == "--lifetime") {
                const std::string& v = value();
                size_t used = 0;
                lifetime = std::stol(v, &used);
                // stol stops at the first character that isn't part of a number, so "60s" yields
                // 60 with used at 2 of 3 and is refused. Text without a number makes stol throw,
                // which lands in the same catch.
                if (used != v.size() || lifetime < 0) throw std::runtime_error("--lifetime: expected seconds");
            } else if (a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a.rfind("-", 0) == 0 || !fixturePath.empty()) {
                // Takes both an unknown option and a second fixture path.
                throw std::runtime_error("unexpected argument \"" + a + "\"");
            } else {
                fixturePath = a;
            }
        }
        if (fixturePath.empty()) throw std::runtime_error("no fixture");
    } catch (const std::exception& e) {
        std::cerr << "glimmerfoal_services: " << e.what() << "\n" << kUsage;
        return 2;
    }

    // Signals are taken by sigtimedwait below, in this thread only: block them before any other starts.
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, sig);
    // New threads inherit the mask, so the server's threads can't take a stop signal and end the
    // process before stop() runs.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // Remembered before the death signal is set up, so the loop also notices a parent that ends
    // between these two calls.
    pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its server with it

    try {
        fakes::Services services(fakes::Fixture::load(fixturePath), log);
        services.start();
        if (!settingsOut.empty()) services.writeSettings(settingsFrom, settingsOut);
        // Printed after the settings file is written, so whoever reads the port can use that file
        // at once. endl flushes, which a reader on a pipe needs.
        std::cout << services.port() << std::endl;
        // On standard error, which keeps the port alone on standard output.
        std::cerr << "glimmerfoal_services: " << fixturePath << " on " << services.baseUrl()
                  << (log.empty() ? "" : ", requests logged to " + log) << std::endl;
        // 0 stands for no time limit and switches off the check in the loop.
        std::time_t end = lifetime > 0 ? std::time(nullptr) + lifetime : 0;
        // 200 ms in nanoseconds: the longest wait before the parent and the lifetime are looked at
        // again.
        timespec slice{0, 200 * 1000 * 1000};
        for (;;) {
            // Returns the signal's number as soon as one is pending, and -1 when the slice runs
            // out, which lets the other checks run.
            if (sigtimedwait(&stops, nullptr, &slice) > 0) break;
            if (::getppid() != parent) break;
            if (end && std::time(nullptr) >= end) {
                std::cerr << "glimmerfoal_services: lifetime of " << lifetime << " s over, ending" << std::endl;
                break;
            }
        }
        services.stop();
    } catch (const std::exception& e) {
        std::cerr << "glimmerfoal_services: " << e.what() << std::endl;
        return 2;
    }
    return 0;
}
