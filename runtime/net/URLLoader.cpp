/*
 * Runs an HTTP request for a URLLoader and turns its answer into events. load() resets the loader
 * and calls startRequest(), which checks, traces and submits a job to the runtime's HttpClient, or
 * posts a refusal in its place. Either way the answer comes back through a callback into answer(),
 * which stores the data and dispatches. A generation number and a shared cancel flag keep answers
 * of dropped requests from being heard.
 */
#include "runtime/net/URLLoader.h"

#include <algorithm>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/net/HttpClient.h"
#include "runtime/platform/Network.h"

namespace rt {

namespace detail {

// Throws before anything is sent. A name must be non-empty visible ASCII without a colon, since
// the header line is later joined as name, colon, value; a line break in a value would start a
// header of its own.
void checkHeaders(const URLRequest& request) {
    auto badValue = [](const std::string& v) {
        // The explicit length 3 keeps the NUL in the set; without it the string would end after
        // the line feed.
        return v.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
    };
    for (const auto& h : request.requestHeaders) {
        bool badName = h.name.empty();
        for (unsigned char c : h.name)
            if (c <= 0x20 || c >= 0x7f || c == ':') badName = true;
        if (badName || badValue(h.value))
            throw ArgumentError("Error #2096: invalid HTTP request header \"" + h.name + "\"");
    }
    if (badValue(request.contentType)) throw ArgumentError("Error #2096: invalid content type");
}

namespace {
// Answers a request that never goes out, between ticks like any other answer.
std::shared_ptr<std::atomic<bool>> refuse(std::function<void(HttpAnswer)> fn, std::string why) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    HttpAnswer a;
    // Marks that no request went out, so answer() skips HTTP_STATUS and goes straight to the
    // error.
    a.sent = false;
    a.error = std::move(why);
    // Posted rather than called, so the caller has stored the returned flag before fn runs and can
    // still cancel through it.
    Runtime::current().post([fn = std::move(fn), cancelled, a = std::move(a)]() mutable {
        if (!cancelled->load()) fn(std::move(a));
    });
    return cancelled;
}
}  // namespace

std::shared_ptr<std::atomic<bool>> startRequest(const URLRequest& request,
                                                std::function<void(HttpAnswer)> fn) {
    checkHeaders(request);
    Runtime& rt = Runtime::current();
    std::string url = request.effectiveUrl();
    std::string scheme = urlScheme(url);
    if (scheme != "http" && scheme != "https")
        return refuse(std::move(fn), "only http and https addresses are fetched");
    const NetSettings& settings = rt.state<NetSettings>();
    HttpJob job;
    job.url = url;
    job.method = request.isPost() ? "POST" : "GET";
    job.body = request.body();
    if (request.isPost()) {
        // Address and body are masked before they are traced; the job itself keeps the real
        // values.
        trace("@http POST " + traceable(maskedUrl(url)) + " " + traceable(maskedPairs(job.body)));
        job.headers.push_back("Content-Type: " + request.contentType);
    } else {
        trace("@http GET " + traceable(maskedUrl(url)));
    }
    // The simulated device is offline: the request is made but never leaves it.
    if (!platform::network().isReachable()) return refuse(std::move(fn), "the network is off");
    for (const auto& h : request.requestHeaders) job.headers.push_back(h.name + ": " + h.value);
    job.timeoutMs = std::max(1L, settings.timeoutMs);  // 0 would mean no limit to libcurl
    job.maxBytes = settings.maxBytes;
    job.maxRedirects = settings.maxRedirects;
    // The flag is copied out first because the job is moved away by submit().
    auto cancelled = job.cancelled;
    job.answer = std::move(fn);
    rt.state<HttpClient>().submit(std::move(job));
    return cancelled;
}

}  // namespace detail

URLLoader::~URLLoader() {
    if (cancelled_) cancelled_->store(true);
}

void URLLoader::load(const URLRequest& request) {
    // Checked before close(), so a request with a bad header throws and leaves the running load
    // and its data as they were. startRequest() checks again for callers that come to it directly.
    detail::checkHeaders(request);
    close();
    // close() has already advanced the number once; this step gives the new request its own, which
    // answer() compares with the current one.
    uint64_t generation = ++generation_;
    data_ = Value();
    bytes_.clear();
    variables_ = URLVariables();
    bytesLoaded = bytesTotal = 0;
    loading_ = true;
    std::string url = detail::maskedUrl(request.effectiveUrl());  // for error texts, which get traced
    cancelled_ =
        detail::startRequest(request, [life = lifeToken(), me = this, generation, url](HttpAnswer a) {
            if (life.expired()) return;  // the loader is gone: nothing to tell
            me->answer(generation, url, std::move(a));
        });
}

void URLLoader::close() {
    // Advancing the number makes an answer already on its way stale, even if its callback still
    // runs.
    ++generation_;
    loading_ = false;
    if (cancelled_) {
        cancelled_->store(true);
        cancelled_.reset();
        // A loader may be closed after its runtime has ended, when there is no client to wake.
        if (Runtime::exists()) Runtime::current().state<HttpClient>().wake();
    }
}

// An error nobody listens for is traced, so it does not vanish silently. The event is dispatched
// in either case.
void URLLoader::fail(const std::string& text) {
    IOErrorEvent e(IOErrorEvent::IO_ERROR, text, 2032);
    if (!hasEventListener(IOErrorEvent::IO_ERROR)) traceError("Error #2044: Unhandled ioError: text=" + text);
    dispatchEvent(e);
}

void URLLoader::answer(uint64_t generation, const std::string& url, HttpAnswer a) {
    // A mismatch means close() or a newer load() came in between: with generation 3 current, an
    // answer for 1 is dropped without an event.
    if (generation != generation_) return;
    loading_ = false;
    cancelled_.reset();
    auto keep = self();  // a handler may drop the last reference
    if (a.sent) {
        HTTPStatusEvent status(HTTPStatusEvent::HTTP_STATUS, a.status);
        dispatchEvent(status);
        if (generation != generation_) return;  // a handler closed or reloaded
    }
    // A transport error wins over the status in the message. Without one, 204 passes as success
    // while 304 fails with "status 304".
    if (!a.error.empty() || a.status < 200 || a.status > 299) {
        std::string why = a.error.empty() ? "status " + std::to_string(a.status) : a.error;
        fail("Error #2032: Stream Error. URL: " + url + " (" + why + ")");
        return;
    }
    bytes_.assign(a.body.begin(), a.body.end());
    bytesLoaded = bytesTotal = bytes_.size();
    // The format is read when the answer arrives, so a handler of HTTP_STATUS can still change it.
    if (dataFormat == URLLoaderDataFormat::VARIABLES) {
        try {
            variables_ = URLVariables(a.body);
        } catch (const Error& e) {
            // A body that does not parse ends in IO_ERROR instead of COMPLETE. bytes() already
            // holds the raw answer by then, while data() stays undefined.
            fail(e.what());
            return;
        }
        data_ = variables_.toObject();
    } else {
        data_ = Value(std::move(a.body));
    }
    dispatchEvent(Event(Event::COMPLETE));
}

}  // namespace rt
