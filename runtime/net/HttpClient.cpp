#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <nlohmann/json.hpp>

#include "runtime/core/Json.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"

namespace rt {

namespace {

// curl's message says how long a failed connection took ("... after 3 ms: ..."): wall time,
// left out so the same failure reads the same on every run.
std::string withoutTiming(const std::string& message) {
    static const std::regex timing(" after [0-9]+ ms");
    return std::regex_replace(message, timing, "");
}

constexpr uint64_t kMaxSettingsBytes = 1u << 20;  // as the settings reader's limit

// A positive number of the settings file, rounded up to a whole unit and capped; anything
// else keeps the default, with a traced error (a missing field is no error).
template <class T>
void readLimit(const nlohmann::json& j, const char* key, double cap, T& out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_number() || !(it->get<double>() > 0)) {
        traceError("settings " + path + ": " + key + ": not a positive number, default kept");
        return;
    }
    out = T(std::min(std::ceil(it->get<double>()), cap));
}

}  // namespace

NetSettings::NetSettings() {
    if (!Runtime::exists()) return;
    Runtime& rt = Runtime::current();
    std::string path =
        rt.options().settingsPath.empty() ? rt.configPath("settings.json") : rt.options().settingsPath;
    // The settings reader reports a missing, special, huge, too deep or broken file.
    std::optional<std::string> text;
    try {
        text = fileio::readAll(path, kMaxSettingsBytes);
    } catch (const std::exception&) {
        return;
    }
    if (!text || !jsonDepthAtMost(*text)) return;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return;
    // A limit of 0 would mean none at all to libcurl, so the least is 1.
    readLimit(j, "httpTimeoutMs", 3600000.0, timeoutMs, path);
    readLimit(j, "httpMaxBytes", double(1ull << 30), maxBytes, path);
}

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request from its submission until its answer is posted, shared by the game thread
// (holds, drops, the headless wait) and the worker; its flags are guarded by Impl::mutex.
struct Flight {
    std::string url;
    std::shared_ptr<std::atomic<bool>> cancelled;
    bool held = false;     // the script keeps its answer back
    bool dropped = false;  // the script closes its connection: as its answer starts, or
    bool dropNow = false;  // at once (dropped while in flight: the server has it already)
    bool awaited = true;   // a headless tick waits for it; false once it outlasted a wait
    // The answer, once there, until it is posted: at the next headless tick, in the order the
    // requests were made (not the order the wire brought them), or at the release of a hold.
    std::function<void()> answer;

    bool pending() const { return !cancelled->load() && !held && awaited && !answer; }
};

bool anyPart(const std::vector<std::string>& parts, const std::string& url) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const std::string& p) { return url.find(p) != std::string::npos; });
}

struct Transfer {
    HttpJob job;
    std::shared_ptr<Flight> flight;
    bool drop = false;     // the worker's copies of flight->dropped
    bool dropNow = false;  // and of flight->dropNow
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->job.maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}

// A dropped request ends as its answer starts: the server has seen it, the game gets nothing.
size_t onHeader(char*, size_t size, size_t count, void* user) {
    return static_cast<Transfer*>(user)->drop ? 0 : size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->job.cancelled->load() ? 1 : 0;
}

}  // namespace

struct HttpClient::Impl {
    Runtime* runtime = nullptr;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable answered;  // a flight was answered or forgotten
    // Guarded by mutex:
    std::deque<std::pair<HttpJob, std::shared_ptr<Flight>>> incoming;
    std::vector<std::shared_ptr<Flight>> flights;  // submitted, answer not yet posted
    std::vector<std::string> holds, drops;
    bool stop = false;
    // The worker's own:
    std::thread thread;
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    // Under mutex.
    void forget(const std::shared_ptr<Flight>& f) {
        flights.erase(std::remove(flights.begin(), flights.end(), f), flights.end());
        answered.notify_all();
    }
    void forgetLocked(const std::shared_ptr<Flight>& f) {
        std::lock_guard lock(mutex);
        forget(f);
    }

    void start(HttpJob job, std::shared_ptr<Flight> flight, bool dropped) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->flight = std::move(flight);
        t->drop = dropped;
        CURL* e = t->easy = curl_easy_init();
        if (!e) {
            finish(*t, CURLE_FAILED_INIT);
            return;
        }
        curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
        // Only web addresses, also after a redirect: never file:, ftp:, ...
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(t->job.maxRedirects));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->job.timeoutMs);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the size limit counts decoded bytes
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->job.maxBytes));
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Glimmerfoal");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (t->job.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->job.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->job.body.c_str());
            t->headers = curl_slist_append(t->headers, "Expect:");
        }
        for (const auto& h : t->job.headers) t->headers = curl_slist_append(t->headers, h.c_str());
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            finish(*t, CURLE_FAILED_INIT);
            return;
        }
        active.emplace(e, std::move(t));
    }

    void finish(Transfer& t, CURLcode code) {
        std::lock_guard lock(mutex);
        Flight& f = *t.flight;
        if (t.job.cancelled->load()) {
            forget(t.flight);
            return;
        }
        HttpAnswer a;
        long status = 0;
        if (f.dropped) {
            a.error = DROPPED;
        } else {
            if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            a.status = int(status);
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                a.error = "answer larger than " + std::to_string(t.job.maxBytes) + " bytes";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                a.error = "no answer within " + std::to_string(t.job.timeoutMs) + " ms";
            } else if (code != CURLE_OK) {
                a.error = t.error[0] ? withoutTiming(t.error) : curl_easy_strerror(code);
            }
            if (a.error.empty()) a.body = std::move(t.body);
        }
        std::function<void()> work = [fn = std::move(t.job.answer), cancelled = t.job.cancelled,
                                      a = std::move(a)]() mutable {
            if (!cancelled->load()) fn(std::move(a));
        };
        if (f.held || runtime->headless()) {
            f.answer = std::move(work);
            answered.notify_all();
            return;
        }
        runtime->post(std::move(work));  // on the wall clock, as it comes
        forget(t.flight);
    }

    void run() {
        for (;;) {
            std::deque<std::pair<HttpJob, std::shared_ptr<Flight>>> fresh;
            std::vector<bool> freshDropped;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                fresh.swap(incoming);
                for (auto& [job, flight] : fresh) freshDropped.push_back(flight->dropped);
                for (auto& [e, t] : active) {
                    t->drop = t->flight->dropped;
                    t->dropNow = t->flight->dropped && t->flight->dropNow;
                }
            }
            for (auto it = active.begin(); it != active.end();) {
                if (it->second->dropNow) {
                    curl_multi_remove_handle(multi, it->first);
                    finish(*it->second, CURLE_OK);
                    it = active.erase(it);
                } else {
                    ++it;
                }
            }
            for (size_t i = 0; i < fresh.size(); ++i) {
                auto& [job, flight] = fresh[i];
                if (job.cancelled->load()) {
                    forgetLocked(flight);
                    continue;
                }
                start(std::move(job), std::move(flight), freshDropped[i]);
            }
            for (auto it = active.begin(); it != active.end();) {
                if (it->second->job.cancelled->load()) {
                    curl_multi_remove_handle(multi, it->first);
                    forgetLocked(it->second->flight);
                    it = active.erase(it);
                } else {
                    ++it;
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* e = msg->easy_handle;
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, e);
                auto it = active.find(e);
                if (it == active.end()) continue;
                finish(*it->second, code);
                active.erase(it);
            }
            curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 100, nullptr);
        }
        for (auto& [e, t] : active) curl_multi_remove_handle(multi, e);
        active.clear();
    }

    // Under mutex: the flights a headless tick still waits for.
    bool settled() {
        flights.erase(std::remove_if(flights.begin(), flights.end(),
                                     [](const auto& f) { return f->cancelled->load(); }),
                      flights.end());
        return std::none_of(flights.begin(), flights.end(), [](const auto& f) { return f->pending(); });
    }

    void awaitAnswers(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        if (!answered.wait_until(lock, deadline, [this] { return settled(); })) {
            // A server that never answers costs one wait; then the request goes on as in the window.
            for (auto& f : flights)
                if (f->pending()) f->awaited = false;
        }
        postAnswers();
    }

    // Under mutex: the answers that are there and not held, in the order of their requests.
    void postAnswers() {
        auto ready = [](const std::shared_ptr<Flight>& f) { return f->answer && !f->held; };
        for (auto& f : flights)
            if (ready(f)) runtime->post(f->answer);
        flights.erase(std::remove_if(flights.begin(), flights.end(),
                                     [&](const auto& f) { return ready(f) || f->cancelled->load(); }),
                      flights.end());
    }
};

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {
    globalInit();
    Runtime& rt = Runtime::current();
    impl_->runtime = &rt;
    impl_->multi = curl_multi_init();
    rt.addDeliveryWait([weak = std::weak_ptr<Impl>(impl_)](std::chrono::steady_clock::time_point deadline) {
        if (auto impl = weak.lock()) impl->awaitAnswers(deadline);
    });
}

HttpClient::~HttpClient() {
    if (impl_->thread.joinable()) {
        {
            std::lock_guard lock(impl_->mutex);
            impl_->stop = true;
        }
        curl_multi_wakeup(impl_->multi);
        impl_->thread.join();
    }
    curl_multi_cleanup(impl_->multi);
}

void HttpClient::submit(HttpJob job) {
    {
        std::lock_guard lock(impl_->mutex);
        auto flight = std::make_shared<Flight>();
        flight->url = job.url;
        flight->cancelled = job.cancelled;
        flight->held = anyPart(impl_->holds, job.url);
        flight->dropped = anyPart(impl_->drops, job.url);
        impl_->flights.push_back(flight);
        impl_->incoming.emplace_back(std::move(job), std::move(flight));
        // The thread starts with the first request, so runtimes that never ask make none.
        if (!impl_->thread.joinable()) impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
    }
    curl_multi_wakeup(impl_->multi);
}

void HttpClient::wake() {
    curl_multi_wakeup(impl_->multi);
}

void HttpClient::hold(const std::string& urlPart) {
    std::lock_guard lock(impl_->mutex);
    impl_->holds.push_back(urlPart);
    for (auto& f : impl_->flights)
        if (f->url.find(urlPart) != std::string::npos) f->held = true;
}

void HttpClient::drop(const std::string& urlPart) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->drops.push_back(urlPart);
        for (auto& f : impl_->flights)
            if (f->url.find(urlPart) != std::string::npos) f->dropped = f->dropNow = true;
    }
    wake();
}

void HttpClient::release(const std::string& urlPart) {
    {
        std::lock_guard lock(impl_->mutex);
        for (auto* parts : {&impl_->holds, &impl_->drops})
            parts->erase(std::remove(parts->begin(), parts->end(), urlPart), parts->end());
        for (auto& f : impl_->flights) {
            if (f->url.find(urlPart) == std::string::npos) continue;
            f->held = anyPart(impl_->holds, f->url);
            f->dropped = anyPart(impl_->drops, f->url);
            if (f->held) continue;
            f->awaited = true;
        }
        impl_->postAnswers();
    }
    wake();
}

void HttpClient::awaitAnswers(std::chrono::steady_clock::time_point deadline) { impl_->awaitAnswers(deadline); }

}  // namespace rt
