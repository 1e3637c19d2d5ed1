#pragma once
// The trace: every debug line of the game and the runtime's own "@" lines.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Writes one line to the current runtime's trace (or to stderr when no runtime exists).
void trace(std::string_view line);

// Joins its arguments with single spaces into one trace line.
template <class... A>
void traceAll(const A&... parts);

// "@error MESSAGE" for an absorbed exception.
void traceError(std::string_view message);
void traceException(const std::exception& e);

// Runs fn; an exception it throws is traced and absorbed. Returns false when fn threw.
bool absorb(const std::function<void()>& fn);

}  // namespace rt

#include <sstream>
template <class... A>
void rt::traceAll(const A&... parts) {
    std::ostringstream os;
    bool first = true;
    ((os << (first ? "" : " ") << parts, first = false), ...);
    trace(os.str());
}
