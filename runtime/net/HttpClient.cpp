#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>

#include "runtime/core/Json.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"

namespace rt {

namespace {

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

struct Transfer {
    HttpJob job;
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

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->job.cancelled->load() ? 1 : 0;
}

}  // namespace

struct HttpClient::Impl {
    Runtime* runtime = nullptr;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<HttpJob> incoming;
    bool stop = false;
    std::thread thread;
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    void start(HttpJob job) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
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
        if (t.job.cancelled->load()) return;
        HttpAnswer a;
        long status = 0;
        if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        a.status = int(status);
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            a.error = "answer larger than " + std::to_string(t.job.maxBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            a.error = "no answer within " + std::to_string(t.job.timeoutMs) + " ms";
        } else if (code != CURLE_OK) {
            a.error = t.error[0] ? t.error : curl_easy_strerror(code);
        }
        if (a.error.empty()) a.body = std::move(t.body);
        runtime->post(
            [fn = std::move(t.job.answer), cancelled = t.job.cancelled, a = std::move(a)]() mutable {
                if (!cancelled->load()) fn(std::move(a));
            });
    }

    void run() {
        for (;;) {
            std::deque<HttpJob> fresh;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                fresh.swap(incoming);
            }
            for (auto& job : fresh)
                if (!job.cancelled->load()) start(std::move(job));
            for (auto it = active.begin(); it != active.end();) {
                if (it->second->job.cancelled->load()) {
                    curl_multi_remove_handle(multi, it->first);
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
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    globalInit();
    impl_->runtime = &Runtime::current();
    impl_->multi = curl_multi_init();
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
        impl_->incoming.push_back(std::move(job));
        // The thread starts with the first request, so runtimes that never ask make none.
        if (!impl_->thread.joinable()) impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
    }
    curl_multi_wakeup(impl_->multi);
}

void HttpClient::wake() {
    curl_multi_wakeup(impl_->multi);
}

}  // namespace rt
