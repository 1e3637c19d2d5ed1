// The popups' plain elements as a description shows them: the tint, pictures and vector
// backgrounds, texts with their inline link, buttons and their label, the bounds on sizes and
// scales, and descriptions that are partly broken but still leave the player a way on.
#include <gtest/gtest.h>

#include "consent/elements/GM.h"
#include "consent/elements/InlineLink.h"
#include "consent/elements/OrbButton.h"
#include "consent/elements/OrbPicture.h"
#include "consent/elements/OrbText.h"
#include "consent/elements/OrbVector.h"
#include "runtime/display/Bitmap.h"
#include "tests/consent/ElementTestSupport.h"

using consenttest::Popups;
using game::GM;

// Checks the popup elements from two sides. The tint and the link parser are called directly on
// tables of cases. The other tests parse a description, fetch the built elements by name and read
// back their fields, pictures and scales, and some then tap an element or run commands to see the
// engine's variables and popup change. Each test builds an engine of its own, so nothing carries
// over between them. Within a test the order counts: a later description or command acts on what
// the earlier ones left.
TEST(PopupElements, TheTintTurnsAColourIntoMultipliersOfTwoDecimals) {
    // Each channel / 255, rounded to hundredths: 0x97 = 151 gives 0.59, 0x15 = 21 gives 0.08.
    struct Case {
        // Text or a number: 16750357 is 0xFF9715 in decimal. Text that is no colour gives black,
        // and of a longer number the low 24 bits count, so #1FF9715 equals #FF9715.
        rt::Value colour;
        double r, g, b;
    } cases[] = {
        {"#FF9715", 1, 0.59, 0.08},  {"0xFF9715", 1, 0.59, 0.08},
        {16750357, 1, 0.59, 0.08},   {"#FFFFFF", 1, 1, 1},
        {"#808080", 0.5, 0.5, 0.5},  {"#000000", 0, 0, 0},
        {"honey", 0, 0, 0},          {"", 0, 0, 0},
        {"#1FF9715", 1, 0.59, 0.08},
    };
    for (const auto& c : cases) {
        rt::Sprite target;
        rt::ColorTransform before;
        // Values other than the defaults, so that a tint which replaced the whole transform
        // instead of its three multipliers would be noticed.
        before.alphaMultiplier = 0.5;
        before.redOffset = 12;
        target.setColorTransform(before);
        // Two steps: colourOf reads the number out of the value, then setColorHex splits it into
        // channels. 0x80 is 128, and 128 / 255 = 0.50196 becomes 0.5.
        GM::setColorHex(target, GM::colourOf(c.colour));
        const auto& ct = target.colorTransform();
        EXPECT_DOUBLE_EQ(ct.redMultiplier, c.r) << c.colour.toString();
        EXPECT_DOUBLE_EQ(ct.greenMultiplier, c.g) << c.colour.toString();
        EXPECT_DOUBLE_EQ(ct.blueMultiplier, c.b) << c.colour.toString();
        EXPECT_DOUBLE_EQ(ct.alphaMultiplier, 0.5);  // offsets and alpha stay
        EXPECT_DOUBLE_EQ(ct.redOffset, 12);
    }
}

// The parser returns the text without the tags, the range of the link in that shown text, its
// command list and a problem if the tag is faulty. A fault does not always cost the link: without
// the "]" the tags still go and the range stays, but there is nothing to press.
TEST(PopupElements, TheLinkParserShowsTheTextAndFindsOneLink) {
    struct Case {
        const char* text;
        const char* shown;
        // True also for a tag that carries a colour and no onPress: it marks a range to format,
        // not a range to press.
        bool linked;
        // Counted in the shown text, with the end excluded: in "See here." the link is 4 to 8 and
        // character 8 is the full stop.
        int begin, end;
        const char* onPress;  // null: not pressable
        bool problem;
    } cases[] = {
        {"See <a onPress=[goto=p2;]>here</a>.", "See here.", true, 4, 8, "goto=p2;", false},
        {"No link here.", "No link here.", false, 0, 0, nullptr, false},
        // Only the first link counts: the second keeps its tags.
        {"<a onPress=[goto=p2;]>one</a> or <a onPress=[goto=p3;]>two</a>",
         "one or <a onPress=[goto=p3;]>two</a>", true, 0, 3, "goto=p2;", false},
        {"<a color=0xFF9715>plain</a> link", "plain link", true, 0, 5, nullptr, false},
        // Broken tags: shown as written, never a link.
        {"See <a onPress=[goto=p2;] here", "See <a onPress=[goto=p2;] here", false, 0, 0, nullptr, true},
        {"See <a onPress=[goto=p2;]>here", "See <a onPress=[goto=p2;]>here", false, 0, 0, nullptr, true},
        {"See <a onPress=[goto=p2;>here</a>.", "See here.", true, 4, 8, nullptr, true},
        {"See <a onPress=[goto=p2;]></a>.", "See .", false, 4, 4, nullptr, true},
        {"<a", "<a", false, 0, 0, nullptr, true},
        // Characters, not bytes.
        {"Über <a onPress=[goto=p2;]>Daten</a>", "Über Daten", true, 5, 10, "goto=p2;", false},
    };
    for (const auto& c : cases) {
        game::InlineLink link = game::parseInlineLink(c.text);
        EXPECT_EQ(link.shown, c.shown) << c.text;
        EXPECT_EQ(link.linked, c.linked) << c.text;
        // A range has a meaning only where a link was found, so the numbers in the other rows are
        // not compared.
        if (c.linked) {
            EXPECT_EQ(link.begin, c.begin) << c.text;
            EXPECT_EQ(link.end, c.end) << c.text;
        }
        // The same marker stands for a missing list on both sides, so "no list" and an empty list
        // stay different.
        EXPECT_EQ(link.onPress.value_or("<none>"), c.onPress ? c.onPress : "<none>") << c.text;
        EXPECT_EQ(!link.problem.empty(), c.problem) << c.text;
    }
    // The formats, from the tag (from the whole text, in fact).
    struct Format {
        const char* text;
        uint32_t colour;
        bool underline;
        // A whole number kept within 6 to 120: 30.7 is cut to 30, 500 becomes 120 and 2 becomes 6.
        int size;  // 0: none
    } formats[] = {
        {"<a color=0xFF9715 underline=1 textSize=30.7>x</a>", 0xFF9715, true, 30},
        {"<a color=#FF9715 underline=0>x</a>", 0, false, 0},  // a "#" is no number: black
        {"<a textSize=500>x</a>", 0, false, 120},
        {"<a textSize=2>x</a>", 0, false, 6},
    };
    for (const auto& f : formats) {
        game::InlineLink link = game::parseInlineLink(f.text);
        // A missing colour and black both read as 0 here, so the rows without a colour expect 0 as
        // well.
        EXPECT_EQ(link.colour.value_or(0), f.colour) << f.text;
        EXPECT_EQ(link.underline, f.underline) << f.text;
        // 0 lies outside the bounds of 6 to 120, so it can only mean that the tag gave no size.
        EXPECT_EQ(link.size.value_or(0), f.size) << f.text;
    }
}

// The two lists prove their order by themselves. The link sets int_order to 1, and the text's list
// acts only if it finds 1 there. Run the other way round, the condition would fail, int_order
// would end at 1 and p1 would stay.
TEST(PopupElements, ALinkOpensItsPopupThenTheTextRunsItsOwnList) {
    Popups p;
    p.show(
        "txt_see:{ width:'600', height:'120', textSize:'30', "
        "onPress:'if (int_order == 1) [int_order=2; goto=p2;];', "
        "text:'See <a color=0xFF9715 underline=1 onPress=[int_order=1;]>here</a>.' }");
    auto txt = p.el<game::OrbText>("txt_see");
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->tf()->text(), "See here.");
    auto link = txt->tf()->getTextFormat(4, 8);
    // The fallback 1 is neither colour expected here, so a format without a colour fails both this
    // check and the one for black below.
    EXPECT_EQ(link.color.value_or(1), 0xFF9715u);
    EXPECT_TRUE(link.underline.value_or(false));
    EXPECT_EQ(txt->tf()->getTextFormat(0, 4).color.value_or(1), 0u);
    // The button covers "here", from its first character to the ".".
    auto btn = txt->linkButton();
    ASSERT_TRUE(btn);
    // Character 8 is the full stop after "here", so its left edge is where the link ends.
    rt::Rectangle h = txt->tf()->getCharBoundaries(4), dot = txt->tf()->getCharBoundaries(8);
    EXPECT_DOUBLE_EQ(btn->x(), h.x);
    EXPECT_DOUBLE_EQ(btn->y(), h.y);
    EXPECT_NEAR(btn->width(), dot.x - h.x, 0.01);
    // The button is invisible but still takes presses: the tap below has to hit it.
    EXPECT_DOUBLE_EQ(btn->alpha(), 0);
    p.tap(*btn);
    EXPECT_EQ(p.engine->getVal("int_order").toInt(), 2);  // the link first, then the text
    EXPECT_EQ(p.engine->popupOnShow(), "p2");

    // The Part's own example: the link opens popup p2.
    p.show("txt_see:{ width:'600', text:'See <a onPress=[goto=p2;]>here</a>.' }");
    // The last tap left p2 showing. Without this check the final one could pass although the new
    // link did nothing.
    ASSERT_EQ(p.engine->popupOnShow(), "p1");
    p.tap(*p.el<game::OrbText>("txt_see")->linkButton());
    EXPECT_EQ(p.engine->popupOnShow(), "p2");
}

// A format key on the element covers the whole text, link included, and wins over the same key in
// the tag. What the element does not set stays as the tag gave it.
TEST(PopupElements, FormatKeysRestyleTheWholeTextAndTheLinkKeepsItsUnderline) {
    Popups p;
    p.show(
        "txt_a:{ width:'600', text:'See <a color=0xFF9715 underline=1 textSize=40 "
        "onPress=[goto=p2;]>here</a>' "
        "textSize:'20', align:'center' } "
        "txt_b:{ width:'600', text:'See <a color=0xFF9715 onPress=[goto=p2;]>here</a>', color:'0x123456' } "
        "txt_c:{ width:'600', text:'Two <a onPress=[goto=p2;]>one</a> <a onPress=[goto=p3;]>two</a>' }");
    auto a = p.el<game::OrbText>("txt_a"), b = p.el<game::OrbText>("txt_b"), c = p.el<game::OrbText>("txt_c");
    auto linkA = a->tf()->getTextFormat(4, 8);
    // The tag asked for 40.
    EXPECT_EQ(linkA.size.value_or(0), 20);          // the element's size now
    EXPECT_EQ(linkA.color.value_or(0), 0xFF9715u);  // no colour of its own: the tag's stays
    EXPECT_TRUE(linkA.underline.value_or(false));
    EXPECT_EQ(a->tf()->getTextFormat(0, 8).align.value_or(""), "center");
    // Here the element has a colour, so the tag's 0xFF9715 gives way to it.
    EXPECT_EQ(b->tf()->getTextFormat(4, 8).color.value_or(0), 0x123456u);
    // One link wired; the second stays as written.
    EXPECT_EQ(c->tf()->text(), "Two one <a onPress=[goto=p3;]>two</a>");
    ASSERT_TRUE(c->linkButton());
    // The list belongs to the first link, matching the one whose tags were removed.
    EXPECT_EQ(c->linkButton()->onPress(), "goto=p2;");
    EXPECT_EQ(c->numChildren(), 2);  // the field and one button
}

TEST(PopupElements, TheButtonLabelIsCentredAndMovesWithItsSize) {
    Popups p;
    p.show(
        "btn_a:{} btn_b:{ textSize:'30', text:'Continue', onPress:'if (btn_b.bg.clicked == true) "
        "[int_seen=1;];' }");
    auto a = p.el<game::OrbButton>("btn_a"), b = p.el<game::OrbButton>("btn_b");
    ASSERT_TRUE(a && b);
    // Measured from the picture, so the expected places below follow its size instead of fixed
    // numbers.
    const double w = a->bg()->pictureWidth(), h = a->bg()->pictureHeight();
    EXPECT_GT(w, 200);
    EXPECT_GT(h, 60);
    // The label of a button whose description gives no text.
    EXPECT_EQ(a->txt()->tf()->text(), "Accept");
    // Made: 0.9 times the picture wide, 36 + 10 high, centred.
    EXPECT_DOUBLE_EQ(a->txt()->tf()->fieldWidth(), 0.9 * w);
    EXPECT_DOUBLE_EQ(a->txt()->tf()->fieldHeight(), 46);
    EXPECT_DOUBLE_EQ(a->txt()->x(), (w - 0.9 * w) / 2);
    EXPECT_DOUBLE_EQ(a->txt()->y(), (h - 46) / 2);
    // textSize 30: 40 high at y = 3 + (h - 50) / 2, x and width kept.
    EXPECT_DOUBLE_EQ(b->txt()->tf()->fieldHeight(), 40);
    // For a picture 100 high this gives 3 + 25 = 28, while the label as made would sit at (100 -
    // 46) / 2 = 27.
    EXPECT_DOUBLE_EQ(b->txt()->y(), 3 + (h - 50) / 2);
    EXPECT_DOUBLE_EQ(b->txt()->x(), (w - 0.9 * w) / 2);
    EXPECT_DOUBLE_EQ(b->txt()->tf()->fieldWidth(), 0.9 * w);
    EXPECT_EQ(b->txt()->tf()->getTextFormat().size.value_or(0), 30);
    // The press lands on the picture: its own clicked is set before the button's list runs.
    p.tap(*b);
    EXPECT_TRUE(b->bg()->clicked);
    EXPECT_TRUE(b->clicked);
    // This is what proves the order: the list sets int_seen only if bg.clicked was already true
    // when it ran. The two flags above would read the same either way after the tap.
    EXPECT_EQ(p.engine->getVal("int_seen").toInt(), 1);
}

// A size from the description belongs to the element, not to the picture it shows at the moment.
// An unknown name leaves the element in place with nothing in it and traces one line.
TEST(PopupElements, PicturesKeepTheirSizeAcrossPicturesAndUnknownNamesShowNothing) {
    Popups p;
    p.show(
        "pic_a:{ width:'200', defPic:'BmpBgHoney' } pic_b:{ defPic:'BmpBgHoney', height:'50' } "
        "pic_c:{ defPic:'BmpNone' } pic_d:{ defPic:'BmpFlagUp', color:'#FF0000', scale:'0.5' } "
        "vec_a:{ width:'300', defPic:'VecBgBlue' } vec_b:{ defPic:'VecBgHoney' } vec_c:{ defPic:'VecNone' }");
    auto a = p.el<game::OrbPicture>("pic_a"), b = p.el<game::OrbPicture>("pic_b");
    // A tolerance, because the size is a product of floating-point factors.
    EXPECT_NEAR(a->pictureWidth(), 200, 1e-9);
    EXPECT_NEAR(b->pictureHeight(), 50, 1e-9);
    EXPECT_EQ(a->bitmap()->bitmapData(), b->bitmap()->bitmapData());  // one shared picture
    EXPECT_FALSE(p.el<game::OrbPicture>("pic_c")->bitmap()->bitmapData());
    EXPECT_TRUE(p.t.traced("no built-in picture 'BmpNone'"));
    auto d = p.el<game::OrbPicture>("pic_d");
    // Pure red multiplies green by 0.
    EXPECT_DOUBLE_EQ(d->colorTransform().greenMultiplier, 0);
    EXPECT_DOUBLE_EQ(d->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(d->scaleY(), 0.5);
    auto va = p.el<game::OrbVector>("vec_a"), vb = p.el<game::OrbVector>("vec_b");
    ASSERT_TRUE(va->mc() && vb->mc());
    EXPECT_NEAR(va->mc()->width(), 300, 1e-9);
    // Unlike the bitmaps above, which share their data, clips are display objects and each element
    // needs its own.
    EXPECT_NE(va->mc(), vb->mc());  // a new clip for each
    // Swaps the clip of an element that already has a width, so mc() must be read again
    // afterwards.
    p.engine->runCommands("vec_a.defPic=str_VecBgHoney;");
    EXPECT_NEAR(va->mc()->width(), 300, 1e-9);  // kept for the next clip
    EXPECT_FALSE(p.el<game::OrbVector>("vec_c")->mc());
    EXPECT_TRUE(p.t.traced("no built-in background 'VecNone'"));
}

// Values out of range are pulled to the nearest bound, not refused: scales to 0 to 4, text sizes
// to 6 to 120, widths and heights to 0 to 4096.
TEST(PopupElements, SizesAndScalesStayWithinBounds) {
    Popups p;
    // Parsed directly, because show() only fills p1 and these keys stand beside the popup group.
    p.engine->parse(
        "btnMainConsent.scaleX:'50', curPopUp.scaleY:'1', popup_group:{ p1:{ "
        "txt_big:{ textSize:'500' } txt_small:{ textSize:'1' } btn_big:{ textSize:'900' } "
        "pic_huge:{ defPic:'BmpBgHoney', scale:'10', width:'100000' } pic_flip:{ scaleX:'-2', scaleY:'9' } "
        "txt_wide:{ width:'1e9', height:'-5' } } }");
    EXPECT_DOUBLE_EQ(p.engine->btnMainConsent->scaleX(), 4);
    EXPECT_EQ(p.el<game::OrbText>("txt_big")->textSize(), 120);
    EXPECT_EQ(p.el<game::OrbText>("txt_small")->textSize(), 6);
    // The button passes its textSize on to its label, which applies the bound.
    EXPECT_EQ(p.el<game::OrbButton>("btn_big")->txt()->textSize(), 120);
    auto huge = p.el<game::OrbPicture>("pic_huge");
    EXPECT_DOUBLE_EQ(huge->scaleX(), 4);
    // The width is bounded apart from the scale: 4096 is the picture's own width, before the scale
    // of 4.
    EXPECT_NEAR(huge->pictureWidth(), 4096, 1e-9);
    EXPECT_DOUBLE_EQ(p.el("pic_flip")->scaleX(), 0);
    EXPECT_DOUBLE_EQ(p.el("pic_flip")->scaleY(), 4);
    auto wide = p.el<game::OrbText>("txt_wide");
    EXPECT_DOUBLE_EQ(wide->tf()->fieldWidth(), 4096);
    EXPECT_DOUBLE_EQ(wide->tf()->fieldHeight(), 0);
    // A command meets the same bound as the description: 9 becomes 4, and the variable holds the
    // bounded value, not the 9.
    p.engine->runCommands("btnMainConsent=9;");
    EXPECT_DOUBLE_EQ(p.engine->btnMainConsent->scaleX(), 4);
    EXPECT_EQ(p.engine->getVal("int_btn_consent").toInt(), 4);
}

TEST(PopupElements, AStoredConsentButtonScaleIsBoundedAtTheNextStart) {
    auto dir = testsupport::freshDir("consent-scale");
    // Written before the engine exists, since the stored level is read at the start. The 1000
    // stands for a value that never passed the bound.
    testsupport::spit(
        dir / "stores" / "orbEU.json",
        R"({"defaultSettingsData": "onStart:'int_seen=1;'", "level": {"int_agree": 1, "int_btn_consent": 1000}})");
    consenttest::Consent t("http://127.0.0.1:9/", dir);
    t.start();
    EXPECT_DOUBLE_EQ(t.front().btnMainConsent()->scaleX(), 4);
}

// Unknown kinds, missing pictures, a text of 10,000 characters, links with no end and keys of
// the wrong type: each shows what it can, each fault is one traced line, and Accept still ends
// the popups.
TEST(PopupElements, ABrokenDescriptionStillLeavesAWayOn) {
    Popups p;
    std::string longText(10000, 'a');
    // A space at 50, 101, 152 and so on gives words of 50 letters that can wrap. Characters are
    // replaced, not added, so the length stays 10,000.
    for (size_t i = 50; i < longText.size(); i += 51) longText[i] = ' ';
    p.show(
        "img_logo:{ defPic:'BmpBgHoney' } pic_gone:{ defPic:'BmpMissing' } vec_gone:{ defPic:'VecMissing' } "
        "txt_long:{ width:'800', height:'200', text:'" +
        longText +
        "' } "
        "txt_open:{ text:'Read <a onPress=[goto=privacy;]>this' } "
        "txt_unclosed:{ text:'Read <a onPress=[goto=privacy;>this</a> now' } "
        "txt_types:{ textSize:'big', width:'wide', align:'middle', color:'red' } "
        "pic_types:{ defPic:'BmpBgDark', scale:'x', width:'?' } "
        "scroll_y:{ ageAdult:'old' } prtask_g:{ errorMax:'many', version:'two' } "
        "btn_accept:{ textSize:'huge', text:'Accept', onPress:'int_agree=1; goto=game;' }");
    // Parts of the expected trace lines; each names the element and the key at fault, so a failure
    // shows which one went unreported.
    for (const char* line :
         {"element 'img_logo' skipped", "no built-in picture 'BmpMissing'",
          "no built-in background 'VecMissing'", "text 'txt_open': a link without its",
          "text 'txt_unclosed': a link's \"onPress=[\" without its \"]\"", "txt_types' textSize",
          "txt_types' width", "txt_types' align", "txt_types' color", "pic_types' scale", "pic_types' width",
          "scroll_y' ageAdult", "prtask_g' errorMax", "prtask_g' version", "btn_accept' textSize"})
        EXPECT_TRUE(p.t.traced(line)) << line;
    EXPECT_EQ(p.el<game::OrbText>("txt_long")->tf()->text().size(), 10000u);
    // With no closing tag the end of the link is unknown, so the whole text stays as written. In
    // txt_unclosed below, both tags are there and go, and only the press is lost.
    EXPECT_EQ(p.el<game::OrbText>("txt_open")->tf()->text(), "Read <a onPress=[goto=privacy;]>this");
    EXPECT_FALSE(p.el<game::OrbText>("txt_open")->linkButton());
    EXPECT_EQ(p.el<game::OrbText>("txt_unclosed")->tf()->text(), "Read this now");
    EXPECT_FALSE(p.el<game::OrbText>("txt_unclosed")->linkButton());
    auto accept = p.el<game::OrbButton>("btn_accept");
    ASSERT_TRUE(accept);
    // The refused textSize must not cost the button its onPress: this tap is the player's way out.
    p.tap(*accept);
    EXPECT_EQ(p.engine->getVal("int_agree").toInt(), 1);
    // An empty name means that no popup is showing: goto=game ended them.
    EXPECT_EQ(p.engine->popupOnShow(), "");
}
