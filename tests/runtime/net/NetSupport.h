#pragma once
// A loopback HTTP server of the test's own (cpp-httplib on a free port), a fresh
// runtime per test, and a recorder of what a loader tells its listeners.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/net/HttpClient.h"
#include "tests/support/TestSupport.h"
#include "runtime/events/Event.h"
#include "runtime/events/EventDispatcher.h"

namespace nettest {

using namespace std::chrono_literals;

// Far longer than any loopback answer takes; only a hang reaches it.
inline constexpr auto kPatience = 10s;

using testsupport::freshDir;

// Waits on the wall clock (not the runtime's) until done() holds.
inline bool waitFor(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// What the server saw of the last request.
struct Seen {
    std::string method, path, body, contentType, query;
    std::map<std::string, std::string> headers;
};

class TestServer {
  public:
    httplib::Server http;
    int port = 0;
    std::atomic<int> arrived{0};          // requests that reached a handler
    std::atomic<bool> streaming{false};   // /stream has sent its first bytes
    std::atomic<bool> clientGone{false};  // /stream could no longer write: the client hung up
    std::string png;                      // served as /picture.png

    TestServer() {
        http.set_keep_alive_timeout(1);
        http.set_tcp_nodelay(true);
        http.set_logger([this](const httplib::Request&, const httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastEncoding_ = res.get_header_value("Content-Encoding");
            ++logged_;
            logged_changed_.notify_all();
        });
        http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++arrived;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        auto text = [](std::string body, std::string type = "text/plain") {
            return [body, type](const httplib::Request&, httplib::Response& res) {
                res.set_content(body, type);
            };
        };
        http.Get("/text", text("hello, world"));
        http.Get("/vars", text("name=Glimmer%20foal&age=3&tag=a&tag=b", "application/x-www-form-urlencoded"));
        http.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            std::string all;
            for (int i = 0; i < 256; ++i) all += char(i);
            res.set_content(all, "application/octet-stream");
        });
        http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        // Keeps what it was sent (a body is read only once the handler is chosen).
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                last_ = Seen{req.method, req.path, req.body, req.get_header_value("Content-Type"), {}, {}};
                for (const auto& [k, v] : req.headers) last_.headers[k] = v;
                size_t q = req.target.find('?');
                if (q != std::string::npos) last_.query = req.target.substr(q + 1);
            }
            res.set_content("ok", "text/plain");
        };
        http.Get("/echo", echo);
        http.Post("/echo", echo);
        http.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://127.0.0.1:" + std::to_string(port) + "/text");
        });
        http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        http.Get("/redirect-to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // n bytes, with a length (?n=) or chunked without one (?n=&chunked=1); text compresses.
        http.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
            size_t n = std::stoul(req.get_param_value("n"));
            std::string body(n, 'z');
            if (req.has_param("chunked")) {
                res.set_chunked_content_provider("application/octet-stream",
                                                 [body](size_t, httplib::DataSink& sink) {
                                                     sink.write(body.data(), body.size());
                                                     sink.done();
                                                     return true;
                                                 });
            } else {
                res.set_content(body, req.has_param("text") ? "text/plain" : "application/octet-stream");
            }
        });
        http.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        http.Get("/broken.png", text("GIF89a, or so it says", "image/png"));
        // Answers only once the test opens the gate.
        http.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++held_;
            gate_.wait_for(lock, kPatience, [this] { return open_; });
            res.set_content("late", "text/plain");
        });
        // A body that never ends: a byte at a time until the client hangs up or the gate opens
        // (not text, which the server would pack and hold back).
        http.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 if (!sink.write("x", 1)) {
                                                     clientGone = true;
                                                     return false;
                                                 }
                                                 streaming = true;
                                                 std::unique_lock lock(mutex_);
                                                 if (gate_.wait_for(lock, 5ms, [this] { return open_; })) {
                                                     sink.done();
                                                 }
                                                 return true;
                                             });
        });
    }
    ~TestServer() { stop(); }

    void start() {
        port = http.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread_ = std::thread([this] { http.listen_after_bind(); });
        ASSERT_TRUE(waitFor([this] { return http.is_running(); }));
    }
    void stop() {
        openGate();
        if (thread_.joinable()) {
            http.stop();
            thread_.join();
        }
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    void openGate() {
        std::lock_guard lock(mutex_);
        open_ = true;
        gate_.notify_all();
    }
    void closeGate() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    int held() {
        std::lock_guard lock(mutex_);
        return held_;
    }
    Seen last() {
        std::lock_guard lock(mutex_);
        return last_;
    }
    // The encoding of the answer logged last. The server logs an answer after sending it, which
    // can be after the client has given up on it: wait until `answers` answers have been logged.
    std::string lastEncoding(int answers) {
        std::unique_lock lock(mutex_);
        logged_changed_.wait_for(lock, kPatience, [&] { return logged_ >= answers; });
        return lastEncoding_;
    }

  private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = false;
    int held_ = 0;
    Seen last_;
    std::string lastEncoding_;
    int logged_ = 0;
    std::condition_variable logged_changed_;
};

// A loopback port where nobody listens: bound (so no one else takes it) but not listening,
// so a connection is refused at once.
class ClosedPort {
  public:
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot reserve a port");
        port = ntohs(a.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    int port = 0;

  private:
    int fd_ = -1;
};

// A loopback server that answers every connection with the same raw bytes, then hangs up:
// answers no HTTP server would send.
class RawServer {
  public:
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port = 0;

  private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // Reads the request head, then answers.
            std::string got;
            char buf[1024];
            while (got.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 2000) <= 0) break;
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                got.append(buf, size_t(n));
            }
            if (!reply_.empty()) (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::string reply_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Every event a loader sends, as "httpStatus N", "complete", "init" or "ioError", each
// checked to arrive on the game thread inside Runtime::tick.
struct Heard {
    std::vector<std::string> seen;
    std::string errorText;
    int errorId = 0;
    bool offThread = false;
    bool finished() const {
        return std::any_of(seen.begin(), seen.end(),
                           [](auto& s) { return s == "complete" || s == "ioError"; });
    }
};

class NetTest : public ::testing::Test {
  protected:
    TestServer server;
    std::filesystem::path data;
    std::unique_ptr<rt::Runtime> rt;
    std::thread::id gameThread = std::this_thread::get_id();
    bool inTick = false;

    void SetUp() override {
        data = freshDir("net");
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.traceSink = [](std::string_view) {};
        rt = std::make_unique<rt::Runtime>(o);
        server.start();
    }
    void TearDown() override {
        server.openGate();
        rt.reset();
        server.stop();
    }

    void tick() {
        inTick = true;
        rt->tick();
        inTick = false;
    }
    // Ticks until done() holds, on the wall clock: fails only on a hang.
    bool tickUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            tick();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // The routes that answer only when the test says so are held on purpose, so that no tick
    // waits for them (for tests that drop such requests rather than wait for their answers).
    void holdTheSlowRoutes() {
        rt->state<rt::HttpClient>().hold("/hold");
        rt->state<rt::HttpClient>().hold("/stream");
    }

    void listen(rt::EventDispatcher& d, Heard& h) {
        auto where = [this, &h] {
            if (std::this_thread::get_id() != gameThread || !inTick) h.offThread = true;
        };
        d.on(rt::HTTPStatusEvent::HTTP_STATUS, "heard", [&h, where](rt::Event& e) {
            where();
            h.seen.push_back("httpStatus " + std::to_string(dynamic_cast<rt::HTTPStatusEvent&>(e).status));
        });
        d.on(rt::Event::COMPLETE, "heard", [&h, where](rt::Event&) {
            where();
            h.seen.push_back("complete");
        });
        d.on("init", "heard", [&h, where](rt::Event&) {
            where();
            h.seen.push_back("init");
        });
        d.on(rt::IOErrorEvent::IO_ERROR, "heard", [&h, where](rt::Event& e) {
            where();
            auto& io = dynamic_cast<rt::IOErrorEvent&>(e);
            h.seen.push_back("ioError");
            h.errorText = io.text;
            h.errorId = io.errorID;
        });
    }

    bool traced(const std::string& text) const {
        const auto& lines = rt->traceLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

}  // namespace nettest
