#pragma once
// A fake publisher service of the test's own (cpp-httplib on a loopback port) that answers each
// route (the query key r) as the test sets it and logs every request, and a fixture with a fresh
// runtime whose settings point the SDK at it, with the consent outcome the test chooses.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "consent/AdvertConsent.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/net/HttpClient.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "sdk/OrbTally.h"
#include "sdk/OrbTallyState.h"
#include "tests/support/TestSupport.h"

namespace sdktest {

using namespace std::chrono_literals;
inline constexpr auto kPatience = 10s;
inline const std::string kKey = "5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f";

struct Request {
    std::string method, route, query, body;
};

struct Reply {
    int status = 200;
    std::string body = "{}";
    bool drop = false;  // the connection closes without an answer
};

class FakePublisher {
  public:
    httplib::Server http;
    int port = 0;

    FakePublisher() {
        http.set_keep_alive_timeout(1);
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::string route = req.get_param_value("r");
            size_t q = req.target.find('?');
            Reply reply;
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(
                    {req.method, route, q == std::string::npos ? "" : req.target.substr(q + 1), req.body});
                auto it = replies_.find(route);
                if (it != replies_.end())
                    reply = it->second;
                else
                    reply.status = 404;
            }
            if (reply.drop) {
                res.set_content_provider(size_t(1), "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        };
        http.Get("/index.php", handle);
        http.Post("/index.php", handle);
        // Pictures by name: the bytes the test set, else 404.
        http.Get("/images/uploads/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            Reply reply{404, "no such picture"};
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({req.method, "picture:" + name, "", ""});
                auto it = pictures_.find(name);
                if (it != pictures_.end()) reply = it->second;
            }
            res.status = reply.status;
            res.set_content(reply.body, "image/png");
        });
    }
    ~FakePublisher() { stop(); }

    void start() {
        port = http.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread_ = std::thread([this] { http.listen_after_bind(); });
        auto end = std::chrono::steady_clock::now() + kPatience;
        while (!http.is_running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    }
    void stop() {
        if (thread_.joinable()) {
            http.stop();
            thread_.join();
        }
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    void answer(const std::string& route, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[route] = std::move(reply);
    }
    // A picture under images/uploads/, its bytes as they are.
    void picture(const std::string& name, Reply reply) {
        std::lock_guard lock(mutex_);
        pictures_[name] = std::move(reply);
    }
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<Request> requests(const std::string& route) {
        auto all = requests();
        std::erase_if(all, [&](const Request& r) { return r.route != route; });
        return all;
    }

  private:
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Request> seen_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, Reply> pictures_;
};

// The consent outcomes the SDK reads. Outside the EU zone the consent rights hold for a child
// too (create, select, storage): only the child rule keeps its ids and games on the device.
enum class Player { Child, ChildOutsideEu, AdultOutsideEu };

// The consent front keeps the consent variables once it has started: started as the boot
// controller starts it, offline, so the built-in description runs (a child's values), after which
// a test sets the player it wants.
inline void startConsentFront(rt::Runtime& r, rt::DisplayObjectContainer* root) {
    auto& pp = game::PrivacyPolicy::INS();
    if (pp.started()) return;
    r.library().loadFile(r.assetPath("library/consent.json"));
    pp.init(root, 1280, 768);
    // Offline, the description request fails on the next tick and the built-in one runs then.
    for (int i = 0; i < 20 && (i < 3 || pp.getGlobalValue("int_coppa").isNull()); ++i) r.tick();
}

// The rights come from the advert consent's base flags and publisher strings, settled as the
// boot controller settles them at the end of the popups: again after a test changes either.
inline void settleConsent() {
    game::AdvertConsent::init();
    auto& ac = game::AdvertConsent::instance();
    ac.settleBaseFlags();
    ac.loadTFCSettings();
}

inline void setPlayer(Player p) {
    auto& pp = game::PrivacyPolicy::INS();
    int coppa = p == Player::AdultOutsideEu ? 0 : 1;
    pp.setGlobalValue("int_coppa", coppa);
    pp.setGlobalValue("int_coppa_eu", coppa);
    pp.setGlobalValue("int_coppa_wr", coppa);
    pp.setGlobalValue("str_country", p == Player::Child ? "EU" : "US");
    pp.setGlobalValue("str_content_rating", "PG");
    settleConsent();
}

class SdkTest : public ::testing::Test {
  protected:
    FakePublisher server;
    std::filesystem::path data;
    std::unique_ptr<rt::Runtime> runtime;
    std::vector<std::string> lines;
    rt::Ref<rt::Sprite> root;

    void SetUp() override {
        server.start();
        data = testsupport::freshDir("sdk");
        restart(R"({"platform": "AND"})");
    }
    void TearDown() override {
        runtime.reset();  // its connections close first: the server then stops at once
        server.stop();
    }

    // A new run of the game over the same data folder, on this device.
    void restart(const std::string& deviceJson) {
        root.reset();
        runtime.reset();
        lines.clear();
        testsupport::spit(data / "settings.json",
                          R"({"publisherUrl": ")" + server.base() + R"(", "gameKey": ")" + kKey + R"("})");
        rt::RuntimeOptions o = testsupport::quiet(&lines);
        o.dataDir = data.string();
        o.settingsPath = (data / "settings.json").string();
        runtime = std::make_unique<rt::Runtime>(o);
        rt::platform::setDevice(rt::platform::parseDevice(deviceJson, "test-device"));
        root = rt::make<rt::Sprite>();
        runtime->stage().addChild(root);
        startConsentFront(*runtime, root.get());
        runtime->library().loadFile(runtime->assetPath("library/sdk-moreapps.json"));
    }

    // The SDK as the game starts it: init in frame 1, the start once consent is settled.
    void startSdk(Player p, const std::string& key = kKey) {
        setPlayer(p);
        game::OrbTally::init(root.get(), key);
        game::OrbTally::initByEvent();
    }

    // Ticks, waiting on the wall clock between ticks, until every request on its way has its
    // answer (or, given `until`, until that holds), so that a test reads the state after the
    // answers. Loopback answers come within a few ticks; game time moves 1000/30 ms a tick.
    void settle(const std::function<bool()>& until = {}) {
        auto end = std::chrono::steady_clock::now() + kPatience;
        auto done = [&] { return until ? until() : game::orbState().loaders.empty(); };
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(5ms);
            runtime->tick();
        }
    }
    // Runs game time (headless: 1000/30 ms a tick), letting answers arrive in between.
    void waitMs(double ms) {
        double until = rt::getTimer() + ms;
        while (rt::getTimer() < until) runtime->tick();
    }

    // The runtime keeps the answers of requests whose address holds part back, unwaited for.
    void hold(const std::string& part) { runtime->state<rt::HttpClient>().hold(part); }
    void release(const std::string& part) { runtime->state<rt::HttpClient>().release(part); }

    bool traced(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    size_t tracedCount(const std::string& text) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // The query keys of a request, in order.
    static std::vector<std::string> keys(const Request& r) {
        std::vector<std::string> out;
        size_t start = 0;
        while (start <= r.query.size()) {
            size_t amp = r.query.find('&', start);
            std::string part =
                r.query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            out.push_back(part.substr(0, part.find('=')));
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
        return out;
    }
    static std::string value(const Request& r, const std::string& key) {
        httplib::Params params;
        httplib::detail::parse_query_text(r.query, params);
        auto it = params.find(key);
        return it == params.end() ? "(absent)" : it->second;
    }
};

}  // namespace sdktest
