// The privacy page's cleaning (held to a plain reading of its 500 rounds on random texts) and
// the safe form: what tags, links and bytes reach the viewer's field.
#include <gtest/gtest.h>

#include <random>

#include "consent/PrivacyText.h"
#include "runtime/text/HtmlText.h"
#include "tests/consent/PrivacyRounds.h"

namespace pt = game::privacytext;
using privacytest::cleanByTheRounds;

namespace {

// The search goes on one character after each find, so overlapping finds count too. The tags
// counted here can't overlap, so for them it is the plain number.
size_t occurrences(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// In the second case the tabs go, four blanks go as two pairs, and three blanks lose one pair and
// keep one. In the third, removing the blanks brings two breaks together, which then go as well.
TEST(PrivacyText, CleaningTakesOutBreaksTabsAndDoubledBlanksAndCutsOutTheBody) {
    struct Case {
        std::string page, clean;
    } cases[] = {
        {"a<br /><br /><br />b", "ab"},  // three in a row: none left
        {"a\t\tb    c   d", "abc d"},    // an odd run of blanks keeps one
        {"<br />  <br />x", "x"},        // a gap closed by the blanks' removal
        {"<html><head><title>t</title></head><body><p>hi</p></body></html>", "<body><p>hi</p></body>"},
        {"<head></head><body>to the end", "<body>to the end"},           // no </body>: to its end
        {"from the start</body><p>after</p>", "from the start</body>"},  // no <body>: from its start
        {"<p>a</p></body><body>b</body>", "<body>b</body>"},             // the first </body> after <body>
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pt::clean(c.page), c.clean) << c.page;
}

TEST(PrivacyText, CleaningStopsAfterFiveHundredRoundsAsTheRoundsSay) {
    // Each round takes two breaks (a pair made one, then one) and one doubled blank.
    EXPECT_EQ(pt::clean(repeat("<br />", 1200)), repeat("<br />", 200));
    // One pair goes in each round: 1,200 - 2 * 500 = 200 blanks are left.
    EXPECT_EQ(pt::clean(std::string(1200, ' ')), std::string(200, ' '));
}

TEST(PrivacyText, CleaningAgreesWithThePlainRoundsOnRandomTexts) {
    // The seed is fixed and the engine's sequence is set by the standard, so a failing text comes
    // up again on every run. Taking remainders keeps it so; the library's distributions may differ
    // between platforms.
    std::mt19937 random(7);
    // Some pieces are parts of a break, so that breaks also form across pieces or only once a
    // blank or tab between them has gone. That is where a single pass and the rounds would be most
    // likely to differ.
    const std::vector<std::string> pieces = {" ", "  ", "\t", "<br />", "<br /><br />", "<br", " />",
                                             "a", "<",  "/>", "<body>", "</body>",      "b r"};
    for (int n = 0; n < 300; ++n) {
        std::string page;
        size_t len = n < 280 ? random() % 400 : 2000 + random() % 2000;  // the last ones pass the 500 rounds
        for (size_t i = 0; i < len; ++i) page += pieces[random() % pieces.size()];
        // The rounds are the reference here: a change to what clean takes out needs the same
        // change in cleanByTheRounds.
        ASSERT_EQ(pt::clean(page), cleanByTheRounds(page)) << page;
    }
}

// A script goes with its content, but a refused link or image loses only its tag and the words
// stay. A script that is never closed loses its tag alone, so the rest of the page isn't
// swallowed.
TEST(PrivacyText, OnlyFormattingTagsAndHttpsLinksReachTheField) {
    // Crossed tags are put right by closing the inner one first: when the bold ends, the italic
    // inside it is closed too, and the italic's own late closing tag is dropped.
    struct Case {
        std::string html, safe;
    } cases[] = {
        {"<p>Hi <b>there</b></p>", "<p>Hi <b>there</b></p>"},
        {"<p>a<script>alert(1)</script>b</p>", "<p>ab</p>"},
        {"<p>a<SCRIPT src=x>alert(1)</Script >b</p>", "<p>ab</p>"},
        {"<p><img src=\"x.png\" onerror=\"go()\">pic</p>", "<p>pic</p>"},
        {"<a href=\"https://www.vorelune.example/privacy\" target=\"_blank\">us</a>",
         "<a href=\"https://www.vorelune.example/privacy\">us</a>"},
        {"<a href=\"javascript:alert(1)\">x</a>", "x"},
        {"<a href='file:///etc/passwd'>x</a>", "x"},
        {"<a href=\"http://www.vorelune.example/\">x</a>", "x"},
        {"<a href=\"https://x.example/ onclick=go()\">x</a>", "x"},
        {"<p onclick=\"go()\" align=\"center\" style=\"x\">c</p>", "<p align=\"center\">c</p>"},
        {"<font color=\"#ff0000\" face=\"Evil\" size=\"+2\">f</font>",
         "<font color=\"#ff0000\" size=\"+2\">f</font>"},
        {"<h2>Title</h2>text", "<p><b>Title</b></p>text"},
        {"<b><i>x</b>y</i>", "<b><i>x</i></b>y"},
        {"1 < 2 and <3", "1 &lt; 2 and &lt;3"},
        {"<!-- a comment --><!DOCTYPE html>kept", "kept"},
        {"<br /><BR>", "<br><br>"},
        {"<style>p{}</style><title>t</title><iframe src=x></iframe>text", "text"},
        {"<script>never closed", "never closed"},
    };
    for (const auto& c : cases) EXPECT_EQ(pt::safeHtml(c.html).html, c.safe) << c.html;
}

TEST(PrivacyText, TagsNestAtMostThirtyTwoDeepAndAreAlwaysBalanced) {
    // Of 5,000 bold tags 32 are kept, and the surplus closing tags must not appear either. The
    // italic after them shows that the depth is free again once they are closed.
    std::string deep = repeat("<b>", 5000) + "deep" + repeat("</b>", 5000) + "<i>open";
    pt::SafeHtml safe = pt::safeHtml(deep);
    EXPECT_EQ(occurrences(safe.html, "<b>"), pt::MAX_DEPTH);
    EXPECT_EQ(occurrences(safe.html, "</b>"), pt::MAX_DEPTH);
    EXPECT_NE(safe.html.find("deep"), std::string::npos);
    // 3 + 4 + 4 = 11 characters: the tag left open in the input is closed at the end.
    EXPECT_EQ(safe.html.substr(safe.html.size() - 11), "<i>open</i>");
}

TEST(PrivacyText, AnyInputGivesValidBalancedTextWithinTheCap) {
    std::mt19937 random(11);
    // Whole tags, halves of tags, a lone quote, a byte that is not UTF-8 and a zero byte. The zero
    // needs the count form of the string, since a plain literal would end before it.
    const std::vector<std::string> pieces = {"<b>",
                                             "</b>",
                                             "<a href=\"https://x.example/\">",
                                             "</a>",
                                             "<p",
                                             ">",
                                             "\"",
                                             "<script>",
                                             "</script>",
                                             "&amp;",
                                             "&",
                                             "é",
                                             "\xff",
                                             std::string(1, '\0'),
                                             "<font color=#fff>",
                                             "text "};
    for (int n = 0; n < 200; ++n) {
        std::string junk;
        size_t len = random() % 3000;
        for (size_t i = 0; i < len; ++i) junk += pieces[random() % pieces.size()];
        // The cap is far below what most of these inputs come to, so cutting is tested along with
        // the cleaning.
        pt::SafeHtml safe = pt::safeHtml(junk, 2000);
        ASSERT_LE(safe.html.size(), 2000u);
        // A text that sanitizing leaves unchanged was valid UTF-8 already.
        ASSERT_EQ(rt::text::sanitizeUtf8(safe.html), safe.html);
        // A second pass has to change nothing. It would if a tag were left open, an entity were
        // escaped twice, or the closing tags went over the cap.
        ASSERT_EQ(pt::safeHtml(safe.html, 2000).html, safe.html) << junk;  // already in its safe form
    }
}

TEST(PrivacyText, ALongTextIsCutAtACharacterWithItsTagsClosed) {
    // Each piece has 13 bytes, 130,000 in all. It holds a letter of two bytes and an entity of
    // five, so a cut at a fixed byte could fall inside either.
    std::string page = "<p><b>" + repeat("é and &amp; ", 10000) + "</b></p>";
    pt::SafeHtml safe = pt::safeHtml(page);
    EXPECT_TRUE(safe.cut);
    EXPECT_LE(safe.html.size(), pt::MAX_HTML);
    // The last 8 characters are the two closing tags, and the check above counts them within the
    // cap, so room has to be kept for them when the text is cut.
    EXPECT_EQ(safe.html.substr(safe.html.size() - 8), "</b></p>");
    EXPECT_EQ(rt::text::sanitizeUtf8(safe.html), safe.html);
    EXPECT_FALSE(pt::safeHtml("<p>short</p>").cut);
}

TEST(PrivacyText, WhatCountsAsText) {
    EXPECT_TRUE(pt::isText("plain é"));
    // The length 9 is given because the string would otherwise end at its zero byte and be plain
    // text.
    EXPECT_FALSE(pt::isText(std::string("nul\0in it", 9)));
    EXPECT_FALSE(pt::isText("\xff\xfe broken"));
    // Characters are counted, not bytes, and tags count as well: 1 + 3 = 4, though the string has
    // 5 bytes.
    EXPECT_EQ(pt::length("é<b>"), 4u);
    // Neither the content of a script nor a paragraph holding just a blank counts as text.
    EXPECT_FALSE(pt::safeHtml("<script>x</script><p> </p>").hasText);
    EXPECT_TRUE(pt::safeHtml("<p>a</p>").hasText);
}
