#pragma once
// The privacy page's text on its way to the viewer: the cleaning of a page answer (its line
// breaks, tabs and doubled blanks taken out, its body cut out), and the safe form every text
// passes before it reaches the viewer's HTML field, the cached one included: a few formatting
// tags, links to https only, valid UTF-8, at most 65,535 bytes (one UTF string file).
//   auto safe = game::privacytext::safeHtml(game::privacytext::clean(answer));
#include <cstddef>
#include <string>
#include <string_view>

namespace game::privacytext {

// What one UTF string file holds, and so the most the viewer lays out and caches.
constexpr size_t MAX_HTML = 65535;
// Tags open inside one another at most this deep; deeper ones are left out.
constexpr size_t MAX_DEPTH = 32;

// Characters (code points) of a UTF-8 text; a stray byte counts as one.
size_t length(std::string_view text);
// Valid UTF-8 without a NUL character: what a page answer must be to be read at all.
bool isText(std::string_view text);

// The page answer's cleaning, 500 rounds each taking out the first of each of: a doubled
// blank, a tab, "<br /><br />" (made one), "<br />"; then the text from the first "<body>"
// to the end of the first "</body>" after it (without "<body>" from the start, without
// "</body>" to the end). Linear in the text, however the rounds meet.
std::string clean(std::string_view page);

struct SafeHtml {
    std::string html;
    bool hasText = false;  // some character that is not a blank is shown
    bool cut = false;      // it did not fit in maxBytes and was cut at a tag or character
};
// Only p, br, b, strong, i, em, u, li, span, div, font (color, size) and a (an https href) are
// kept, headings become bold paragraphs; the content of script, style, head and their kind is
// dropped, every other tag left out with its content kept; a "<" that opens no tag is written
// "&lt;". Tags are balanced and nest at most MAX_DEPTH deep; the whole is at most maxBytes.
SafeHtml safeHtml(std::string_view html, size_t maxBytes = MAX_HTML);

// An https address that may go into a link: no blank, control character, quote or bracket.
bool isHttpsLink(std::string_view url);

}  // namespace game::privacytext
