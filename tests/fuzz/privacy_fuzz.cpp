// The privacy page on its way to the viewer: the cleaning gives what its 500 plain rounds give,
// and the safe form is valid UTF-8 within its cap, keeps only https links, and stays the same
// when it is made again from itself.
#include <string>

#include "consent/PrivacyText.h"
#include "runtime/text/HtmlText.h"
#include "tests/consent/PrivacyRounds.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace pt = game::privacytext;
    std::string_view page = fuzz::bytes(data, size);
    const std::string cleaned = pt::clean(page);
    if (size <= 2048)
        fuzz::expectSame("the cleaning left the rounds", cleaned,
                         privacytest::cleanByTheRounds(std::string(page)));
    const size_t cap = 64 + size % 4096;
    const pt::SafeHtml safe = pt::safeHtml(cleaned, cap);
    if (safe.html.size() > cap) fuzz::fail("the safe form passed its cap", safe.html, std::to_string(cap));
    fuzz::expectSame("the safe form is not valid UTF-8", safe.html, rt::text::sanitizeUtf8(safe.html));
    fuzz::expectSame("the safe form changed when made again", safe.html, pt::safeHtml(safe.html, cap).html);
    for (size_t at = safe.html.find("<a href=\""); at != std::string::npos;
         at = safe.html.find("<a href=\"", at + 1)) {
        size_t end = safe.html.find('"', at + 9);
        std::string_view href = std::string_view(safe.html).substr(at + 9, end - at - 9);
        if (!pt::isHttpsLink(href)) fuzz::fail("a link that is not https", href, safe.html);
    }
    return 0;
}
