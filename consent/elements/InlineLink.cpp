/*
 * Splits a text around its first link into the text to show, the link's character range and its
 * formats. The raw text is made valid UTF-8, the tag's bounds are found, and only then does
 * readFormats fill in the rest. A tag that is not closed returns early, with the text as written
 * and the reason in problem.
 */
#include "consent/elements/InlineLink.h"

#include <cctype>
#include <cmath>

#include "consent/PopupKeys.h"
#include "runtime/core/Value.h"
#include "runtime/text/HtmlText.h"

namespace game {

namespace {

// The text right after marker's first occurrence, or nullopt when it does not occur.
std::optional<std::string_view> after(std::string_view text, std::string_view marker) {
    size_t at = text.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    return text.substr(at + marker.size());
}

void readFormats(std::string_view text, InlineLink& link) {
    if (auto c = after(text, "color=")) {
        // Eight characters as an unsigned integer ("0xFF9715"); no number (a "#") gives black.
        double n = rt::stringToNumber(c->substr(0, 8));
        link.colour =
            std::isfinite(n) && n >= 0 ? uint32_t(std::fmod(std::trunc(n), 4294967296.0)) & 0xFFFFFF : 0;
    }
    // Only a value starting with 1 underlines; without the marker the link keeps its default.
    if (auto u = after(text, "underline=")) link.underline = !u->empty() && u->front() == '1';
    if (auto s = after(text, "textSize=")) {
        size_t n = 0;
        while (n < s->size() && (std::isdigit(static_cast<unsigned char>((*s)[n])) || (*s)[n] == '.')) ++n;
        double size = rt::stringToNumber(s->substr(0, n));
        // A value of 24.5px is read as 24.5, cut to 24 and then passed through boundTextSize. With
        // no digits the size stays as it was.
        if (n > 0 && std::isfinite(size)) link.size = int(boundTextSize(std::trunc(size)));
    }
    if (auto p = after(text, "onPress=[")) {
        size_t close = p->find(']');
        if (close == std::string_view::npos)
            link.problem = "a link's \"onPress=[\" without its \"]\": the link cannot be pressed";
        else
            link.onPress = std::string(p->substr(0, close));
    }
}

}  // namespace

InlineLink parseInlineLink(std::string_view raw) {
    InlineLink link;
    std::string text = rt::text::sanitizeUtf8(raw);
    size_t open = text.find("<a");
    if (open == std::string::npos) {
        link.shown = std::move(text);
        return link;
    }
    size_t close = text.find('>', open + 2);
    // The missing bracket is tested first because npos + 1 wraps to 0, which would start the
    // search at the beginning of the text.
    size_t endTag = close == std::string::npos ? close : text.find("</a>", close + 1);
    if (close == std::string::npos || endTag == std::string::npos) {
        link.problem = close == std::string::npos ? "a link tag without its \">\": shown as written"
                                                  : "a link without its \"</a>\": shown as written";
        link.shown = std::move(text);
        return link;
    }
    std::string_view view(text);
    std::string_view before = view.substr(0, open), inside = view.substr(close + 1, endTag - close - 1);
    link.shown = std::string(before) + std::string(inside) + std::string(view.substr(endTag + 4));
    // Counted in characters, not bytes: with "é " before a link around "ok", begin is 2 and end is
    // 4, although the tag starts at byte 3.
    link.begin = rt::text::utf8Length(before);
    link.end = link.begin + rt::text::utf8Length(inside);
    link.linked = link.end > link.begin;
    readFormats(view, link);
    // Comes after readFormats, so that an onPress read there is dropped and this problem replaces
    // the one it may have set.
    if (!link.linked) {
        link.problem = "an empty link: nothing to press";
        link.onPress.reset();
    }
    return link;
}

}  // namespace game
