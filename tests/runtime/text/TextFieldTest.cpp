#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextLayout.h"
#include "runtime/text/TextRender.h"

using namespace rt;

namespace {

struct TextTest : ::testing::Test {
    Runtime rt{[] {
        RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};

    Ref<TextField> field(const std::string& text, double size = 20, bool bold = false) {
        auto tf = make<TextField>();
        TextFormat f;
        f.size = size;
        f.bold = bold;
        tf->setDefaultTextFormat(f);
        tf->setText(text);
        return tf;
    }
    int errorLines() const {
        int n = 0;
        for (auto& l : rt.traceLines()) n += l.rfind("@error", 0) == 0;
        return n;
    }
};

TEST_F(TextTest, ExtentsGrowWithSizeTextAndBold) {
    double lastW = 0, lastH = 0;
    for (double size : {8, 12, 20, 36, 60}) {
        auto tf = field("Princess", size);
        EXPECT_GT(tf->textWidth(), lastW) << size;
        EXPECT_GT(tf->textHeight(), lastH) << size;
        // A size-N em is N pixels: the line is a little taller than the size, never twice it.
        EXPECT_GT(tf->textHeight(), size);
        EXPECT_LT(tf->textHeight(), size * 2);
        lastW = tf->textWidth();
        lastH = tf->textHeight();
    }
    EXPECT_LT(field("Prin", 20)->textWidth(), field("Princess", 20)->textWidth());
    EXPECT_GT(field("Princess", 20, true)->textWidth(), field("Princess", 20)->textWidth() * 1.03);
    auto empty = field("", 20);
    EXPECT_EQ(empty->textWidth(), 0);
    EXPECT_EQ(empty->numLines(), 1);
}

TEST_F(TextTest, AutoSizeFollowsTextAndKeepsItsAnchor) {
    struct Case {
        std::string mode;
        double anchor;  // 0 left, 0.5 centre, 1 right
    };
    for (auto c : {Case{TextFieldAutoSize::LEFT, 0}, Case{TextFieldAutoSize::CENTER, 0.5},
                   Case{TextFieldAutoSize::RIGHT, 1}}) {
        auto tf = field("Hi", 20);
        tf->setX(50);
        tf->setY(10);
        tf->setFieldSize(200, 100);
        double anchorX = 50 + 200 * c.anchor;
        tf->setAutoSize(c.mode);
        EXPECT_DOUBLE_EQ(tf->fieldWidth(), tf->textWidth() + 4) << c.mode;
        EXPECT_DOUBLE_EQ(tf->fieldHeight(), tf->textHeight() + 4) << c.mode;
        EXPECT_NEAR(tf->x() + tf->fieldWidth() * c.anchor, anchorX, 1e-9) << c.mode;
        tf->setText("A much longer greeting");
        EXPECT_DOUBLE_EQ(tf->fieldWidth(), tf->textWidth() + 4) << c.mode;
        EXPECT_NEAR(tf->x() + tf->fieldWidth() * c.anchor, anchorX, 1e-9) << c.mode;
        EXPECT_EQ(tf->y(), 10);
    }
    // Wrapping: the width stays, the height follows the lines.
    auto tf = field("one two three four five six seven eight nine ten", 20);
    tf->setFieldSize(120, 10);
    tf->setWordWrap(true);
    tf->setAutoSize(TextFieldAutoSize::LEFT);
    EXPECT_EQ(tf->fieldWidth(), 120);
    EXPECT_GT(tf->numLines(), 2);
    EXPECT_DOUBLE_EQ(tf->fieldHeight(), tf->textHeight() + 4);
    EXPECT_THROW(tf->setAutoSize("sideways"), ArgumentError);
}

TEST_F(TextTest, LinesWrapAndBreak) {
    const std::string words = "the pony eats hay and the princess brushes her mane every morning";
    auto tf = field(words, 16);
    tf->setFieldSize(100, 300);
    EXPECT_EQ(tf->numLines(), 1);  // no wrapping: one long line
    EXPECT_GT(tf->textWidth(), 96);
    tf->setWordWrap(true);
    int lines = tf->numLines();
    EXPECT_GE(lines, 4);
    EXPECT_LE(tf->textWidth(), 96);
    EXPECT_EQ(tf->getLineIndexOfChar(0), 0);
    EXPECT_EQ(tf->getLineIndexOfChar(tf->length() - 1), lines - 1);
    EXPECT_EQ(tf->getLineIndexOfChar(tf->length()), -1);
    double wrappedHeight = tf->textHeight();
    tf->setFieldSize(400, 300);  // a wider box re-flows
    EXPECT_LT(tf->numLines(), lines);
    EXPECT_LT(tf->textHeight(), wrappedHeight);

    for (std::string breaks : {"a\rb\rc", "a\nb\nc", "a\r\nb\r\nc"}) {
        auto b = field(breaks, 16);
        EXPECT_EQ(b->numLines(), 3) << breaks;
        EXPECT_EQ(b->getLineIndexOfChar(b->length() - 1), 2);
    }
}

TEST_F(TextTest, EveryShippedLanguageLaysOutWithItsOwnGlyphs) {
    const std::vector<std::pair<const char*, const char*>> samples = {
        {"en", "Brush the pony's mane"},
        {"fr", "Brossez la crinière du poney, s'il vous plaît"},
        {"de", "Bürste die Mähne des Ponys, großartig"},
        {"es", "Cepilla la crin del poni, ¡qué bonito! ñ"},
        {"pt", "Escove a crina do pônei, ação"},
        {"it", "Spazzola la criniera del pony, perché"},
        {"nl", "Borstel de manen van de pony, één"},
        {"sv", "Borsta ponnyns man, så härligt"},
        {"pl", "Wyczesz grzywę kucyka, źrebię żółć"},
        {"tr", "Midillinin yelesini tara, güzel ışık"},
        {"ru", "Расчешите гриву пони"},
        {"uk", "Розчешіть гриву поні, їжак"},
        {"ar", "مشط عرف المهر"},
        {"he", "סרקו את רעמת הפוני"},
        {"th", "แปรงขนแผงคอของม้าแคระ"},
        {"hi", "टट्टू के अयाल में कंघी करें"},
        {"zh-Hans", "给小马梳理鬃毛"},
        {"zh-Hant", "給小馬梳理鬃毛"},
        {"ja", "ポニーのたてがみをとかしましょう"},
        {"ko", "조랑말의 갈기를 빗어 주세요"},
        {"id", "Sikat surai kuda poni"},
        {"ms", "Berus surai kuda padi"},
        {"vi", "Chải bờm cho chú ngựa nhỏ, thật đẹp"},
    };
    for (auto& [lang, sample] : samples) {
        auto tf = field(sample, 24);
        const auto& lay = tf->layout();
        EXPECT_EQ(lay.unknownGlyphs, 0) << lang;
        EXPECT_GT(tf->textWidth(), 24) << lang;
        EXPECT_EQ(tf->numLines(), 1) << lang;
    }
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(TextTest, MissingGlyphsAndUnknownFacesNeverFail) {
    // A face that is not installed measures as the base face, with no error.
    auto base = field("Saddle up", 20);
    auto other = make<TextField>();
    TextFormat f;
    f.size = 20;
    f.font = "Some Design Font";
    other->setDefaultTextFormat(f);
    other->setText("Saddle up");
    EXPECT_DOUBLE_EQ(other->textWidth(), base->textWidth());
    EXPECT_EQ(other->getTextFormat().font, "Some Design Font");
    EXPECT_EQ(errorLines(), 0);
    // Characters no font has: laid out anyway, reported once.
    auto odd = field("\xF4\x8F\xBF\xBD and \xF3\xB0\x80\x80", 20);
    EXPECT_GT(odd->textWidth(), 0);
    auto odd2 = field("\xF3\xB0\x80\x81", 20);
    EXPECT_GT(odd2->textWidth(), 0);
    EXPECT_EQ(errorLines(), 1);
}

// Without Noto Sans (a machine set up by hand) text still lays out with what is there, and the
// trace says once what is missing. Fonts are read once per process, so this runs in a fresh one.
TEST(TextFonts, MissingBaseFontIsTracedOnceAndTextStillLaysOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* tmp = std::getenv("GLIM_TEST_TMP");
    std::filesystem::path dir =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("fonts-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "files");
    std::filesystem::create_directories(dir / "cache");
    // One face that is not the base one, where the machine has it.
    bool haveFace = false;
    for (const char* f : {"/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(f)) {
            std::filesystem::create_symlink(f, dir / "files" / std::filesystem::path(f).filename());
            haveFace = true;
            break;
        }
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "files").string() << "</dir><cachedir>"
        << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    const std::string conf = (dir / "fonts.conf").string();
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            std::vector<std::string> errors;
            RuntimeOptions o;
            o.traceSink = [&](std::string_view l) {
                if (l.rfind("@error", 0) == 0) errors.emplace_back(l);
            };
            Runtime rt(o);
            auto a = make<TextField>();
            a->setText("Saddle up");
            auto b = make<TextField>();
            b->setText("and ride");
            bool ok = a->numLines() == 1 && b->numLines() == 1 && errors.size() == 1 &&
                      (!haveFace || (a->textWidth() > 20 && b->textWidth() > 20));
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::fprintf(stderr, "widths %g %g\n", a->textWidth(), b->textWidth());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "font \"Noto Sans\" is not installed");
    std::filesystem::remove_all(dir);
}

TEST_F(TextTest, RangeFormatsAndCharacterBoxes) {
    auto tf = field("small BIG small", 12);
    TextFormat big;
    big.size = 30;
    big.bold = true;
    big.color = 0xFF0000;
    tf->setTextFormat(big, 6, 9);
    EXPECT_EQ(tf->getTextFormat(7).size, 30);
    EXPECT_EQ(tf->getTextFormat(7).bold, true);
    EXPECT_EQ(tf->getTextFormat(0).size, 12);
    EXPECT_EQ(tf->getTextFormat(6, 9).color, 0xFF0000u);
    TextFormat mixed = tf->getTextFormat();
    EXPECT_FALSE(mixed.size.has_value());
    EXPECT_FALSE(mixed.bold.has_value());
    EXPECT_EQ(mixed.font, "Noto Sans");

    Rectangle s = tf->getCharBoundaries(0), b = tf->getCharBoundaries(6);
    EXPECT_GT(b.height, s.height * 2);
    EXPECT_GT(b.width, s.width);
    EXPECT_NEAR(s.x, 2, 0.5);  // the gutter
    // Boxes run left to right without overlap along the line.
    for (int i = 1; i < tf->length(); ++i) {
        Rectangle prev = tf->getCharBoundaries(i - 1), cur = tf->getCharBoundaries(i);
        EXPECT_NEAR(cur.x, prev.right(), 0.01) << i;
    }
    EXPECT_TRUE(tf->getCharBoundaries(-1).isEmpty());
    EXPECT_TRUE(tf->getCharBoundaries(tf->length()).isEmpty());

    // Whole-text format, then ranges are bounds-checked.
    TextFormat sz;
    sz.size = 10;
    tf->setTextFormat(sz);
    EXPECT_EQ(tf->getTextFormat().size, 10);
    EXPECT_EQ(tf->getTextFormat().bold, std::nullopt);  // the range kept its bold
    EXPECT_THROW(tf->setTextFormat(sz, 3, 99), RangeError);
    EXPECT_THROW(tf->setTextFormat(sz, -5, 2), RangeError);

    // Indices are characters, not bytes.
    auto u = field("ñañ", 20);
    EXPECT_EQ(u->length(), 3);
    u->setTextFormat(big, 2, 3);
    EXPECT_EQ(u->getTextFormat(1).size, 20);
    EXPECT_EQ(u->getTextFormat(2).size, 30);
    EXPECT_GT(u->getCharBoundaries(2).height, u->getCharBoundaries(0).height);
}

TEST_F(TextTest, DefaultFormatAppliesToTextSetAfterwards) {
    auto tf = field("first", 12);
    TextFormat f;
    f.size = 40;
    tf->setDefaultTextFormat(f);
    EXPECT_EQ(tf->getTextFormat().size, 12);  // existing text keeps its format
    tf->setText("second");
    EXPECT_EQ(tf->getTextFormat().size, 40);
    TextFormat g;
    g.size = 8;
    tf->setTextFormat(g);
    tf->setText("third");  // a range format does not outlive the text
    EXPECT_EQ(tf->getTextFormat().size, 40);
    tf->setTextColor(0x00FF00);
    tf->setText("fourth");
    EXPECT_EQ(tf->textColor(), 0x00FF00u);
    tf->appendText(" more");
    EXPECT_EQ(tf->text(), "fourth more");
    EXPECT_EQ(tf->getTextFormat(8).color, 0x00FF00u);
}

TEST_F(TextTest, HtmlSubset) {
    auto tf = make<TextField>();
    tf->multiline = true;
    tf->setHtmlText(
        "<p align=\"center\">Hello <b>brave</b> <i>little</i> <u>pony</u></p>"
        "<p><font color=\"#ff9715\" size=\"30\" face=\"Noto "
        "Serif\">big</font>&amp;&lt;&#233;&#x4E2D;&nbsp;</p>"
        "line<br/>break<BR>x");
    EXPECT_EQ(tf->text(), "Hello brave little pony\rbig&<\xC3\xA9\xE4\xB8\xAD\xC2\xA0\rline\rbreak\rx");
    EXPECT_EQ(tf->getTextFormat(6).bold, true);
    EXPECT_EQ(tf->getTextFormat(12).italic, true);
    EXPECT_EQ(tf->getTextFormat(19).underline, true);
    EXPECT_EQ(tf->getTextFormat(5).bold, false);
    EXPECT_EQ(tf->getTextFormat(0).align, "center");
    EXPECT_EQ(tf->getTextFormat(24).color, 0xFF9715u);
    EXPECT_EQ(tf->getTextFormat(24).size, 30);
    EXPECT_EQ(tf->getTextFormat(24).font, "Noto Serif");
    EXPECT_EQ(tf->getTextFormat(27).size, 12);
    EXPECT_EQ(tf->numLines(), 5);
    // The centred paragraph sits in the middle of the box.
    tf->setFieldSize(400, 300);
    Rectangle first = tf->getCharBoundaries(0), last = tf->getCharBoundaries(22);
    EXPECT_NEAR((first.x + last.right()) / 2, 200, 1);

    // The generated form parses back to the same text and formats.
    auto again = make<TextField>();
    again->multiline = true;
    again->setHtmlText(tf->htmlText());
    EXPECT_EQ(again->text(), tf->text());
    for (int i : {0, 6, 12, 19, 24, 27}) {
        EXPECT_EQ(again->getTextFormat(i).bold, tf->getTextFormat(i).bold) << i;
        EXPECT_EQ(again->getTextFormat(i).size, tf->getTextFormat(i).size) << i;
        EXPECT_EQ(again->getTextFormat(i).color, tf->getTextFormat(i).color) << i;
        EXPECT_EQ(again->getTextFormat(i).align, tf->getTextFormat(i).align) << i;
    }

    // A single-line field ignores breaks.
    auto single = make<TextField>();
    single->setHtmlText("<p>a</p><p>b<br>c</p>");
    EXPECT_EQ(single->text(), "abc");
}

TEST_F(TextTest, MalformedHtmlNeverBreaks) {
    struct Case {
        std::string html, text;
    };
    const std::vector<Case> cases = {
        {"<b>unclosed bold", "unclosed bold"},
        {"a < b and c > d", "a < b and c > d"},
        {"</p></b></font>stray closes", "stray closes"},
        {"<font color=>x</font><font size='-999'>y</font>", "xy"},
        {"<<<>>>", "<<<>>>"},
        {"<a href='event:x'", "<a href='event:x'"},
        {"&#99999999; &#0; &bogus; & &#;", "\xEF\xBF\xBD \xEF\xBF\xBD &bogus; & &#;"},
        {"bad \xFF\xFE bytes", "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes"},
        {"<!DOCTYPE html><html><head><title>T</title><style>p{}</style></head><body>Hi<!-- no "
         "--></body></html>",
         "Hi"},
        {"<head>no close of head, <b>kept</b>", "no close of head, kept"},
        {"<!-- unterminated comment", ""},
        {"<p align=\"diagonal\">x</p><img src=\"a.png\"/>y", "x\ry"},
    };
    for (auto& c : cases) {
        auto tf = make<TextField>();
        tf->multiline = true;
        tf->setHtmlText(c.html);
        EXPECT_EQ(tf->text(), c.text) << c.html;
        EXPECT_GE(tf->numLines(), 1);
        EXPECT_FALSE(tf->htmlText().empty());
    }
}

// Setting htmlText to what it gave back keeps the text: line breaks, empty paragraphs, breaks
// at either end, a face or link holding a quote.
TEST_F(TextTest, HtmlTextReadBackAndSetAgainKeepsTheText) {
    struct Case {
        bool multiline;
        std::string html, text;
    };
    const std::vector<Case> cases = {
        {true, "\n", "\r"},
        {true, "\nr", "\rr"},
        {true, "a\n\nb\n", "a\r\rb\r"},
        {true, "<p></p><p>x</p><br>", "x\r\r"},
        {true, "a&#xA;b&#xD;c", "a\nb\rc"},
        {false, "&#xA;", "\n"},
        {false, "a&#xD;&#xA;b<br>c", "a\r\nbc"},
        {true, "<font face='Odd\"Face'><a href='event:a&amp;\"b'>x</a></font>", "x"},
    };
    for (auto& c : cases) {
        auto tf = make<TextField>();
        tf->multiline = c.multiline;
        tf->setHtmlText(c.html);
        EXPECT_EQ(tf->text(), c.text) << c.html;
        const std::string once = tf->htmlText();
        auto again = make<TextField>();
        again->multiline = c.multiline;
        again->setHtmlText(once);
        EXPECT_EQ(again->text(), c.text) << once;
        EXPECT_EQ(again->htmlText(), once);
    }
    // Text set as text comes back the same way, '\n' and all.
    auto tf = make<TextField>();
    tf->multiline = true;
    tf->setText("one\ntwo\r\rthree\r");
    auto again = make<TextField>();
    again->multiline = true;
    again->setHtmlText(tf->htmlText());
    EXPECT_EQ(again->text(), tf->text());
    EXPECT_EQ(tf->getTextFormat(0).font, again->getTextFormat(0).font);
}

TEST_F(TextTest, StyleSheetStylesTags) {
    auto sheet = std::make_shared<StyleSheet>();
    sheet->setStyle("a", {{"fontWeight", "bold"}, {"color", "#FF9715"}});
    sheet->setStyle(".note", {{"text-decoration", "underline"}, {"fontSize", "30px"}});
    auto tf = make<TextField>();
    tf->multiline = true;
    const std::string html = "Read <a href=\"event:more\">more</a> <span class=\"note\">here</span>";
    tf->setHtmlText(html);
    EXPECT_EQ(tf->getTextFormat(5).bold, false);
    tf->setStyleSheet(sheet);  // restyles the text already set
    EXPECT_EQ(tf->getTextFormat(5).bold, true);
    EXPECT_EQ(tf->getTextFormat(5).color, 0xFF9715u);
    EXPECT_EQ(tf->getTextFormat(0).bold, false);
    EXPECT_EQ(tf->getTextFormat(10).underline, true);
    EXPECT_EQ(tf->getTextFormat(10).size, 30);
    EXPECT_EQ(tf->htmlText(), html);  // a styled field gives back its source
}

TEST_F(TextTest, LinkClicksDispatchLinkEvents) {
    auto tf = make<TextField>();
    tf->setFieldSize(400, 50);
    tf->setHtmlText("Tap <a href=\"event:openShop\">shop</a> or <a href=\"http://example.com\">web</a>");
    std::vector<std::string> links;
    tf->addEventListener(TextEvent::LINK, ListenerId::keyed("test"),
                         [&](Event& e) { links.push_back(static_cast<TextEvent&>(e).text); });
    auto clickAt = [&](double x, double y) {
        MouseEvent e(MouseEvent::CLICK, true);
        e.localX = x;
        e.localY = y;
        tf->dispatchEvent(e);
    };
    auto centre = [&](int i) {
        Rectangle r = tf->getCharBoundaries(i);
        return std::pair{r.x + r.width / 2, r.y + r.height / 2};
    };
    auto [sx, sy] = centre(5);
    EXPECT_EQ(tf->linkAt(sx, sy), "openShop");
    clickAt(sx, sy);
    auto [tx, ty] = centre(1);
    clickAt(tx, ty);  // plain text
    auto [wx, wy] = centre(13);
    clickAt(wx, wy);   // not an event link
    clickAt(sx, 45);   // below the text
    clickAt(390, sy);  // past the end of the line
    EXPECT_EQ(links, std::vector<std::string>{"openShop"});
    tf->setText("no links now");
    EXPECT_FALSE(tf->hasEventListener(MouseEvent::CLICK));
}

TEST_F(TextTest, WidthAndHeightChangeTheBoxNotTheScale) {
    auto tf = field("Box", 20);
    EXPECT_TRUE(tf->setProperty("width", Value(250)));
    EXPECT_TRUE(tf->setProperty("height", Value(40)));
    EXPECT_EQ(tf->scaleX(), 1);
    EXPECT_EQ(tf->fieldWidth(), 250);
    EXPECT_EQ(tf->fieldHeight(), 40);
    EXPECT_EQ(tf->getBounds(tf.get()), (Rectangle{0, 0, 250, 40}));
    EXPECT_TRUE(tf->hitContent(249, 39));
    EXPECT_FALSE(tf->hitContent(251, 10));
    tf->setProperty("width", Value(std::nan("")));
    EXPECT_EQ(tf->fieldWidth(), 250);
    Value v;
    ASSERT_TRUE(tf->getProperty("textWidth", v));
    EXPECT_EQ(v.toNumber(), tf->textWidth());
    ASSERT_TRUE(tf->getProperty("text", v));
    EXPECT_EQ(v.toString(), "Box");
}

TEST_F(TextTest, LayoutsAreSharedAndInvalidated) {
    auto a = field("Gallop", 18), b = field("Gallop", 18);
    EXPECT_EQ(&a->layout(), &b->layout());
    double w = a->textWidth();
    TextFormat f;
    f.size = 24;
    a->setTextFormat(f);
    EXPECT_GT(a->textWidth(), w);
    EXPECT_NE(&a->layout(), &b->layout());
    f.size = 18;
    a->setTextFormat(f);
    EXPECT_EQ(&a->layout(), &b->layout());  // back to the cached one
    a->setText("Trot");
    EXPECT_LT(a->textWidth(), w);

    // A text too long for the shared cache stays its field's own, and is not laid out again
    // when the same text is set again.
    std::string page;
    while (page.size() < 6000) page += "Every pony is brushed, fed and given fresh water. ";
    auto c = field(page, 14);
    c->setWordWrap(true);
    const auto* first = &c->layout();
    c->setText(page);
    EXPECT_EQ(&c->layout(), first);
    c->setText(page + "!");
    EXPECT_NE(&c->layout(), first);
}

// The face Pango chose for the first character of a field.
std::string firstFace(const TextField& tf) {
    const auto& lay = tf.layout();
    PangoLayoutLine* line = lay.pangoLine(0);
    if (!line || !line->runs) return "";
    auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
    std::string family = pango_font_description_get_family(d);
    pango_font_description_free(d);
    return family;
}

// The field drawn black on white, as grey levels.
std::vector<uint8_t> pixels(const TextField& tf, int w, int h, double scale = 1) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    drawTextField(cr, tf);
    cairo_surface_flush(s);
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(uint8_t(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                              y * cairo_image_surface_get_stride(s))[x] &
                                  0xFF));
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

// Han characters take the forms of the text's language: 直 and 述 are drawn differently in
// Japanese, Simplified and Traditional Chinese and Korean. A field follows the runtime's language unless it
// has its own.
TEST_F(TextTest, HanCharactersTakeTheFormsOfTheTextLanguage) {
    EXPECT_EQ(TextField::defaultLanguage(), "en");
    struct Case {
        const char* lang;
        const char* face;
    };
    const std::vector<Case> cases = {{"ja", "Noto Sans CJK JP"},
                                     {"zh_CN", "Noto Sans CJK SC"},
                                     {"ko", "Noto Sans CJK KR"},
                                     {"zh-TW", "Noto Sans CJK TC"}};
    std::vector<std::vector<uint8_t>> drawn;
    for (auto& c : cases) {
        TextField::setDefaultLanguage(c.lang);
        auto tf = field("\u76F4\u8FF0", 48);
        tf->setFieldSize(120, 70);
        EXPECT_EQ(tf->language(), "");
        EXPECT_EQ(firstFace(*tf), c.face) << c.lang;
        drawn.push_back(pixels(*tf, 120, 70));
        EXPECT_EQ(tf->layout().unknownGlyphs, 0);
    }
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_NE(drawn[a], drawn[b]) << cases[a].lang << " " << cases[b].lang;

    // A field keeps the language it was laid out with until it changes, and one of its own wins.
    TextField::setDefaultLanguage("ja");
    auto own = field("\u76F4", 48);
    auto follows = field("\u76F4", 48);
    own->setLanguage("ko");
    EXPECT_EQ(own->language(), "ko");
    EXPECT_EQ(firstFace(*own), "Noto Sans CJK KR");
    EXPECT_EQ(firstFace(*follows), "Noto Sans CJK JP");
    TextField::setDefaultLanguage("zh-cn");
    EXPECT_EQ(firstFace(*follows), "Noto Sans CJK JP");
    follows->setText("\u76F4");
    EXPECT_EQ(firstFace(*follows), "Noto Sans CJK SC");
    EXPECT_EQ(firstFace(*own), "Noto Sans CJK KR");
    // Latin text in a CJK language still takes the base face.
    EXPECT_EQ(firstFace(*field("Pony", 20)), "Noto Sans");
    TextField::setDefaultLanguage("");
    EXPECT_EQ(TextField::defaultLanguage(), "en");
}

TEST_F(TextTest, LongTextsAreBounded) {
    std::string big;
    while (text::utf8Length(big) < 150000) big += "Ponies love apples. ";
    auto tf = field(big, 12);
    tf->setFieldSize(500, 100);
    tf->setWordWrap(true);
    EXPECT_EQ(tf->length(), text::utf8Length(big));
    EXPECT_EQ(tf->layout().laidOutChars, text::kMaxLayoutChars);
    EXPECT_GT(tf->numLines(), 1000);
    EXPECT_EQ(tf->getLineIndexOfChar(tf->length() - 1), -1);  // past what is laid out
}

// A word wider than the box breaks where the line is full; one of 100,000 letters (a pasted
// token, a bad file) lays out in bounded time (Pango alone takes minutes) with every
// character in place.
TEST_F(TextTest, LongUnbrokenWordsWrapAtAnyCharacter) {
    for (int n : {300, 100000}) {
        auto tf = field(std::string(size_t(n), 'k'), 12);
        tf->setFieldSize(200, 100);
        tf->setWordWrap(true);
        const auto& lay = tf->layout();
        ASSERT_EQ(lay.laidOutChars, n);
        const double inner = 200 - 2 * text::kGutter, letter = tf->getCharBoundaries(0).width;
        // At best every line full; a stretch too long for Pango gets break chances every few
        // hundred letters, leaving a part of a line empty before each.
        double full = std::ceil(n * letter / inner);
        EXPECT_GE(tf->numLines(), full) << n;
        EXPECT_LE(tf->numLines(), full * 1.2 + 1) << n;
        if (n <= text::kLongRun) {  // short enough: every line but the last is full
            for (size_t k = 0; k + 1 < lay.lines.size(); ++k)
                EXPECT_GT(lay.lines[k].width, inner - letter) << k;
        }
        Rectangle last = tf->getCharBoundaries(n - 1);
        EXPECT_EQ(tf->getLineIndexOfChar(n - 1), tf->numLines() - 1);
        EXPECT_NEAR(last.bottom(), tf->textHeight() + text::kGutter, 1);
    }
}

// Layouts past Pango's range (about two million pixels) would wrap around to nonsense sizes:
// such texts are laid out only as far as they fit, with one error line.
TEST_F(TextTest, HugeLayoutsAreCutToWhatFits) {
    struct Case {
        const char* name;
        std::string text;
        double size, leading;
        bool wrap;
    };
    std::string lines;
    for (int i = 0; i < 3000; ++i) lines += "Pony\n";
    Case cases[] = {
        {"one long line in a big font", std::string(100000, 'W'), 127, 0, false},
        {"a word wrapped a letter a line", std::string(40000, 'M'), 60, 0, true},
        {"thousands of lines with a big leading", lines, 20, 5000, false},
    };
    for (auto& c : cases) {
        auto tf = field(c.text, c.size);
        TextFormat f;
        f.leading = c.leading;
        tf->setTextFormat(f);
        tf->setFieldSize(100, 100);
        tf->setWordWrap(c.wrap);
        const auto& lay = tf->layout();
        EXPECT_GT(lay.laidOutChars, 1000) << c.name;
        EXPECT_LT(lay.laidOutChars, tf->length()) << c.name;
        EXPECT_GT(tf->textWidth(), 0) << c.name;
        EXPECT_LE(tf->textWidth(), text::kMaxLayoutExtent) << c.name;
        EXPECT_GT(tf->textHeight(), 0) << c.name;
        EXPECT_LE(tf->textHeight(), text::kMaxLayoutExtent) << c.name;
        // The last character laid out sits inside the text's extent, the first one left out nowhere.
        Rectangle last = tf->getCharBoundaries(lay.laidOutChars - 1);
        EXPECT_FALSE(last.isEmpty()) << c.name;
        EXPECT_GE(last.x, 0) << c.name;
        EXPECT_GE(last.y, 0) << c.name;
        EXPECT_LE(last.bottom(), tf->textHeight() + 2 * text::kGutter + 1) << c.name;
        EXPECT_TRUE(tf->getCharBoundaries(lay.laidOutChars).isEmpty()) << c.name;
    }
    EXPECT_EQ(errorLines(), 1);
}

TEST_F(TextTest, DrawsInsideItsBox) {
    const int W = 120, H = 60;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    auto tf = field("WWWWWWWWWWWWWWWWWWWW", 30);
    TextFormat red;
    red.color = 0xFF0000;
    tf->setTextFormat(red);
    tf->setFieldSize(80, 40);
    tf->background = true;
    tf->backgroundColor = 0x0000FF;
    tf->border = true;
    tf->borderColor = 0x00FF00;
    drawTextField(cr, *tf);
    cairo_surface_flush(s);
    auto px = [&](int x, int y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s));
        return row[x] & 0xFFFFFF;
    };
    int red_ = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t c = px(x, y);
            if (x >= 80 || y >= 40) {
                EXPECT_EQ(c, 0xFFFFFFu) << x << "," << y;  // clipped to the box
            }
            if ((c >> 16) > 0xC0 && (c & 0xFFFF) < 0x4040) ++red_;
        }
    EXPECT_GT(red_, 100);
    EXPECT_EQ(px(0, 20), 0x00FF00u);  // border
    EXPECT_EQ(px(40, 1), 0x0000FFu);  // background above the text
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// A text of one line is shaped without Pango's layout; measured and drawn it must come out
// exactly as the layout has it, for every text the game ships and texts on the edges of that path
// (other scripts in the line, right-to-left, controls, a wrap width just met or just missed).
TEST_F(TextTest, OneLineShapingMatchesPangosLayout) {
    struct Case {
        std::string text, lang;
        double size = 22;
        bool bold = false, wrap = false;
        double width = 0;  // of a wrapped field
    };
    std::vector<Case> cases = {
        {"Brush the pony mane!", "en"},
        {"123 456", "en"},                      // no strong direction
        {"\U0001F434 autofit fi", "ja"},                 // a ligature after another font's run
        {"...", "en"},
        {"Pony \u2764\uFE0F \U0001F434 \u2605", "en"},  // symbols, emoji, a character no font has
        {"e\u0301le\u0300ve \u00ADsoft", "fr"},       // combining marks, a soft hyphen
        {"\u0915\u094D\u0937 \u0924\u094D\u0930", "hi"},
        {"\u0E41\u0E1B\u0E23\u0E07\u0E02\u0E19\u0E21\u0E49\u0E32 OK", "th"},
        {"\u99AC\u3068 Pony 123!", "ja"},
        {"\uB354 \uB9CE\uC740 \uAC8C\uC784!", "ko"},
        // Other fonts in a line that starts in Chinese, Japanese or Korean sit on its ideographic
        // baseline; a line that starts in Latin keeps every run on the Latin one.
        {"\u4E2D\u6587 abc \u4E2D\u6587 1", "zh-cn", 31},
        {"\uB354 abc \u2605 \u2764 12", "ko"},
        {"Pony \u99AC\u3068 \u2605", "ja", 17, true},
        {"Hello \u05E9\u05DC\u05D5\u05DD", "he"},     // a right-to-left stretch
        {"\u0645\u0631\u062D\u0628\u0627 123", "ar"},  // right-to-left paragraph, digits inside
        {"\u0645\u0631\u062D\u0628\u0627 abc \u05E9\u05DC 12!", "ar", 24, false, true, 400},
        {"\u202Bembedded\u202C \u2067isolate\u2069 \u200Fmark", "en"},  // explicit directions
        {"tab\there", "en"},
        {"line\u2028sep", "en"},
        {"trailing spaces   ", "en", 22, true},
        {"Choose a dress", "en", 30, false, true, 400},  // fits
        {"Choose a dress for the princess", "en", 30, false, true, 120},  // wraps
    };
    // Every text of the game's language files, in its language.
    const std::pair<const char*, const char*> langs[] = {
        {"ARA", "ar"}, {"AR", "es"}, {"BR", "pt"}, {"MX", "es"}, {"CS", "cs"}, {"DA", "da"}, {"DE", "de"},
        {"EN", "en"}, {"ES", "es"}, {"FI", "fi"}, {"FR", "fr"}, {"HI", "hi"}, {"HU", "hu"}, {"IT", "it"},
        {"JA", "ja"}, {"KO", "ko"}, {"MS", "ms"}, {"NB", "nb"}, {"NL", "nl"}, {"PL", "pl"}, {"PT", "pt"},
        {"RU", "ru"}, {"SV", "sv"}, {"TH", "th"}, {"TR", "tr"}, {"UK", "uk"}, {"ZH", "zh-cn"}};
    int shipped = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::string(GLIM_SOURCE_DIR) + "/assets/lang")) {
        std::string name = entry.path().filename().string();
        std::string suffix = name.substr(name.rfind('_') + 1);
        std::string lang;
        for (auto& [s, l] : langs)
            if (suffix == s) lang = l;
        ASSERT_FALSE(lang.empty()) << name;
        std::ifstream in(entry.path());
        std::string line;
        for (int k = 0; std::getline(in, line); ++k) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto eq = line.find('=');
            if (eq == std::string::npos || eq + 1 == line.size()) continue;
            cases.push_back({line.substr(eq + 1), lang, k % 2 ? 19.0 : 26.0, k % 3 == 0});
            ++shipped;
        }
    }
    EXPECT_GT(shipped, 1000);

    auto& engine = text::Engine::current();
    int shaped = 0;
    for (auto& c : cases) {
        auto make = [&](bool oneLine) {
            engine.setOneLineShaping(oneLine);
            engine.clearCache();
            auto tf = field(c.text, c.size, c.bold);
            tf->setLanguage(c.lang);
            if (c.wrap) {
                tf->setWordWrap(true);
                tf->setFieldSize(c.width, 200);
            }
            tf->layout();  // laid out now, the way asked
            return tf;
        };
        auto a = make(true), b = make(false);
        shaped += !a->layout().shaped.empty();
        SCOPED_TRACE(c.text + " (" + c.lang + ")");
        ASSERT_EQ(a->numLines(), b->numLines());
        EXPECT_EQ(a->textWidth(), b->textWidth());
        EXPECT_EQ(a->textHeight(), b->textHeight());
        EXPECT_EQ(a->layout().unknownGlyphs, b->layout().unknownGlyphs);
        const auto &la = a->layout().lines.front(), &lb = b->layout().lines.front();
        EXPECT_EQ(la.baseline, lb.baseline);
        EXPECT_EQ(la.layoutX, lb.layoutX);
        EXPECT_EQ(la.endChar, lb.endChar);
        for (int k = 0; k < a->length(); ++k) ASSERT_EQ(a->getCharBoundaries(k), b->getCharBoundaries(k)) << k;
        if (!c.wrap) {
            a->setFieldSize(a->textWidth() + 8, a->textHeight() + 8);
            b->setFieldSize(b->textWidth() + 8, b->textHeight() + 8);
        }
        int w = int(a->fieldWidth()) + 1, h = int(a->fieldHeight()) + 1;
        EXPECT_TRUE(pixels(*a, w, h) == pixels(*b, w, h));
        // Also as a window larger than the stage draws it.
        EXPECT_TRUE(pixels(*a, w * 7 / 4, h * 7 / 4, 1.7) == pixels(*b, w * 7 / 4, h * 7 / 4, 1.7));
    }
    engine.setOneLineShaping(true);
    // Most texts take the short path; the too wide and the control cases do not.
    EXPECT_GT(shaped, shipped * 3 / 4);
    EXPECT_LT(shaped, int(cases.size()));
}

}  // namespace
