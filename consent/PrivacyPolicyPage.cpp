// The consent front's privacy text page: the cached text laid out in the viewer when the front
// is made, the page asked for at every start, its retries while the viewer shows only the
// connection message, the package's small file store, and the EU-zone check with its bar.
#include <cmath>

#include "consent/PrivacyBottomBar.h"
#include "consent/PrivacyPolicy.h"
#include "consent/PrivacyText.h"
#include "consent/PrivacyView.h"
#include "runtime/core/Make.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/net/URLLoader.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileStream.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

namespace {

const std::string kTextFile = "privacypolicy.ptx";
const std::string kAgreeFile = "agree.ptx";

void log(const std::string& line) {
    rt::trace("[PrivacyPolicy] " + line);
}

rt::ListenerId loadingKey() {
    return rt::ListenerId::keyed("PrivacyPolicy.loading");
}

rt::Ref<rt::File> packageFile(const std::string& name) {
    return rt::File::applicationStorageDirectory()->resolvePath(PrivacyPolicy::DIRECTORY + "/" + name);
}

// A JSON value as a text of the bar: texts as they are, nothing for anything else.
std::string textOf(const rt::Value& v) {
    return v.isString() ? v.str() : std::string();
}

}  // namespace

// --- files

std::optional<std::string> PrivacyPolicy::readFile(const std::string& name) {
    try {
        // A missing file and an unreadable one give different results: the first is an empty text,
        // the second is traced and gives nothing. layoutPrivacyText treats both as no text.
        auto file = packageFile(name);
        if (!file->exists()) return std::string();
        rt::FileStream in;
        in.open(*file, rt::FileMode::READ);
        std::string text = in.readUTF();
        in.close();
        return text;
    } catch (const rt::Error& e) {
        log(name + " cannot be read (" + e.what() + ")");
        return std::nullopt;
    }
}

bool PrivacyPolicy::writeFile(const std::string& name, const std::string& text) {
    if (text.size() > rt::FileStream::MAX_UTF) {  // checked first: opening would empty the file
        log(name + " not written: " + std::to_string(text.size()) +
            " bytes, more than a UTF string file holds");
        return false;
    }
    try {
        rt::FileStream out;
        out.open(*packageFile(name), rt::FileMode::WRITE);
        out.writeUTF(text);
        out.close();
        return true;
    } catch (const rt::Error& e) {
        log(name + " not written (" + e.what() + ")");
        return false;
    }
}

// --- the page

void PrivacyPolicy::startPrivacyPage() {
    // The viewer must exist before the rest: it carries the frame listener of the retry loop, and
    // the cached text is laid out in it. The cache comes before the request, so a stored text can
    // be read without waiting for the network.
    bar_ = rt::make<PrivacyBottomBar>();
    view_ = rt::make<PrivacyView>();
    loading_ = true;
    view_->addEventListener(rt::Event::ENTER_FRAME, loadingKey(), [this](rt::Event&) { loadingTick(); });
    layoutPrivacyText(readFile(kTextFile), false);
    requestPrivacyPage();
}

void PrivacyPolicy::requestPrivacyPage() {
    if (pageRequest_) {  // one at a time: a later answer must not race an earlier one
        log("the privacy page is still on its way: no second request");
        return;
    }
    std::string url = serviceURL("privacy.mobile.html");
    std::string query;
    // The first pair brings the "?" and the second the "&": both give "?application_id=ID&os=AND",
    // the code alone gives "?os=AND", and with neither the address stays bare.
    for (const std::string& pair : platformPairs("privacy page request"))
        query += (query.empty() ? "?" : "&") + pair;
    url += query;
    pageRequest_ = rt::make<rt::URLLoader>();
    pageRequest_->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("PrivacyPolicy.page"),
                                   [this](rt::Event&) { privacyAnswered(); });
    pageRequest_->addEventListener(
        rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("PrivacyPolicy.page"), [this](rt::Event& e) {
            // Clearing the request is what lets loadingTick start another one; while it is set,
            // requestPrivacyPage refuses.
            pageRequest_.reset();
            rt::trace("[errorPrivacyLoad]:" + static_cast<rt::IOErrorEvent&>(e).text);
        });
    pageRequest_->load(rt::URLRequest(url));
}

void PrivacyPolicy::privacyAnswered() {
    if (!pageRequest_) return;
    std::string text = pageRequest_->data().toString();
    pageRequest_.reset();
    // The retries serve requests that fail. An answer that arrives ends them before its text is
    // judged.
    disposeLoading();
    layoutPrivacyText(text, true);
}

void PrivacyPolicy::layoutPrivacyText(const std::optional<std::string>& text, bool clean) {
    std::string unusable;
    privacytext::SafeHtml safe;
    // The tests run from cheap to costly, and the first that fails names the reason for the trace.
    // The length counts characters of the text as received, tags included: 2999 are refused, 3000
    // pass. The cache skips the cleaning, since what was stored came out of the viewer after an
    // earlier pass, but it goes through safeHtml again like a fresh page.
    if (!text || text->empty())
        unusable = "no text";
    else if (text->size() > MAX_PAGE_ANSWER)
        unusable = std::to_string(text->size()) + " bytes, more than " + std::to_string(MAX_PAGE_ANSWER);
    else if (!privacytext::isText(*text))
        unusable = "not UTF-8 text";
    else if (privacytext::length(*text) < MIN_TEXT_LEN)
        unusable = std::to_string(privacytext::length(*text)) + " characters, fewer than " +
                   std::to_string(MIN_TEXT_LEN);
    else {
        safe = privacytext::safeHtml(clean ? privacytext::clean(*text) : *text);
        if (!safe.hasText) unusable = "nothing to show";
    }
    const char* from = clean ? "the page" : "the cache";
    if (!unusable.empty()) {
        // A usable text is never replaced by the connection message. If the cache was laid out at
        // the start and the page then answers with a short error text, the reader keeps the cached
        // one.
        if (textShown_) {
            log(std::string("privacy text: ") + from + " has " + unusable + "; the text shown stays");
            return;
        }
        view_->showMessage();
        log(std::string("privacy text: the connection message (") + from + ": " + unusable + ")");
        return;
    }
    view_->showText(safe.html);
    textShown_ = true;
    log(std::string("privacy text from ") + from + ": " + std::to_string(privacytext::length(safe.html)) +
        " characters shown" +
        (safe.cut ? ", cut at " + std::to_string(privacytext::MAX_HTML) + " bytes" : ""));
    // What is stored is the viewer's own html, not the raw answer. When it is too long for a UTF
    // string file, writeFile refuses before opening, and the previous cache stays as it was.
    std::string html = view_->html();
    if (writeFile(kTextFile, html)) log("privacy text cached: " + std::to_string(html.size()) + " bytes");
}

void PrivacyPolicy::loadingTick() {
    // After EUzone has been called, the retry loop also depends on its clip: it ends once that
    // clip is gone or has moved to another frame.
    if (watchesPar_) {
        auto par = _par.lock();
        if (!par || par->currentFrame() != _parFrm) return disposeLoading();
    }
    if (!view_->showsMessage() || _callCount >= CALL_TRY_MAX) return;
    // Counts only ticks on which the message is showing. From 240, the 240th such tick reaches 0
    // and makes a try, so five tries take at least 1200 ticks. A tick that finds a request still
    // on its way starts a new wait without using up a try.
    if (--_callDelay > 0) return;
    _callDelay = CALL_TRY_EVERY_SEC;
    if (pageRequest_) return;  // still on its way: the next try comes a full wait later
    ++_callCount;
    requestPrivacyPage();
}

void PrivacyPolicy::disposeLoading() {
    // May be called repeatedly. It stops further tries but leaves pageRequest_ alone, so an answer
    // already on its way is still laid out.
    if (!loading_) return;
    loading_ = false;
    view_->removeEventListener(rt::Event::ENTER_FRAME, loadingKey());
}

// --- the viewer

void PrivacyPolicy::show(rt::DisplayObject* dsp) {
    view_->open(dsp);
}

void PrivacyPolicy::hide() {
    view_->close();
}

void PrivacyPolicy::disposeScrolling() {
    view_->disposeScrolling();
}

// --- the EU-zone check and its bar

void PrivacyPolicy::EUzone(rt::MovieClip* root, double barHeight) {
    // The clip is held weakly, since it may be gone by the time the answer comes; euZoneAnswered
    // then shows nothing. Its current frame is noted for loadingTick.
    _par = root ? root->self<rt::MovieClip>() : nullptr;
    watchesPar_ = root != nullptr;
    _parFrm = root ? root->currentFrame() : 0;
    show_EUbar = true;
    // Zero, the default argument, and values that are not finite keep the height already set, at
    // first 150.
    if (barHeight != 0 && std::isfinite(barHeight)) _barHeight = barHeight;
    euRequest_ = rt::make<rt::URLLoader>();
    euRequest_->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("PrivacyPolicy.euzone"),
                                 [this](rt::Event&) { euZoneAnswered(); });
    euRequest_->addEventListener(
        rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("PrivacyPolicy.euzone"), [this](rt::Event& e) {
            euRequest_.reset();
            rt::trace("[errorPrivacyEUzone]:" + static_cast<rt::IOErrorEvent&>(e).text);
        });
    euRequest_->load(rt::URLRequest(serviceURL("cookie.privacy.php")));
}

void PrivacyPolicy::euZoneAnswered() {
    if (!euRequest_) return;
    std::string text = euRequest_->data().toString();
    euRequest_.reset();
    // Any finite number other than zero counts as agreement, such as the "1" that saveAgree
    // writes. A file that cannot be read does not, so the check goes on. A non-zero DEBUG passes
    // over this test and the "ans" test below, but the answer must still be a JSON object and the
    // clip must still exist.
    if (auto agreed = readFile(kAgreeFile); agreed && DEBUG == 0) {
        double n = rt::stringToNumber(*agreed);
        if (std::isfinite(n) && n != 0) return;
    }
    rt::Value answer;
    try {
        answer = rt::Value::fromJson(text);
    } catch (const rt::Error& e) {
        log(std::string("the EU-zone answer is no JSON (") + e.what() + ")");
        return;
    }
    if (!answer.isObject()) return;
    if (!answer.get("ans").toBool() && DEBUG == 0) return;
    auto root = _par.lock();
    if (!show_EUbar || !root) return;
    bar_->show(root.get(), _barHeight, textOf(answer.get("text_msg")), textOf(answer.get("learn_more_msg")),
               textOf(answer.get("learn_more_link")), textOf(answer.get("okay_button_msg")));
}

void PrivacyPolicy::hideBar() {
    // Clearing the flag matters even when no bar is up: an EU-zone answer that arrives later finds
    // it false and shows nothing. The bar has no parent until it is shown, hence the test on the
    // next line.
    show_EUbar = false;
    if (auto* holder = bar_->parent()) holder->removeChild(bar_.get());
}

void PrivacyPolicy::saveAgree() {
    // The result is not passed on. If the write fails, a trace is the only sign, and the next
    // EU-zone check may show the bar again.
    writeFile(kAgreeFile, "1");
}

}  // namespace game
