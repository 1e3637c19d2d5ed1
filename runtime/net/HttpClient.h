#pragma once
// The HTTP worker of a runtime: one thread running every transfer of that runtime
// with libcurl, answers handed back to the game thread through Runtime::post().
// It lives in Runtime::state<HttpClient>() and its destructor joins the thread,
// so no transfer outlives its runtime. A headless tick waits for the answers of the
// requests in flight (Runtime::addDeliveryWait), except those a script holds back.
#include <atomic>
#include <chrono>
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

// Opens libcurl on a thread of its own, once per process, so that a window's first request does
// not spend its frame mapping and linking it and the twenty-odd libraries it brings (about 10 ms).
// A request made meanwhile waits for the opening to end.
void openCurlAhead();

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

    // What a script does to requests whose address contains urlPart (http hold, drop, release),
    // those in flight and those made later: hold keeps their answers back, unwaited for, until
    // released; drop closes their connections as their answers start, so they end with no answer
    // ("the connection closed without an answer"); release ends both for that part and posts
    // the answers kept back.
    void hold(const std::string& urlPart);
    void drop(const std::string& urlPart);
    void release(const std::string& urlPart);

    // Returns once every request in flight that is not held has its answer posted, or at the
    // deadline; requests still unanswered then are not waited for again.
    void awaitAnswers(std::chrono::steady_clock::time_point deadline);

    static constexpr const char* DROPPED = "the connection closed without an answer";

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;  // shared: the runtime's delivery wait watches it weakly
};

}  // namespace rt
