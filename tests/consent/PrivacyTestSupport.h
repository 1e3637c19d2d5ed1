#pragma once
// What the privacy page's tests share: a consent service of their own on loopback that serves
// the privacy page and the EU-zone check (each a list of answers, the last one repeating) and
// keeps every request, a runtime with the privacy classes, and pages of a given length.
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "consent/PrivacyPolicy.h"
#include "consent/PrivacyView.h"
#include "consent/RegisterPrivacy.h"
#include "runtime/core/Runtime.h"
#include "runtime/timeline/ClassRegistry.h"
#include "tests/consent/ConsentTestSupport.h"

namespace privacytest {

using namespace std::chrono_literals;

class PrivacyServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    std::vector<Answer> page{{404, "Not Found"}}, cookie{{404, "Not Found"}};
    int port = 0;

    PrivacyServer() {
        auto route = [this](std::vector<Answer>& answers, size_t& served) {
            return [this, &answers, &served](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                targets_.push_back(req.target);
                const Answer& a = answers[std::min(served++, answers.size() - 1)];
                res.status = a.status;
                res.set_content(a.body, "text/html");
            };
        };
        http_.Get("/privacy.mobile.html", route(page, pageServed_));
        http_.Get("/cookie.privacy.php", route(cookie, cookieServed_));
        http_.Get("/learn", route(page, learnServed_));
        port = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~PrivacyServer() {
        http_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    // Every request's path and query, in order.
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    size_t count(const std::string& part) {
        auto all = targets();
        return size_t(std::count_if(all.begin(), all.end(),
                                    [&](const std::string& t) { return t.find(part) != std::string::npos; }));
    }

  private:
    httplib::Server http_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
    size_t pageServed_ = 0, cookieServed_ = 0, learnServed_ = 0;
};

// The consent runtime with the privacy classes bound, so that the front's viewer and bar are
// made from the library, and the front made at once (as the boot controller makes it at start).
struct Privacy : consenttest::Consent {
    explicit Privacy(const std::string& consentUrl = "http://127.0.0.1:9/",
                     std::filesystem::path dataDir = {},
                     const std::function<void(rt::platform::DeviceProfile&)>& tweak = {})
        : Consent(consentUrl, std::move(dataDir), tweak) {
        game::registerPrivacyClasses(runtime->classes());
        front();
    }
    game::PrivacyView& view() { return *front().view(); }
    // Page requests sent (their trace lines), whatever became of them.
    size_t pageRequests() const {
        return size_t(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("@http GET ", 0) == 0 && l.find("/privacy.mobile.html?") != std::string::npos;
        }));
    }
};

// A privacy page of exactly `chars` characters: a head, a body of paragraphs with line breaks,
// a link, and filler words.
inline std::string page(size_t chars) {
    std::string head = "<html><head><title>Privacy</title></head><body><p><b>Privacy</b><br /><br />";
    std::string tail =
        " Read it at <a href=\"https://www.vorelune.example/privacy\">our site</a>.</p></body></html>";
    std::string words = "We keep the game's progress on the device and nothing else leaves it. ";
    std::string body;
    while (head.size() + body.size() + tail.size() < chars) body += words;
    body.resize(chars - head.size() - tail.size());
    return head + body + tail;
}

}  // namespace privacytest
