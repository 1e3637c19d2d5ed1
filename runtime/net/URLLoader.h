#pragma once
// URLLoader: one HTTP request at a time, answered between ticks with
// HTTP_STATUS, then COMPLETE (a 2xx answer) or IO_ERROR (anything else).
// Only http and https addresses are fetched; others end in IO_ERROR at once, as does
// every request while the device's network is off (after its @http trace line).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/URLRequest.h"

namespace rt {

namespace URLLoaderDataFormat {
inline const std::string TEXT = "text";
inline const std::string BINARY = "binary";
inline const std::string VARIABLES = "variables";
}  // namespace URLLoaderDataFormat

struct HttpAnswer;

class URLLoader : public EventDispatcher {
  public:
    URLLoader() = default;
    explicit URLLoader(const URLRequest& request) { load(request); }
    ~URLLoader() override;
    std::string className() const override { return "URLLoader"; }

    std::string dataFormat = URLLoaderDataFormat::TEXT;

    // Starts the request; a request still running on this loader is dropped.
    // ArgumentError for a header that could split the request (CR, LF, NUL).
    void load(const URLRequest& request);
    // Drops the running request: no event of it follows. Does nothing when idle.
    void close();
    bool loading() const { return loading_; }

    // The answer: text as a string, variables as an object of their names, bytes
    // as a string of the raw bytes. Undefined before an answer.
    const Value& data() const { return data_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    const URLVariables& variables() const { return variables_; }
    uint64_t bytesLoaded = 0, bytesTotal = 0;

  private:
    void answer(uint64_t generation, const std::string& url, HttpAnswer a);
    void fail(const std::string& text);

    uint64_t generation_ = 0;
    bool loading_ = false;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    Value data_;
    std::vector<uint8_t> bytes_;
    URLVariables variables_;
};

namespace detail {
// Starts one request for the current runtime (trace, limits, refusal of other
// schemes, and of every request while the device's network is off). fn runs between
// ticks unless cancelled; a refused request is answered unsent, with an error.
// Used by URLLoader and Loader.
std::shared_ptr<std::atomic<bool>> startRequest(const URLRequest& request,
                                                std::function<void(HttpAnswer)> fn);
void checkHeaders(const URLRequest& request);
}  // namespace detail

}  // namespace rt
