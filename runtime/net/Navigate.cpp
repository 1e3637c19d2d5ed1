#include "runtime/net/Navigate.h"

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"

namespace rt {

namespace {

// Starts the opener with an argument vector (no shell, so the address is never
// interpreted) and does not wait for it: the child forks the opener and exits at
// once, so the opener is never left a zombie of ours.
void spawnOpener(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        traceError("navigateToURL: cannot start the opener");
        return;
    }
    if (child == 0) {
        pid_t opener = ::fork();
        if (opener == 0) {
            ::execvp(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void navigateToURL(const URLRequest& request, const std::string& window) {
    (void)window;
    std::string url = request.effectiveUrl();
    trace("@open " + detail::traceable(detail::maskedUrl(url)));
    std::string scheme = urlScheme(url);
    if (scheme != "http" && scheme != "https") {
        traceError("navigateToURL: refused \"" + detail::traceable(detail::maskedUrl(url)) +
                   "\": only http and https addresses are opened");
        return;
    }
    // Control characters have no place in an address handed to another program.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) {
            traceError("navigateToURL: refused an address with control characters");
            return;
        }
    if (Runtime::current().headless()) return;
    spawnOpener(url);
}

}  // namespace rt
