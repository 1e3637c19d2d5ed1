#pragma once
// What the consent tests share: a fresh runtime with the consent clips, a root clip on the
// stage, the engine made directly (for the parser and the command language) or through the
// front against a consent service of the test's own on loopback.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "consent/CtrlEU.h"
#include "consent/PrivacyPolicy.h"
#include "consent/elements/OrbEf.h"
#include "consent/elements/OrbPopup.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/support/TestSupport.h"

namespace consenttest {

using namespace std::chrono_literals;

// The consent service: the description answer (held back while the gate is shut) and the
// callback's answer, with every request's path and query kept.
class ConsentServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    Answer description, callback;
    int port = 0;

    ConsentServer() {
        http.Get("/consent.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::string query;
            size_t q = req.target.find('?');
            if (q != std::string::npos) query = req.target.substr(q + 1);
            std::unique_lock lock(mutex_);
            queries_.push_back(query);
            bool asksDescription = query.find("application_id=") != std::string::npos;
            if (asksDescription) gate_.wait_for(lock, 10s, [this] { return open_; });
            const Answer& a = asksDescription ? description : callback;
            res.status = a.status;
            res.set_content(a.body, "text/plain");
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ConsentServer() {
        release();
        http.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    void hold() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        gate_.notify_all();
    }
    // The queries of consent.php as received, in order.
    std::vector<std::string> queries() {
        std::lock_guard lock(mutex_);
        return queries_;
    }
    std::vector<std::string> callbacks() {
        auto all = queries();
        std::erase_if(all,
                      [](const std::string& q) { return q.find("application_id=") != std::string::npos; });
        return all;
    }

  private:
    httplib::Server http;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = true;
    std::vector<std::string> queries_;
};

// A runtime with the consent clips and a root clip on the stage. dataDir keeps the stores from
// one runtime to the next ("" : a folder of its own); consentUrl goes into a settings file.
struct Consent {
    std::vector<std::string> lines;
    std::filesystem::path data;
    std::unique_ptr<rt::Runtime> runtime;
    rt::Ref<rt::MovieClip> root;

    explicit Consent(const std::string& consentUrl = "http://127.0.0.1:9/",
                     std::filesystem::path dataDir = {},
                     const std::function<void(rt::platform::DeviceProfile&)>& tweak = {})
        : data(dataDir.empty() ? testsupport::freshDir("consent") : std::move(dataDir)) {
        rt::RuntimeOptions o = testsupport::quiet(&lines);
        o.dataDir = data.string();
        o.settingsPath = (data / "settings.json").string();
        testsupport::spit(o.settingsPath, "{\"consentUrl\": \"" + consentUrl + "\"}");
        runtime = std::make_unique<rt::Runtime>(o);
        rt::platform::DeviceProfile d = rt::platform::device();
        if (tweak) tweak(d);
        rt::platform::setDevice(d);
        runtime->library().loadFile(runtime->assetPath("library/consent.json"));
        root = rt::make<rt::MovieClip>();
        root->setName("root");
        runtime->stage().addChild(root);
    }
    ~Consent() {
        root.reset();
        runtime->shutdown();
    }

    game::PrivacyPolicy& front() { return game::PrivacyPolicy::INS(); }
    // The front started as the boot controller starts it.
    game::CtrlEU& start() {
        front().popupSize = 1.19;
        front().init(root.get(), 1280, 768);
        return *front().engine();
    }
    // An engine of its own on the root, without the front's request.
    rt::Ref<game::CtrlEU> engine() {
        auto e = rt::make<game::CtrlEU>();
        root->addChild(e);
        return e;
    }

    void ticks(int n) { testsupport::ticks(*runtime, n); }
    // Ticks, a millisecond of wall time apart, until done() holds (at most about 10 s).
    bool tickUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            runtime->tick();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    void tickFor(std::chrono::milliseconds wall) {
        auto end = std::chrono::steady_clock::now() + wall;
        while (std::chrono::steady_clock::now() < end) {
            runtime->tick();
            std::this_thread::sleep_for(1ms);
        }
    }
    size_t count(const std::string& part) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    bool traced(const std::string& part) const { return count(part) > 0; }

    rt::Value stored(const std::string& key) { return rt::SharedObject::getLocal("orbEU")->data().get(key); }
};

}  // namespace consenttest
