/*
 * Turns image bytes, handed over directly or fetched over HTTP, into a Bitmap child and reports
 * progress and failure through the LoaderInfo. Both ways in run begin() and then take a new
 * generation_, which their callback carries along; a later load or close() moves the number on, so
 * stale results are dropped. Both meet in decoded(), which ends in INIT and COMPLETE or in fail().
 */
#include "runtime/net/Loader.h"

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/URLLoader.h"

namespace rt {

Loader::Loader() : info_(make<LoaderInfo>()) {
    info_->loader_ = this;
}

Loader::~Loader() {
    if (cancelled_) cancelled_->store(true);
    info_->loader_ = nullptr;
}

void Loader::begin() {
    close();
    unload();
    info_->url_.clear();
    info_->bytes_.clear();
    info_->bytesLoaded = info_->bytesTotal = 0;
    info_->width = info_->height = 0;
}

void Loader::loadBytes(const std::vector<uint8_t>& bytes) {
    begin();
    // close() inside begin() has already counted once: from 4 it makes 5, and this load carries 6.
    uint64_t generation = ++generation_;
    // Decoding happens between ticks, so listeners added after the call still hear it.
    Runtime::current().post([life = lifeToken(), me = this, generation, bytes]() mutable {
        if (life.expired()) return;
        me->decoded(generation, std::move(bytes));
    });
}

void Loader::load(const URLRequest& request) {
    // Comes before begin(), so if it throws, the old picture and a running transfer stay.
    detail::checkHeaders(request);
    begin();
    uint64_t generation = ++generation_;
    std::string url = request.effectiveUrl();
    info_->url_ = url;
    cancelled_ =
        detail::startRequest(request, [life = lifeToken(), me = this, generation, url](HttpAnswer a) {
            // life is tested first, since me may dangle once it has expired.
            if (life.expired() || generation != me->generation_) return;
            me->cancelled_.reset();
            auto keep = me->self();
            if (a.sent) {
                HTTPStatusEvent status(HTTPStatusEvent::HTTP_STATUS, a.status);
                me->info_->dispatchEvent(status);
                // A status listener may have started another load or closed this one.
                if (generation != me->generation_) return;
            }
            // A 404 is a completed transfer with an empty error, so the status must be tested too.
            if (!a.error.empty() || a.status < 200 || a.status > 299) {
                std::string why = a.error.empty() ? "status " + std::to_string(a.status) : a.error;
                me->fail("Error #2035: URL Not Found. URL: " + detail::maskedUrl(url) + " (" + why + ")", 2035);
                return;
            }
            me->decoded(generation, std::vector<uint8_t>(a.body.begin(), a.body.end()));
        });
}

void Loader::decoded(uint64_t generation, std::vector<uint8_t> bytes) {
    if (generation != generation_) return;
    auto keep = self();
    // Set before decoding, so the size stays readable after a failed decode while bytes_ is still
    // empty.
    info_->bytesLoaded = info_->bytesTotal = bytes.size();
    std::shared_ptr<BitmapData> picture;
    try {
        picture = BitmapData::decode(bytes);
    } catch (const std::exception& e) {
        fail(std::string("Error #2124: Loaded file is an unknown type. (") + e.what() + ")", 2124);
        return;
    }
    if (!picture) {
        fail("Error #2124: Loaded file is an unknown type.", 2124);
        return;
    }
    info_->bytes_ = std::move(bytes);
    info_->width = picture->width();
    info_->height = picture->height();
    info_->content_ = make<Bitmap>(picture);
    addChild(info_->content_);
    info_->dispatchEvent(Event(LoaderInfo::INIT));
    if (generation != generation_) return;
    info_->dispatchEvent(Event(Event::COMPLETE));
}

void Loader::fail(const std::string& text, int errorID) {
    IOErrorEvent e(IOErrorEvent::IO_ERROR, text, errorID);
    if (!info_->hasEventListener(IOErrorEvent::IO_ERROR))
        traceError("Error #2044: Unhandled ioError: text=" + text);
    info_->dispatchEvent(e);
}

void Loader::close() {
    // Also disowns a posted loadBytes(), which has no cancel flag.
    ++generation_;
    if (cancelled_) {
        cancelled_->store(true);
        cancelled_.reset();
        if (Runtime::exists()) Runtime::current().state<HttpClient>().wake();
    }
}

void Loader::unload() {
    if (info_->content_) {
        // A picture since moved to another parent stays there; only the info's reference goes.
        if (info_->content_->parent() == this) removeChild(info_->content_);
        info_->content_.reset();
    }
}

}  // namespace rt
