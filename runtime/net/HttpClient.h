#pragma once
// The HTTP worker of a runtime: one thread running every transfer of that runtime
// with libcurl, answers handed back to the game thread through Runtime::post().
// It lives in Runtime::state<HttpClient>() and its destructor joins the thread,
// so no transfer outlives its runtime.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

class Runtime;

// Limits of every request. Defaults, then config/settings.json ("httpTimeoutMs",
// "httpMaxBytes": positive numbers, rounded up, at most an hour and 1 GiB) when
// present; code may change them afterwards.
struct NetSettings {
    NetSettings();
    long timeoutMs = 15000;          // total time of one request
    uint64_t maxBytes = 8ull << 20;  // largest answer body
    int maxRedirects = 5;
};

struct HttpAnswer {
    int status = 0;  // 0 when no HTTP answer came
    std::string body;
    std::string error;  // empty on a transfer that completed (whatever its status)
    bool sent = true;   // false when the request was refused before going out
};

struct HttpJob {
    std::string url, method, body;
    std::vector<std::string> headers;  // "Name: value"
    long timeoutMs = 15000;
    uint64_t maxBytes = 8ull << 20;
    int maxRedirects = 5;
    // Set by the owner to drop the transfer; nothing is answered then.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // Runs on the game thread, between ticks.
    std::function<void(HttpAnswer)> answer;
};

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void submit(HttpJob job);
    // Wakes the worker so that a cancelled transfer ends now rather than at its next poll.
    void wake();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
