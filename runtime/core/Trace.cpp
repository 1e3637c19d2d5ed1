/*
 * Sends trace lines to the current runtime, or to stderr while none exists, and turns exceptions
 * into "@error" lines. absorb() reports through traceException() or traceError(), and both end in
 * trace().
 */
#include "runtime/core/Trace.h"

#include <iostream>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"

namespace rt {

void trace(std::string_view line) {
    if (Runtime::exists())
        Runtime::current().trace(line);
    else
        std::cerr << line << '\n';
}

void traceError(std::string_view message) {
    std::string line = "@error ";
    line += message;
    trace(line);
}

void traceException(const std::exception& e) {
    // Only an Error carries a name to put before the message; other exceptions give what() alone.
    if (auto* err = dynamic_cast<const Error*>(&e))
        traceError(err->name() + ": " + err->what());
    else
        traceError(e.what());
}

bool absorb(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        traceException(e);
    } catch (...) {
        // A thrown value outside std::exception has no message to read.
        traceError("unknown exception");
    }
    return false;
}

}  // namespace rt

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its caches until exit by design; only its allocations are excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
