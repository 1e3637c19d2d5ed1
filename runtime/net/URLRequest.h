#pragma once
// Requests as values: the address, method, body and headers of one HTTP request,
// and form variables (application/x-www-form-urlencoded).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {

namespace URLRequestMethod {
inline const std::string GET = "GET";
inline const std::string POST = "POST";
}  // namespace URLRequestMethod

struct URLRequestHeader {
    std::string name, value;
};

// Names with their values in the order set; a name given twice in decoded text
// holds an array of its values.
class URLVariables {
  public:
    URLVariables() = default;
    explicit URLVariables(std::string_view source) { decode(source); }

    // Adds the pairs of "a=1&b=x%20y" ("+" is a space). rt::Error for a part without "=".
    void decode(std::string_view source);
    // The encoded pairs; characters outside [A-Za-z0-9-_.~] are %XX-escaped.
    std::string toString() const;

    void set(const std::string& name, Value value);  // strings, numbers, bools, or an array of them
    Value get(const std::string& name) const;        // undefined when absent
    bool has(const std::string& name) const;
    void remove(const std::string& name);
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    Value toObject() const;  // a plain object of the same members

    static std::string escape(std::string_view s);
    static std::string unescape(std::string_view s);  // also turns "+" into a space

  private:
    std::vector<std::pair<std::string, Value>> entries_;
};

class URLRequest {
  public:
    URLRequest(std::string url = {}) : url(std::move(url)) {}

    std::string url;
    std::string method = URLRequestMethod::GET;
    // Nothing, text, form variables, or raw bytes.
    std::variant<std::monostate, std::string, URLVariables, std::vector<uint8_t>> data;
    std::string contentType = "application/x-www-form-urlencoded";
    std::vector<URLRequestHeader> requestHeaders;

    // The address on the wire: for GET, variables or text data join the query.
    std::string effectiveUrl() const;
    // The POST body (empty for GET).
    std::string body() const;
    bool isPost() const;
};

// "http", "https", ...: the scheme of an address in lower case, "" when it has none.
std::string urlScheme(std::string_view url);

namespace detail {
// Text for a trace line: control characters as %XX, so that one request stays one line.
std::string traceable(std::string_view s);
// No device id ever reaches the trace: a non-empty value of the pairs "udid" and "device_id" is
// replaced by "***", which says only that one was sent, in an address's query (maskedUrl) or a
// form body (maskedPairs).
std::string maskedUrl(std::string_view url);
std::string maskedPairs(std::string_view pairs);
}  // namespace detail

}  // namespace rt
