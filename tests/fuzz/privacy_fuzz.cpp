// The privacy page on its way to the viewer: the cleaning gives what its 500 plain rounds give,
// and the safe form is valid UTF-8 within its cap, keeps only https links, and stays the same
// when it is made again from itself.
#include <string>

#include "consent/PrivacyText.h"
#include "runtime/text/HtmlText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string cleanByTheRounds(std::string s) {
    auto once = [&](const std::string& from, const std::string& to) {
        size_t at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
    };
    for (int i = 0; i < 500; ++i) {
        once("  ", "");
        once("\t", "");
        once("<br /><br />", "<br />");
        once("<br />", "");
    }
    size_t begin = s.find("<body>");
    if (begin == std::string::npos) begin = 0;
    size_t end = s.find("</body>", begin);
    end = end == std::string::npos ? s.size() : end + 7;
    return s.substr(begin, end - begin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace pt = game::privacytext;
    std::string_view page = fuzz::bytes(data, size);
    const std::string cleaned = pt::clean(page);
    if (size <= 2048) fuzz::expectSame("the cleaning left the rounds", cleaned, cleanByTheRounds(std::string(page)));
    const size_t cap = 64 + size % 4096;
    const pt::SafeHtml safe = pt::safeHtml(cleaned, cap);
    if (safe.html.size() > cap) fuzz::fail("the safe form passed its cap", safe.html, std::to_string(cap));
    fuzz::expectSame("the safe form is not valid UTF-8", safe.html, rt::text::sanitizeUtf8(safe.html));
    fuzz::expectSame("the safe form changed when made again", safe.html, pt::safeHtml(safe.html, cap).html);
    for (size_t at = safe.html.find("<a href=\""); at != std::string::npos; at = safe.html.find("<a href=\"", at + 1)) {
        size_t end = safe.html.find('"', at + 9);
        std::string_view href = std::string_view(safe.html).substr(at + 9, end - at - 9);
        if (!pt::isHttpsLink(href)) fuzz::fail("a link that is not https", href, safe.html);
    }
    return 0;
}
