#pragma once
// Error types of the runtime. name() is the type's fixed name ("TypeError", "RangeError", ...),
// which the trace writes and game code tests.
#include <stdexcept>
#include <string>

namespace rt {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string name = "Error")
        : std::runtime_error(message), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

struct TypeError : Error {
    explicit TypeError(const std::string& m) : Error(m, "TypeError") {}
};
struct ArgumentError : Error {
    explicit ArgumentError(const std::string& m) : Error(m, "ArgumentError") {}
};
struct RangeError : Error {
    explicit RangeError(const std::string& m) : Error(m, "RangeError") {}
};
struct IOError : Error {
    explicit IOError(const std::string& m) : Error(m, "IOError") {}
};
struct SecurityError : Error {
    explicit SecurityError(const std::string& m) : Error(m, "SecurityError") {}
};
struct SyntaxError : Error {
    explicit SyntaxError(const std::string& m) : Error(m, "SyntaxError") {}
};

}  // namespace rt
