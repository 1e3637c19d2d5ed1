#include "services/localization/LocalizationBase.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Trace.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/SharedObject.h"
#include "services/localization/TextUtil.h"
#include "services/store/StoredValue.h"

namespace game {

namespace {

// a / d of the field's full transform to the stage.
double stageRatio(const rt::TextField& tf) {
    rt::Matrix m = tf.concatenatedMatrix();
    double r = m.a / m.d;
    return std::isfinite(r) ? r : 1;
}

double formatSize(const rt::TextField& tf) {
    auto f = tf.getTextFormat();
    if (f.size && std::isfinite(*f.size)) return *f.size;
    auto d = tf.defaultTextFormat();
    return d.size && std::isfinite(*d.size) ? *d.size : 12;
}

// Sizes below one point are shown at one point; the fit still counts them down.
void applyFormat(rt::TextField& tf, rt::TextFormat& fmt, int size) {
    fmt.size = std::max(1, size);
    tf.setTextFormat(fmt);
}

int toIntTowardZero(double d) {
    if (!std::isfinite(d)) return 0;
    return int(std::clamp(std::trunc(d), -1e9, 1e9));
}

}  // namespace

template <class Rec>
std::shared_ptr<LocalizationBase::Entry<Rec>> LocalizationBase::FieldList<Rec>::find(const rt::TextField* f) {
    auto it = byField.find(f);
    if (it == byField.end()) return nullptr;
    if (it->second->field.lock().get() == f) return it->second;
    // The field remembered here has gone and a new one took its place in memory.
    auto stale = it->second;
    byField.erase(it);
    order.erase(std::remove(order.begin(), order.end(), stale), order.end());
    return nullptr;
}

template <class Rec>
std::shared_ptr<LocalizationBase::Entry<Rec>> LocalizationBase::FieldList<Rec>::add(
    const rt::Ref<rt::TextField>& f) {
    auto e = std::make_shared<Entry<Rec>>();
    e->field = f;
    e->raw = f.get();
    order.push_back(e);
    byField[f.get()] = e;
    return e;
}

template <class Rec>
void LocalizationBase::FieldList<Rec>::drop(size_t index) {
    auto e = order[index];
    order.erase(order.begin() + long(index));
    auto it = byField.find(e->raw);
    if (it != byField.end() && it->second == e) byField.erase(it);
}

LocalizationBase::LocalizationBase() {
    _langSizeAdditive = {{"SV", -2}, {"FR", -1}, {"PL", -1}};
}

LocalizationBase::~LocalizationBase() = default;

int LocalizationBase::sizeCorrection(const std::string& code) const {
    auto it = _langSizeAdditive.find(code);
    return it == _langSizeAdditive.end() ? 0 : it->second;
}

int LocalizationBase::langNowIndex() const {
    for (size_t i = 0; i < _arrLang.size(); ++i)
        if (_arrLang[i] == _langNow) return int(i);
    return -1;
}

void LocalizationBase::addLanguage(std::string_view file, const std::string& iconLabel,
                                   const std::string& shortCode, const std::string& longName) {
    auto row = std::make_shared<LocLanguage>();
    row->strFile = decodeLanguageFile(file, "language file of \"" + iconLabel + "\"");
    row->iconLabel = iconLabel;
    row->short_ = shortCode;
    row->long_ = longName;
    row->language = textLanguageOf(iconLabel);
    _arrLang.push_back(row);
    languageAdded(row);
}

void LocalizationBase::loadCookiesOrUseOSlangOrSetDefault() {
    if (_arrLang.empty()) return;
    auto so = rt::SharedObject::getLocal(STORE_NAME);
    rt::Value stored = so->data().get(STORE_KEY);
    bool fromStore = stored.isString() && !stored.str().empty();
    // A damaged choice is said once: the language chosen below is stored over it.
    if (!stored.isNullish() && !fromStore)
        rt::traceError("store \"" + STORE_NAME + "\" " + STORE_KEY + ": " + describeStored(stored) +
                       " is no language code; the device's language is used");
    std::string code = fromStore ? stored.str() : rt::Capabilities::language();
    auto starts = utf8::starts(code);
    if (starts.size() > 2) code.resize(starts[2]);
    code = utf8::toUpper(code);

    int chosen = -1;
    // Two rows may share a code ("EN", "AR"): the row stored beside it says which one was chosen.
    if (fromStore) {
        rt::Value row = so->data().get(STORE_ROW_KEY);
        double d = row.isNumber() ? row.toNumber() : -1;
        bool inRange = d >= 0 && d < double(_arrLang.size()) && d == std::floor(d);
        if (inRange && _arrLang[size_t(d)]->short_ == code) chosen = int(d);
        if (!row.isNullish() && !inRange)
            rt::traceError("store \"" + STORE_NAME + "\" " + STORE_ROW_KEY + ": " + describeStored(row) +
                           " is no row of the language table; the code's last row is used");
    }
    for (int i = int(_arrLang.size()) - 1; chosen < 0 && i >= 0; --i)
        if (_arrLang[size_t(i)]->short_ == code) chosen = i;
    if (chosen < 0) chosen = 0;
    changeLang(_arrLang[size_t(chosen)]);
}

void LocalizationBase::changeLang(const std::shared_ptr<LocLanguage>& row) {
    if (!row) return;
    _langNow = row;
    int index = langNowIndex();
    rt::absorb([&] {
        auto so = rt::SharedObject::getLocal(STORE_NAME);
        so->data().set(STORE_KEY, row->short_);
        if (index >= 0) so->data().set(STORE_ROW_KEY, index);
        // Written on the store writer thread: a change never waits for the disk.
        so->flushSoon();
    });
    parseAndFillDic(row->strFile);
    // Fields laid out from now on (the rewrite below first) take the language's glyph forms.
    rt::TextField::setDefaultLanguage(row->language);
    redrawTextFieldsText();
    languageChanged(*row);
}

std::string LocalizationBase::applyCase(const std::string& text, const std::string& toCase,
                                        const std::string& lang) {
    if (toCase == CASE_UP) return utf8::toUpper(text, lang);
    if (toCase == CASE_LOW) return utf8::toLower(text, lang);
    if (toCase == CASE_UP_FIRST) return utf8::upFirstCase(text, true, lang);
    if (toCase == CASE_UP_FIRST_ALL) return utf8::upFirstCase(text, false, lang);
    return text;
}

void LocalizationBase::locText(const rt::Ref<rt::TextField>& tf, const std::string& dicKey, int maxLine,
                               bool setY, const std::string& toCase, bool toCenter) {
    if (!_langNow) return;
    if (!tf) {
        rt::traceError("localization: locText without a text field (key " + dicKey + ")");
        return;
    }
    int startSize = toIntTowardZero(formatSize(*tf)) + 1;
    auto entry = _redrawList.find(tf.get());
    if (!entry) {
        entry = _redrawList.add(tf);
        // A field is bound at its first call whatever setY says: a redraw reads everything
        // from the binding.
        setY = true;
    } else {
        setY = false;
    }
    if (setY) {
        Binding b;
        b.key = dicKey;
        b.middle = toIntTowardZero(tf->y() + tf->height() / 2);
        b.maxLine = std::clamp(maxLine, 1, 999);
        b.toCase = toCase;
        b.startSize = startSize;
        b.toCenter = toCenter;
        entry->rec = std::move(b);
    }
    const Binding& b = *entry->rec;
    std::string text = getTxt(b.key);
    if (text.empty()) text = "!!!" + b.key + "!!!";
    text = applyCase(text, b.toCase, _langNow->language);
    writeInArea(tf, text, b.maxLine, b.startSize, false, false, true);
    if (b.toCenter) tf->setY(-2 + b.middle - tf->textHeight() * stageRatio(*tf) / 2);
}

void LocalizationBase::writeInArea(const rt::Ref<rt::TextField>& tfRef, const std::string& str, int maxLine,
                                   int size, bool toCenter, bool setY, bool fromLoc) {
    if (!tfRef) {
        rt::traceError("localization: writeInArea without a text field");
        return;
    }
    rt::TextField& tf = *tfRef;
    rt::TextFormat fmt = tf.getTextFormat();
    fmt.bold = true;
    int W = toIntTowardZero(tf.width());
    int H = toIntTowardZero(tf.height());
    double middle = tf.y() + tf.height() / 2;

    auto area = _redrawListAreas.find(&tf);
    if (!area && !fromLoc) {
        area = _redrawListAreas.add(tfRef);
        // Recorded at the first direct call, so that a redraw never fits it from the arguments.
        setY = true;
    } else {
        setY = false;
    }
    size = size == -1 ? toIntTowardZero(formatSize(tf)) + 1 : size + 1;
    int startSize = size;
    if (!setY && area && area->rec) {
        middle = area->rec->middle;
        maxLine = area->rec->maxLine;
        size = area->rec->startSize;
        toCenter = area->rec->toCenter;
    }
    if (size < 0) size = 30;
    maxLine = std::clamp(maxLine, 1, 999);

    double ratio = stageRatio(tf);
    double percent = std::floor(ratio * 100 + 0.5);
    _dSclX = percent == 75 || percent == 80 ? 1.1 : 1;

    // An unwrapped text's height, and one line's width, scale with its size: to a fiftieth of
    // a pixel over every language's texts, and spacing that does not scale only adds to them. So
    // a size that the measures at a larger one, scaled down, put plainly past the box is passed
    // over unlaid, as the fit would reject it there: each size laid out is a font made anew.
    const bool scales = !tf.wordWrap() && fmt.letterSpacing.value_or(0) >= 0 &&
                        fmt.leading.value_or(0) >= 0 && fmt.indent.value_or(0) >= 0 &&
                        fmt.leftMargin.value_or(0) >= 0 && fmt.rightMargin.value_or(0) >= 0;
    double measuredW = 0, measuredH = 0;  // the unbroken text's at measuredAt (0: none yet)
    int measuredAt = 0;
    auto plainlyPast = [&](int at) {
        if (!measuredAt) return false;
        const double k = double(at) / measuredAt;
        return measuredH * k + 5 > H + 0.5 + 0.001 * H ||
               (maxLine == 1 && measuredW * k * _dSclX + 5 > W + 0.5 + 0.001 * W);
    };
    int lines = 10000, attempts = 0;
    while (lines > maxLine || tf.textHeight() + 5 > H || tf.textWidth() * _dSclX + 5 > W) {
        tf.setText(str);
        // Below the smallest readable size the text stays at it, over the box if it must: a
        // font size of 0 or less draws nothing.
        if (++attempts > 100 || size <= MIN_FIT_SIZE) break;
        --size;
        // Each size passed over counts as a try, as it would have.
        while (attempts < 100 && size > MIN_FIT_SIZE && plainlyPast(size)) {
            ++attempts;
            --size;
        }
        applyFormat(tf, fmt, size);
        if (scales) measuredW = tf.textWidth(), measuredH = tf.textHeight(), measuredAt = size;
        // Breaking the text only adds lines, so a text too tall as it stands is too tall after
        // the count: this size is rejected without it.
        if (tf.textHeight() + 5 > H) {
            lines = 10000;
            continue;
        }
        lines = claclLen(tf, fmt, maxLine);
    }
    applyFormat(tf, fmt, size + (_langNow ? sizeCorrection(_langNow->short_) : 0));
    if (setY && area) area->rec = AreaRecord{middle, maxLine, startSize, toCenter};
    if (toCenter) tf.setY(-2 + middle - tf.textHeight() * ratio / 2);
}

// The line count of the field's text at the current format, breaking it at blanks where a
// line grows wider than the field; a break inside a word adds 1000. The field is left
// showing the broken text.
//
// A line only grows wider as characters join it, and lines are laid out each on its own, so
// the character that makes the last line too wide is found by halving its stretch of text
// (laying out only that line) instead of measuring the whole text after every character.
// Once the count is past maxLine the caller rejects the text and starts again from the plain
// text, so the walk stops there.
int LocalizationBase::claclLen(rt::TextField& tf, const rt::TextFormat& fmt, int maxLine) {
    std::string whole = tf.text();
    tf.setText("");
    int wc = toIntTowardZero(tf.width());
    tf.setText(whole);
    tf.setTextFormat(fmt);
    if (toIntTowardZero(tf.textWidth() * _dSclX) <= wc) return 1;
    // Too wide for one line: at least two.
    if (maxLine < 2) return 2;

    auto tooWide = [&](const std::string& text) {
        tf.setText(text);
        tf.setTextFormat(fmt);
        return toIntTowardZero(tf.textWidth() * _dSclX) > wc;
    };
    auto starts = utf8::starts(whole);
    size_t total = starts.size();
    auto byteAt = [&](size_t k) { return k < total ? starts[k] : whole.size(); };

    std::string n;
    n.reserve(whole.size() + 8);
    int count = 1;
    size_t lineStart = 0;    // where the last line of n begins
    bool earlierFit = true;  // every line of n before the last fits the field
    // One line grew too wide: break it at the last blank, else in place of its last character.
    auto breakLine = [&]() {
        ++count;
        size_t blank = n.rfind(' ');
        if (blank != std::string::npos) {
            n[blank] = '\n';
            if (blank >= lineStart)
                lineStart = blank + 1;
            else
                earlierFit = false;  // an earlier line was broken; the last one is still too wide
        } else {
            n.resize(utf8::dropLast(n));
            n += '\n';
            lineStart = n.size();
            count += 1000;
        }
    };

    size_t k = 0;
    while (k < total) {
        if (!earlierFit) {
            n.append(whole, starts[k], byteAt(k + 1) - starts[k]);
            ++k;
            if (tooWide(n)) {
                breakLine();
                if (count > maxLine) return count;
            }
            continue;
        }
        size_t e = k;
        while (e < total && whole[starts[e]] != '\n') ++e;
        std::string line = n.substr(lineStart);
        auto with = [&](size_t j) { return line + whole.substr(starts[k], byteAt(k + j) - starts[k]); };
        if (e > k && tooWide(with(e - k))) {
            size_t lo = 1, hi = e - k;
            // The whole stretch is laid out now: where its characters end gives a first guess,
            // usually right, which two layouts confirm.
            size_t guess = guessFirstTooWide(tf, utf8::length(line), hi, wc);
            if (tooWide(with(guess))) {
                hi = guess;
                if (guess > 1 && tooWide(with(guess - 1)))
                    hi = guess - 1;
                else
                    lo = guess;
            } else {
                lo = guess + 1;
            }
            while (lo < hi) {
                size_t mid = lo + (hi - lo) / 2;
                if (tooWide(with(mid)))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            n.append(whole, starts[k], byteAt(k + lo) - starts[k]);
            k += lo;
            breakLine();
            if (count > maxLine) return count;
            continue;
        }
        // The rest of this line fits; a line break of the text itself starts a new line.
        n.append(whole, starts[k], byteAt(e) - starts[k]);
        k = e;
        if (k < total) {
            n += '\n';
            ++k;
            lineStart = n.size();
        }
    }
    tf.setText(n);
    tf.setTextFormat(fmt);
    return count;
}

// With the field showing a too-wide line whose first lineChars characters are already
// placed, the number j of the following characters (1 to most) after which the line's width
// first passes wc, judged from the character boxes of the current layout.
size_t LocalizationBase::guessFirstTooWide(const rt::TextField& tf, size_t lineChars, size_t most,
                                           int wc) const {
    if (most <= 1) return most;
    rt::Rectangle first = tf.getCharBoundaries(0);
    // The extent from the line's first character to the j-th following one, in either direction.
    auto over = [&](size_t j) {
        rt::Rectangle box = tf.getCharBoundaries(int(lineChars + j - 1));
        double extent = std::max(first.right(), box.right()) - std::min(first.x, box.x);
        return toIntTowardZero(extent * _dSclX) > wc;
    };
    size_t lo = 1, hi = most;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (over(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void LocalizationBase::redrawTextFieldsText() {
    for (size_t i = _redrawList.order.size(); i-- > 0;) {
        if (i >= _redrawList.order.size()) continue;
        auto field = _redrawList.order[i]->field.lock();
        if (!field) {
            _redrawList.drop(i);
            continue;
        }
        locText(field, {}, 0, false);
    }
    redrawAreas();
}

void LocalizationBase::redrawAreas() {
    for (size_t i = _redrawListAreas.order.size(); i-- > 0;) {
        if (i >= _redrawListAreas.order.size()) continue;
        auto field = _redrawListAreas.order[i]->field.lock();
        if (!field) {
            _redrawListAreas.drop(i);
            continue;
        }
        writeInArea(field, field->text(), 0, -1);
    }
}

}  // namespace game
