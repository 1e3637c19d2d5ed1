/*
 * Puts a consent message with a link and an OK button along the bottom edge of the stage and
 * handles presses on them. show stores the texts, scales the bar by the stage height and starts
 * layout, which a later change of height runs again. writeInArea lowers the font size until
 * countLines can break the text into few enough lines, and leaves that size in fittedSize_ for
 * layout. A press on the link shows the policy and may request the link's address; OK saves the
 * agreement and hides the bar.
 */
#include "consent/PrivacyBottomBar.h"

#include <cmath>

#include "consent/PrivacyPolicy.h"
#include "consent/PrivacyText.h"
#include "runtime/core/Make.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/net/URLLoader.h"
#include "runtime/platform/Device.h"
#include "services/localization/TextUtil.h"

namespace game {

namespace {

// scheme://host[:port] of an address, lower case; "" when it has none.
std::string originOf(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    // The search starts behind "://", whose own slashes would otherwise end the origin. A port
    // stays in the result, so addresses with different ports have different origins.
    size_t end = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, end == std::string::npos ? url.size() : end);
    if (origin.find('@') != std::string::npos) return {};  // no user part: it hides the host
    for (char& c : origin) c = char(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

bool isLoopback(const std::string& origin) {
    return origin.rfind("http://127.0.0.1", 0) == 0 || origin.rfind("http://localhost", 0) == 0;
}

// The link may be told only to the consent service, over https (loopback http: the tests').
bool isConsentServiceAddress(const std::string& url) {
    std::string origin = originOf(url);
    // The empty test is needed: two addresses without an origin would both give "" and compare as
    // equal.
    if (origin.empty() || origin != originOf(rt::platform::settings().consentUrl)) return false;
    // A loopback origin is plain http, so it is settled before the https test, with its own check
    // for blanks, quotes, angle brackets and backslashes.
    if (isLoopback(origin)) return url.find_first_of(" \t\r\n\"'<>\\") == std::string::npos;
    return privacytext::isHttpsLink(url);
}

// The horizontal over the vertical scale of the field on the stage.
double stageRatio(const rt::TextField& tf) {
    rt::Matrix m = tf.concatenatedMatrix();
    double r = m.a / m.d;
    // A vertical scale of 0 makes the quotient infinite or NaN; 1 stands in so that the fitting
    // can go on.
    return std::isfinite(r) ? r : 1;
}

}  // namespace

PrivacyBottomBar::PrivacyBottomBar() {
    setName("privacyBottomBar");
    addFrameScript(1, [this] { stop(); });
}

void PrivacyBottomBar::afterConstruct() {
    rt::MovieClip::afterConstruct();
    // Parts that the clip lacks stay null, which is why later uses test the pointers first.
    _bg = rt::child(this, "bg");
    _txt = rt::child<rt::TextField>(this, "txt");
    _link = rt::child(this, "link");
    _btnOk = rt::child(this, "btnOk");
    if (auto holder = _btnOk ? rt::child(_btnOk.get(), "txt") : nullptr)
        _okLabel = rt::child<rt::TextField>(holder.get(), "txt");
    if (_link) {
        // The link clip is an unseen press area; layout moves it over the link's words. The text
        // field's own link event leads to the same handler.
        _link->setAlpha(0);
        _link->on(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyBottomBar::linkPressed);
    }
    if (_txt) {
        _txt->multiline = true;
        _txt->setWordWrap(false);  // the fitting breaks the lines itself
        _txt->selectable = false;
        _txt->addEventListener(rt::TextEvent::LINK, rt::ListenerId::keyed("PrivacyBottomBar.link", this),
                               [this](rt::Event& e) {
                                   if (static_cast<rt::TextEvent&>(e).text == LINK_EVENT) linkPressed();
                               });
    }
    if (_btnOk) _btnOk->on(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyBottomBar::okPressed);
    if (_okLabel) _okLabel->selectable = false;
}

void PrivacyBottomBar::show(rt::DisplayObject* dsp, double height, const std::string& message,
                            const std::string& learnMore, const std::string& learnMoreLink,
                            const std::string& btnOkText) {
    rt::Stage* stage = dsp ? dsp->stage() : nullptr;
    // Without a stage nothing has been changed yet, so the bar keeps its former texts and place.
    if (!stage) return;
    _learnMoreLink = learnMoreLink;
    _stageHeight = stage->stageHeight();
    // The bar joins the stage before it is laid out, because the fitting reads the concatenated
    // matrix and the button's overflow is measured against the stage.
    stage->addChild(self<PrivacyBottomBar>());
    // A stage 1536 high gives scale 2, so a bar of height 100 has its y at 1336.
    double scale = _stageHeight / 768;
    setScaleX(scale);
    setScaleY(scale);
    setX(stage->stageWidth() / 2);
    setY(_stageHeight - _height * scale);
    // An empty message or link text keeps the one already stored, whereas the link address above
    // is replaced even by an empty one.
    if (!message.empty()) _message = message;
    if (!learnMore.empty()) _learnMore = learnMore;
    setBarHeight(height);
    if (_okLabel) writeInArea(*_okLabel, btnOkText.empty() ? std::string("Okay") : btnOkText, 1, 28);
}

void PrivacyBottomBar::setBarHeight(double h) {
    // NaN, infinity, zero and negative heights leave the present layout as it is.
    if (!std::isfinite(h) || h <= 0) return;
    layout(h);
}

void PrivacyBottomBar::layout(double h) {
    _height = h;
    if (_bg) _bg->setHeight(h);
    if (_btnOk) {
        _btnOk->setY(h / 2);
        // The scale starts from 1.5 on each layout, so that shrinking from an earlier call does
        // not add up. With h 60 and a drawn height of 100, r is 0.7 and the scale becomes 1.05.
        _btnOk->setScaleX(1.5);
        _btnOk->setScaleY(1.5);
        if (_btnOk->height() > h) {
            double r = (h + 10) / _btnOk->height();
            _btnOk->setScaleX(_btnOk->scaleX() * r);
            _btnOk->setScaleY(_btnOk->scaleY() * r);
        }
    }
    if (_txt) {
        // The field takes the bar's height first, because writeInArea reads it as the limit for
        // the text.
        _txt->setFieldSize(_txt->fieldWidth(), h);
        writeInArea(*_txt, _message + " " + _learnMore, 3, 48);
        // The fitted text, with its last words given back as the link.
        std::string fitted = _txt->text();
        // Counting characters works because a fitted line break replaces a blank one for one. For
        // a link text of 10 characters, 11 are dropped, the blank before it included.
        for (size_t k = utf8::length(_learnMore) + 1; k > 0 && !fitted.empty(); --k)
            fitted.resize(utf8::dropLast(fitted));
        // begin is the index of the link's first character: after a message of 11 characters and
        // the blank it is 12.
        int begin = int(utf8::length(fitted)) + 1;
        _txt->setText(fitted + " " + _learnMore);
        rt::TextFormat whole;
        whole.size = fittedSize_;
        // The format of the whole text goes on first; the other way round it would overwrite the
        // link's size.
        _txt->setTextFormat(whole);
        rt::TextFormat link;
        link.size = fittedSize_;
        link.bold = true;
        link.color = LINK_COLOR;
        link.url = "event:" + LINK_EVENT;
        _txt->setTextFormat(link, begin, _txt->length());
        if (_link) {
            rt::Rectangle first = _txt->getCharBoundaries(begin);
            rt::Rectangle last = _txt->getCharBoundaries(_txt->length() - 1);
            _link->setX(_txt->x() + first.x);
            _link->setY(_txt->y() + first.y);
            // When the link wraps and its last character ends left of its first, the press area
            // keeps its former size.
            if (last.right() > first.x && first.height > 0) {
                _link->setWidth(last.right() - first.x);
                _link->setHeight(first.height);
            }
        }
    }
    if (_stageHeight > 0) {
        setY(_stageHeight - h * scaleY());
        if (_btnOk && stage()) {
            double overflow = _btnOk->getBounds(stage()).bottom() - _stageHeight;
            // The overflow is in stage pixels and the button's y in bar units, hence the division:
            // 20 pixels at scale 2 move it up by 10.
            if (overflow > 0) _btnOk->setY(_btnOk->y() - overflow / scaleY());
        }
    }
}

void PrivacyBottomBar::writeInArea(rt::TextField& tf, const std::string& str, int maxLine, int size,
                                   bool toCenter, bool setY, bool fromLoc) {
    (void)setY;
    (void)fromLoc;
    rt::TextFormat fmt = tf.getTextFormat().mergedOver(tf.defaultTextFormat());
    fmt.bold = true;
    if (size == -1) size = int(fmt.size.value_or(12));
    double percent = std::floor(stageRatio(tf) * 100 + 0.5);
    _dSclX = percent == 75 || percent == 80 ? 1.1 : 1;
    const double W = tf.fieldWidth(), H = tf.fieldHeight();
    maxLine = std::max(maxLine, 1);
    // Each try is one size smaller. The loop ends at the first fit, after 100 tries or at
    // MIN_FONT_SIZE, and in the last two cases the text may still be too large for the field.
    for (int tried = 1;; ++tried, --size) {
        fmt.size = size;
        tf.setDefaultTextFormat(fmt);
        tf.setText(str);
        // Too tall as it stands is too tall broken into lines: no count is needed.
        bool fits = tf.textHeight() + 5 <= H && countLines(tf, maxLine) <= maxLine;
        // The height is measured again because countLines may have put line breaks into the field,
        // which make the text taller.
        fits = fits && tf.textHeight() + 5 <= H && tf.textWidth() * _dSclX + 5 <= W;
        if (fits || tried >= 100 || size <= MIN_FONT_SIZE) break;
    }
    // The next call replaces this value, so layout uses it straight after its own fitting; in show
    // the button label is written later.
    fittedSize_ = size;
    if (toCenter) tf.setY(tf.height() / 2 - 2 - tf.textHeight() * stageRatio(tf) / 2);
}

int PrivacyBottomBar::countLines(rt::TextField& tf, int most) {
    const std::string whole = tf.text();
    const double W = tf.fieldWidth();
    auto tooWide = [&](const std::string& line) {
        tf.setText(line);
        return tf.textWidth() * _dSclX > W;
    };
    const std::vector<size_t> starts = utf8::starts(whole);
    const size_t total = starts.size();
    auto byteAt = [&](size_t k) { return k < total ? starts[k] : whole.size(); };
    std::string n;
    int count = 1;
    size_t lineStart = 0;  // where the last line of n begins
    size_t p = 0;          // the next character of whole
    // Each pass takes at least one character or line break, so the loop ends; it also stops once
    // the count exceeds most.
    while (p < total && count <= most) {
        size_t e = p;
        while (e < total && whole[starts[e]] != '\n') ++e;
        const std::string line = n.substr(lineStart);
        auto with = [&](size_t j) { return line + whole.substr(starts[p], byteAt(p + j) - starts[p]); };
        if (e == p || !tooWide(with(e - p))) {
            n += whole.substr(starts[p], byteAt(e) - starts[p]);
            p = e;
            if (p < total) {  // a line break of the text itself
                n += '\n';
                ++p;
                ++count;
                lineStart = n.size();
            }
            continue;
        }
        // The character that makes the line too wide: widths only grow as characters join.
        size_t lo = 1, hi = e - p;
        // Halving finds the smallest count that is too wide. With 11 characters left and the ninth
        // too wide, it tries 6, 9 and 8 and ends at 9.
        while (lo < hi) {
            size_t mid = lo + (hi - lo) / 2;
            if (tooWide(with(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        n += whole.substr(starts[p], byteAt(p + lo) - starts[p]);
        p += lo;
        ++count;
        // The break goes to the last blank of the current line: "aaa bbb c" becomes "aaa bbb" and
        // a new line that starts with "c", to which later characters are added.
        size_t blank = n.rfind(' ');
        if (blank != std::string::npos && blank >= lineStart) {
            n[blank] = '\n';
            lineStart = blank + 1;
        } else {  // no blank on the line: the break takes the last character's place
            n.resize(utf8::dropLast(n));
            n += '\n';
            lineStart = n.size();
            // The large step pushes the count past the few lines asked for here, so the whole text
            // is put back and a smaller size is tried.
            count += 1000;
        }
    }
    tf.setText(count <= most ? n : whole);
    return count;
}

void PrivacyBottomBar::linkPressed() {
    auto& pp = PrivacyPolicy::INS();
    // The policy is shown before the address is looked at, so an empty or refused address stops
    // only the request.
    pp.show(parent());
    const std::string address = _learnMoreLink;
    if (address.empty()) return;
    if (!isConsentServiceAddress(address)) {
        rt::trace("[LEAR_MORE_CLICK]: " + address +
                  " is not the consent service's https address: not requested");
        return;
    }
    auto loader = rt::make<rt::URLLoader>();
    rt::URLLoader* raw = loader.get();
    // The listeners capture a raw pointer, since a counted reference would make the loader keep
    // itself alive.
    auto done = [this, raw] { std::erase_if(reports_, [raw](const auto& l) { return l.get() == raw; }); };
    loader->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("PrivacyBottomBar.report"),
                             [address, done](rt::Event&) {
                                 rt::trace("[LEAR_MORE_CLICK]:" + address);
                                 done();
                             });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("PrivacyBottomBar.report"),
                             [address, done](rt::Event&) {
                                 rt::trace("[errorLEAR_MORE_CLICK]:" + address);
                                 done();
                             });
    // reports_ holds the loader while the request runs, and is filled before load so that done can
    // find the entry.
    reports_.push_back(loader);
    loader->load(rt::URLRequest(address));
}

void PrivacyBottomBar::okPressed() {
    auto& pp = PrivacyPolicy::INS();
    pp.saveAgree();
    pp.hideBar();
}

bool PrivacyBottomBar::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "height") {  // the bar's own height, as its class gives it, not its drawn one
        out = _height;
        return true;
    }
    if (prop == "fittedSize") {
        out = fittedSize_;
        return true;
    }
    return rt::MovieClip::getProperty(prop, out);
}

bool PrivacyBottomBar::setProperty(const std::string& prop, const rt::Value& v) {
    if (prop == "height") {
        // A new height lays the bar out again instead of stretching it. An unusable number is
        // ignored but still counts as handled, so the base class does not receive it.
        setBarHeight(v.toNumber());
        return true;
    }
    return rt::MovieClip::setProperty(prop, v);
}

}  // namespace game
