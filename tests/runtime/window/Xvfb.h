#pragma once
// A private X server for a test process: Xvfb on a display number it picks itself (so tests run
// side by side), one screen of the size asked for, no window manager, stopped when the process
// ends. DISPLAY points at it and SDL's video stays up on it for the whole process: the GL driver
// SDL loads keeps allocations until exit, which the leak checker would report once the driver is
// unloaded. So a process has one server, of one screen size.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace testx {

class Xvfb {
public:
    // The process's server, started on first use with a screen of width x height. False with the
    // reason when none could be had; othersize is then true when the process already has a
    // server of another screen size.
    static bool ready(int width, int height, std::string& why, bool* otherSize = nullptr) {
        Xvfb& x = instance();
        if (!x.tried_) x.start(width, height);
        bool other = x.why_.empty() && (x.width_ != width || x.height_ != height);
        if (otherSize) *otherSize = other;
        why = other ? "this process's X server has a screen of another size" : x.why_;
        return why.empty();
    }

    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    static Xvfb& instance() {
        static Xvfb x;
        return x;
    }

    void start(int width, int height) {
        tried_ = true;
        width_ = width, height_ = height;
        std::string exe;
        if (const char* path = std::getenv("PATH")) {
            std::string p = path;
            for (size_t b = 0; b <= p.size();) {
                size_t e = p.find(':', b);
                if (e == std::string::npos) e = p.size();
                std::string candidate = p.substr(b, e - b) + "/Xvfb";
                if (access(candidate.c_str(), X_OK) == 0) {
                    exe = candidate;
                    break;
                }
                b = e + 1;
            }
        }
        if (exe.empty()) {
            why_ = "Xvfb is not installed (scripts/setup installs it); the window is not tested";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why_ = "no pipe for Xvfb";
            return;
        }
        // Everything the child needs is made before the fork: it may not allocate.
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, 1), dup2(quiet, 2);
            execl(exe.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                  "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            why_ = "Xvfb could not be started";
            return;
        }
        // Xvfb writes its display number once it takes connections.
        std::string number;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[32];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            why_ = "Xvfb did not start";
            return;
        }
        pid_ = pid;
        number.resize(number.find('\n'));
        setenv("DISPLAY", (":" + number).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // No session bus: D-Bus would try to start one and keep what it read until exit.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            why_ = std::string("SDL video does not start on Xvfb: ") + SDL_GetError();
    }

    bool tried_ = false;
    int width_ = 0, height_ = 0;
    pid_t pid_ = -1;
    std::string why_;
};

}  // namespace testx
