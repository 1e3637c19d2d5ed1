// The privacy text page against a consent service of the test's own on loopback: the one
// request at every start and its retries, what is shown, cached and kept, bad answers, the
// viewer's scrolling, the EU-zone check and the bottom bar.
#include <gtest/gtest.h>

#include <fstream>

#include "consent/PrivacyBottomBar.h"
#include "consent/PrivacyText.h"
#include "runtime/display/Stage.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/File.h"
#include "tests/consent/PrivacyTestSupport.h"

using game::PrivacyPolicy;
using game::PrivacyView;
using privacytest::Privacy;
using privacytest::PrivacyServer;

namespace {

// Given as a Privacy's tweak, this makes the device report no network, so a request fails without
// a server to answer it. The request is still traced, which is what pageRequests counts.
auto offline = [](rt::platform::DeviceProfile& d) { d.network.reachable = false; };

// The file's place on disk, for checks that must not go through readFile: that gives the empty
// text for a missing file, so it can't tell missing from empty.
std::filesystem::path packageFile(const std::filesystem::path& data, const std::string& name) {
    return data / "app-storage" / "privacyPolicyVorelune" / name;
}

// What the field shows of its link characters.
rt::TextFormat linkFormat(rt::TextField& tf, const std::string& words) {
    // Call this only for words the page holds: a failed find would turn into the position -1. The
    // format of the first character stands for the whole link.
    int at = int(tf.text().find(words));
    return tf.getTextFormat(at, at + 1);
}

}  // namespace

// The first request goes out while Privacy is being made, so the count stands at 1 before any
// tick. The five retries then take 5 * 240 = 1,200 ticks.
TEST(PrivacyPage, OfflineWithoutACacheItAsksSixTimes240TicksApartAndShowsTheMessage) {
    Privacy t("http://127.0.0.1:9/", {}, offline);
    PrivacyView& v = t.view();
    EXPECT_EQ(t.pageRequests(), 1u);  // on the front's making
    EXPECT_TRUE(v.showsMessage());
    EXPECT_EQ(v.txt()->text(), "Please connect to Internet to read our Privacy Rules");
    EXPECT_EQ(v.txt()->getTextFormat().size.value_or(0), 35);
    EXPECT_DOUBLE_EQ(v.txt()->fieldHeight(), 100);
    // A try on every 240th tick, five of them.
    for (size_t retry = 1; retry <= 5; ++retry) {
        // Stopping one tick short and then adding one pins the period exactly: on the first round
        // the count is still 1 after 239 ticks and 2 after 240.
        t.ticks(239);
        EXPECT_EQ(t.pageRequests(), retry) << retry;
        t.ticks(1);
        EXPECT_EQ(t.pageRequests(), retry + 1) << retry;
    }
    // This is more than four further periods of 240, so a seventh try would show up here.
    t.ticks(1000);
    EXPECT_EQ(t.pageRequests(), 6u);
    EXPECT_TRUE(t.traced("[errorPrivacyLoad]:"));
    // The message is only shown and never cached; otherwise the next start would take it for a
    // privacy text.
    EXPECT_FALSE(std::filesystem::exists(packageFile(t.data, "privacypolicy.ptx")));
}

// Follows one good answer all the way: request, cleaning, safe form, layout, cache. The order of
// the checks matters little, but all of them depend on the first tick having taken the answer in.
TEST(PrivacyPage, APageIsCleanedShownWithBoldOrangeLinksCachedAndEndsTheTries) {
    PrivacyServer server;
    server.page = {{200, privacytest::page(4000)}};
    Privacy t(server.base());
    PrivacyView& v = t.view();
    t.ticks(1);
    EXPECT_EQ(server.targets(), std::vector<std::string>{
                                    "/privacy.mobile.html?application_id=air.com.glimmerfoal.game&os=AND"});
    ASSERT_FALSE(v.showsMessage());
    // The test page has two breaks in a row after its heading, so this fails if the cleaning is
    // skipped.
    EXPECT_EQ(v.html().find("<br />"), std::string::npos);
    EXPECT_EQ(v.html().find("<title>"), std::string::npos);  // only the body
    rt::TextFormat link = linkFormat(*v.txt(), "our site");
    EXPECT_EQ(link.color.value_or(0), 0xFF9715u);
    EXPECT_TRUE(link.bold.value_or(false));
    // Laid out from its start: the text runs down to 400 - its field's height.
    EXPECT_DOUBLE_EQ(v.txt()->y(), PrivacyView::TEXT_TOP);
    // txtYm is the highest place the text may be dragged to, the one where its end is in view. A
    // field 2,100 high would give 400 - 2,100 = -1,700.
    EXPECT_DOUBLE_EQ(v.txtYm(), 400 - v.txt()->fieldHeight());
    EXPECT_DOUBLE_EQ(v.txt()->fieldHeight(), v.txt()->textHeight() + 100);
    // The cache holds the cleaned and safe form, the same string the view shows, and not the page
    // as it was received.
    EXPECT_EQ(PrivacyPolicy::readFile("privacypolicy.ptx").value_or(""), v.html());
    // Four retry periods pass without a second request, so a shown page has ended the tries.
    t.ticks(1000);
    EXPECT_EQ(server.targets().size(), 1u);
}

// The limit of 3,000 characters applies to the page as received, before cleaning. 2,999 is
// therefore just too short, while a page whose style block alone has 3,000 passes, though only one
// word of it is left to show.
TEST(PrivacyPage, AShortAnswerGivesTheMessageAndNoRetryButALongRawPageWithAShortBodyShows) {
    PrivacyServer server;
    server.page = {{200, privacytest::page(2999)}};
    Privacy t(server.base());
    t.ticks(1);
    EXPECT_TRUE(t.view().showsMessage());
    // Retries would fall due at 240 and 480. A short page counts as an answer, so unlike a failed
    // request it starts none.
    t.ticks(600);
    EXPECT_EQ(server.targets().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(packageFile(t.data, "privacypolicy.ptx")));

    // A second service and runtime, so that neither the answers served nor the requests counted
    // mix with those of the first half.
    PrivacyServer other;
    other.page = {
        {200, "<head><style>" + std::string(3000, 'x') + "</style></head><body><p>Short.</p></body>"}};
    Privacy u(other.base());
    u.ticks(1);
    EXPECT_FALSE(u.view().showsMessage());
    EXPECT_EQ(u.view().txt()->text(), "Short.");
}

// Two runtimes share one data directory: the first only puts the text there, the second starts
// offline and has to find it.
TEST(PrivacyPage, ACachedTextShowsOfflineWithoutARetryAndIsWrittenBack) {
    auto dir = testsupport::freshDir("privacy-cached");
    std::string cached = "<p>" + std::string(5000, 'c') + "</p>";
    {
        // The file functions are static and work in the running runtime's storage, so a runtime on
        // this directory must exist while they are called. The block ends it before the next one
        // starts.
        Privacy first("http://127.0.0.1:9/", dir, offline);
        ASSERT_TRUE(PrivacyPolicy::writeFile("privacypolicy.ptx", cached));
    }
    auto file = packageFile(dir, "privacypolicy.ptx");
    // Set back by an hour, so that the write at the next start gives a later time even where file
    // times are coarse.
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    auto before = std::filesystem::last_write_time(file);
    Privacy t("http://127.0.0.1:9/", dir, offline);
    EXPECT_FALSE(t.view().showsMessage());
    EXPECT_EQ(t.view().html(), cached);
    EXPECT_GT(std::filesystem::last_write_time(file), before);
    // With a cached text on show, the failed request at the start is the only one: the ticks that
    // would bring tries at 240 and 480 bring none.
    t.ticks(600);
    EXPECT_EQ(t.pageRequests(), 1u);
}

// The last usable text stays: a later short, empty or broken answer does not replace it.
TEST(PrivacyPage, AnUnusableAnswerLeavesTheTextShownAndTheCacheAsTheyWere) {
    auto dir = testsupport::freshDir("privacy-kept");
    std::string cached = "<p>" + std::string(5000, 'k') + "</p>";
    PrivacyServer server;
    // 3 + 11 + 4 = 18 characters with the tags counted, the number in the trace line below. The
    // last answer repeats, so both runtimes get this page.
    server.page = {{200, "<p>Maintenance</p>"}};
    {
        Privacy first(server.base(), dir);
        // Written after the first runtime's start, so only the second one finds it when it starts.
        PrivacyPolicy::writeFile("privacypolicy.ptx", cached);
    }
    Privacy t(server.base(), dir);
    t.ticks(2);
    EXPECT_EQ(t.view().html(), cached);
    EXPECT_TRUE(t.traced("privacy text: the page has 18 characters, fewer than 3000; the text shown stays"));
    // Checked apart from the view: a short answer could leave the shown text alone and still
    // overwrite the file.
    EXPECT_EQ(PrivacyPolicy::readFile("privacypolicy.ptx").value_or(""), cached);
}

// A UTF string file holds at most 65,535 bytes: a longer text is refused before the file is
// opened, so the text cached before stays; a file whose length does not match its content
// reads as no text, and the connection message shows.
TEST(PrivacyPage, TheFileStoreKeepsWithinAUtfStringFileAndReadsABrokenOneAsNoText) {
    auto dir = testsupport::freshDir("privacy-files");
    std::string good = "<p>" + std::string(5000, 'g') + "</p>";
    {
        Privacy t("http://127.0.0.1:9/", dir, offline);
        ASSERT_TRUE(PrivacyPolicy::writeFile("privacypolicy.ptx", good));
        // One byte over the limit. The next line reads the earlier text back, which would fail if
        // the file had been opened and emptied before the length was checked.
        EXPECT_FALSE(PrivacyPolicy::writeFile("privacypolicy.ptx", std::string(65536, 'x')));
        EXPECT_EQ(PrivacyPolicy::readFile("privacypolicy.ptx"), good);
        // Exactly the limit: the largest number that the file's two length bytes can hold.
        EXPECT_TRUE(PrivacyPolicy::writeFile("privacypolicy.ptx", std::string(65535, 'x')));
        EXPECT_EQ(PrivacyPolicy::readFile("privacypolicy.ptx").value_or("").size(), 65535u);
        EXPECT_EQ(PrivacyPolicy::readFile("agree.ptx"), "");  // missing: the empty text
    }
    {
        // Binary mode keeps the bytes as given, and trunc removes the 65,535 left by the block
        // above. The length comes first, high byte first: 127 * 256 + 255 = 32,767.
        std::ofstream broken(packageFile(dir, "privacypolicy.ptx"), std::ios::binary | std::ios::trunc);
        broken << '\x7f' << '\xff' << std::string(5000, 'b');  // says 32,767 bytes, holds 5,000
    }
    Privacy t("http://127.0.0.1:9/", dir, offline);
    // No value at all, unlike the empty text of a missing file, so a caller can tell a broken file
    // from one that was never written.
    EXPECT_EQ(PrivacyPolicy::readFile("privacypolicy.ptx"), std::nullopt);
    EXPECT_TRUE(t.view().showsMessage());
}

// The retry timer keeps running while an answer is awaited, but a try that falls due then must not
// send a second request.
TEST(PrivacyPage, OneRequestAtATime) {
    PrivacyServer server;
    server.page = {{200, privacytest::page(3500)}};
    Privacy t(server.base());
    // The request was already sent when Privacy was made, so the hold has to be set before the
    // first tick can bring the answer in.
    t.runtime->state<rt::HttpClient>().hold("privacy.mobile.html");  // the first answer is slow
    // The two tries are those at 240 and 480 ticks; the next would come at 720.
    t.ticks(700);  // two tries fall due while it is on its way
    EXPECT_EQ(t.pageRequests(), 1u);
    EXPECT_TRUE(t.view().showsMessage());
    t.runtime->state<rt::HttpClient>().release("privacy.mobile.html");
    ASSERT_TRUE(t.tickUntil([&] { return !t.view().showsMessage(); }));
    // The late answer is used as it is; neither of the skipped tries is made up for afterwards.
    EXPECT_EQ(t.pageRequests(), 1u);
}

// Each body gets a service and a runtime of its own, so no cached text from one case can hide the
// failure of another. What holds for all of them is checked below, whether the page is shown or
// not.
TEST(PrivacyPage, BadAnswersShowCleanTextOrTheMessageAndTouchNothingElse) {
    std::string junk;
    // 7919 is odd, so the products run through all 256 byte values, zero among them. At 6,000
    // bytes the junk is above the 3,000 limit and is not refused for being short.
    for (int i = 0; i < 6000; ++i) junk += char((i * 7919) % 256);
    std::string deep = "<body>";
    // 8,000 tags opened and not one closed, so only the depth limit bounds what must be closed
    // again at the end.
    for (int i = 0; i < 4000; ++i) deep += "<b><i>";
    deep += std::string(4000, 'd') + "</body>";
    // shown says whether a text or the message is expected, and so also whether a cache file is.
    // The first body is exactly 8 MiB: 9 + 8,388,588 + 11 bytes.
    struct Case {
        const char* what;
        std::string body;
        bool shown;
    } cases[] = {
        {"8 MiB", "<body><p>" + std::string(8 * 1024 * 1024 - 20, 'p') + "</p></body>", false},
        {"binary junk", junk, false},
        {"deep tags", deep, true},
        {"script and image tags",
         "<body><script>document.write('x')</script><img src=\"https://e.example/a.png\">" +
             privacytest::page(3500) + "</body>",
         true},
        {"javascript and file links",
         "<body><a href=\"javascript:steal()\">one</a> <a href=\"file:///etc/passwd\">two</a>" +
             privacytest::page(3500) + "</body>",
         true},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivacyServer server;
        server.page = {{200, c.body}};
        Privacy t(server.base());
        // Counted before any tick, so that whatever the answer might add to the root shows as a
        // difference at the end.
        size_t children = t.root->numChildren();
        // Waits for any of the three ends a request can have here: a text shown, the message
        // because of the page, or a failed load.
        ASSERT_TRUE(t.tickUntil([&] {
            return t.traced("privacy text from the page") || t.traced("connection message (the page") ||
                   t.traced("[errorPrivacyLoad]");
        }));
        PrivacyView& v = t.view();
        EXPECT_EQ(!v.showsMessage(), c.shown);
        std::string html = v.html();
        EXPECT_LE(html.size(), game::privacytext::MAX_HTML);
        for (const char* never : {"<script", "<img", "javascript:", "file:"})
            EXPECT_EQ(html.find(never), std::string::npos) << never;
        // Counts bold tags opened, not their depth. For the deep page the two agree, since nothing
        // there is closed before the end; the other pages have at most one.
        size_t opened = 0;
        for (size_t at = html.find("<b>"); at != std::string::npos; at = html.find("<b>", at + 1)) ++opened;
        EXPECT_LE(opened, game::privacytext::MAX_DEPTH);
        // A page that is not shown must not reach the cache either, or it would come back at the
        // next start.
        EXPECT_EQ(std::filesystem::exists(packageFile(t.data, "privacypolicy.ptx")), c.shown);
        EXPECT_EQ(t.root->numChildren(), children);
        // An answer only fills the view. Opening it is left to show.
        EXPECT_FALSE(v.onStage());
    }
}

// One drag runs through the whole test: a press, moves up and to both ends, and a release. The
// later moves count on the pointer still being down from the first step.
TEST(PrivacyPage, TheViewerOpensOnTopScrollsByDragsWithinTheTextAndCloses) {
    PrivacyServer server;
    server.page = {{200, privacytest::page(20000)}};
    Privacy t(server.base());
    t.ticks(1);
    PrivacyView& v = t.view();
    rt::Stage& stage = t.runtime->stage();
    t.front().show(t.root.get());
    ASSERT_TRUE(v.isOpen());
    // The last child is drawn over the others, so the viewer covers whatever the stage already
    // holds.
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1).get(), &v);
    EXPECT_DOUBLE_EQ(v.x(), 640);
    EXPECT_DOUBLE_EQ(v.y(), 384);
    auto thumb = rt::need(&v, "btnScroll");
    EXPECT_DOUBLE_EQ(thumb->y(), -260);
    // The text must have some way to go, or the drags below would move nothing and the share would
    // divide by zero.
    ASSERT_LT(v.txtYm(), v.txtYs());

    // Up by 200: the text follows the pointer, the thumb its share of the way.
    stage.pointerDown(640, 500);
    t.ticks(1);
    stage.pointerMove(640, 300);
    t.ticks(1);
    // The text starts at -340 and moves exactly as far as the pointer: -340 - 200 = -540.
    EXPECT_DOUBLE_EQ(v.txt()->y(), -540);
    // The thumb's way is 555, from -260 down to 295. If the text had 2,000 to go, a drag of 200
    // would move the thumb by 55.5.
    EXPECT_NEAR(thumb->y(), -260 + 555 * 200 / (v.txtYs() - v.txtYm()), 1e-9);
    // Far past the end, then far past the start: held at each.
    stage.pointerMove(640, -100000);
    t.ticks(1);
    EXPECT_DOUBLE_EQ(v.txt()->y(), v.txtYm());
    EXPECT_DOUBLE_EQ(thumb->y(), 295);
    stage.pointerMove(640, 100000);
    t.ticks(1);
    EXPECT_DOUBLE_EQ(v.txt()->y(), v.txtYs());
    // Let go far outside the panel, and the drag still has to end. The move after it would scroll
    // the text again if it did not.
    stage.pointerUp(640, 100000);
    stage.pointerMove(640, 0);
    t.ticks(1);
    EXPECT_DOUBLE_EQ(v.txt()->y(), v.txtYs());  // released: no more scrolling

    auto close = rt::need(&v, "btnClose");
    // Taken in the stage's coordinates, which the pointer calls use, so the tap lands in the
    // middle of the button.
    rt::Rectangle b = close->getBounds(&stage);
    stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_FALSE(v.isOpen());
    // The viewer listens on the stage for the release. A listener left behind would go on acting
    // after the viewer has closed.
    EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_UP));
}

// The field is sized to its text (laid out whole) only once the page is seen: a text that comes
// while the viewer is closed is measured when it opens, one that comes while it is open at once.
TEST(PrivacyPage, ATextIsSizedWhenTheViewerOpensOrAtOnceWhenItIsOpen) {
    // Both orders of opening and answer have to end in the same layout; only the moment of
    // measuring differs.
    for (bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst);
        PrivacyServer server;
        server.page = {{200, privacytest::page(6000)}};
        Privacy t(server.base());
        PrivacyView& v = t.view();
        auto field = rt::child<rt::TextField>(&v, "txt");  // the child itself, not the view's accessor
        ASSERT_TRUE(field);
        if (openFirst) t.front().show(t.root.get());
        t.ticks(1);
        ASSERT_FALSE(v.showsMessage());
        if (!openFirst) t.front().show(t.root.get());
        ASSERT_TRUE(v.isOpen());
        // The height is the text's own plus 100, and the lower scroll limit follows from it, so a
        // field left unmeasured would fail here and on the next line.
        EXPECT_DOUBLE_EQ(field->fieldHeight(), field->textHeight() + 100);
        EXPECT_DOUBLE_EQ(v.txtYm(), 400 - field->fieldHeight());
        EXPECT_DOUBLE_EQ(rt::need(&v, "btnScroll")->y(), PrivacyView::THUMB_TOP);
    }
}

// A panel whose field is drawn at 0: the message lies where a text would end, which is where
// it starts, and the thumb's share of the way would be 0 / 0.
TEST(PrivacyPage, TheThumbHasAPlaceWhenTheTextHasNoWayToGo) {
    // The library and classes of this runtime are used directly: the panel below is made by hand
    // and is not the front's own view.
    Privacy t;
    t.front();
    t.runtime->library().loadJson(R"({"symbols": {"FlatPrivacyView": {"children": [
        {"name": "txt", "symbol": "PrivacyPolicyText"}, {"name": "btnScroll", "symbol": "PrivacyScrollThumb"}]}}})",
                                  "flat.json");
    // Has to come before create: it is what makes the symbol's instance a PrivacyView, which the
    // cast relies on.
    t.runtime->classes().registerClass<PrivacyView>("FlatPrivacyView");
    auto v = std::dynamic_pointer_cast<PrivacyView>(t.runtime->library().create("FlatPrivacyView"));
    ASSERT_TRUE(v);
    v->showMessage();
    // The case under test really is here: both ends are equal, so the way is 0.
    EXPECT_DOUBLE_EQ(v->txtYm(), v->txtYs());
    double y = rt::need(v.get(), "btnScroll")->y();
    // Dividing 0 by 0 gives NaN without any error, and a thumb placed there would have no usable
    // position. It has to rest at its top instead.
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_DOUBLE_EQ(y, -260);
}

// The bar needs an answer that is a JSON object with ans true and no agreement stored. The last
// case shows DEBUG going over both: ans is false and the user has agreed, and the bar still
// appears.
TEST(PrivacyPage, TheEUZoneCheckShowsTheBarOnlyWhenAskedAndNotAgreed) {
    struct Case {
        const char* what;
        std::string answer;
        bool agreed;
        int debug;
        bool bar;
    } cases[] = {
        {"asked", R"({"ans": true, "text_msg": "We use data.", "okay_button_msg": "Fine"})", false, 0, true},
        {"not asked", R"({"ans": false})", false, 0, false},
        {"agreed before", R"({"ans": true})", true, 0, false},
        {"no JSON", "<html>maintenance</html>", false, 0, false},
        {"a list", "[1, 2]", false, 0, false},
        {"debugging", R"({"ans": false})", true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivacyServer server;
        server.cookie = {{200, c.answer}};
        Privacy t(server.base());
        auto& pp = t.front();
        // DEBUG and the stored agreement are set before the check is sent, so they are in place
        // whenever its answer is weighed.
        pp.DEBUG = c.debug;
        if (c.agreed) pp.saveAgree();
        pp.EUzone(t.root.get(), 120);
        // True as soon as the check is asked for, also in the cases where no bar appears. It
        // doesn't tell whether the bar is on the stage; onStage does.
        EXPECT_TRUE(pp.show_EUbar);
        ASSERT_TRUE(t.tickUntil([&] { return server.count("/cookie.privacy.php") == 1; }));
        // The wait above ends when the service has the request; these ticks let its answer be
        // dealt with, which matters most where no bar is expected.
        t.ticks(2);
        auto* bar = pp.bottomBar();
        EXPECT_EQ(bar->onStage(), c.bar);
        if (c.bar) {
            // The height handed to EUzone reaches the bar, whose top then lies at 768 - 120 = 648.
            EXPECT_DOUBLE_EQ(bar->barHeight(), 120);
            EXPECT_DOUBLE_EQ(bar->y(), 768 - 120);
        }
    }
    // A check that fails only leaves a trace line.
    Privacy t("http://127.0.0.1:9/", {}, offline);
    t.front().EUzone(t.root.get());
    t.ticks(1);
    EXPECT_TRUE(t.traced("[errorPrivacyEUzone]:"));
}

// EUzone also names the clip that the page's retries depend on, which is why it is called here
// with a clip that can change its frame.
TEST(PrivacyPage, TheRetriesStopWhenTheWatchedClipShowsAnotherFrame) {
    Privacy t("http://127.0.0.1:9/", {}, offline);
    // Frame 1 stops the clip, so ticks alone don't move it on and end the retries too early.
    t.runtime->library().loadJson(
        R"({"symbols": {"TwoFrames": {"totalFrames": 2, "actions": {"1": ["stop"]}}}})", "two.json");
    auto two = std::dynamic_pointer_cast<rt::MovieClip>(t.runtime->library().create("TwoFrames"));
    t.root->addChild(two);
    t.front().EUzone(two.get());
    t.ticks(240);
    EXPECT_EQ(t.pageRequests(), 2u);  // the clip stays: the tries go on
    two->gotoAndStop(2);
    // Four retry periods on the other frame, and the count stays at 2.
    t.ticks(1000);
    EXPECT_EQ(t.pageRequests(), 2u);
}

TEST(PrivacyBottomBar, EmptyTextsShowTheBarsOwnAndTheLinkOpensTheViewer) {
    PrivacyServer server;
    server.page = {{200, privacytest::page(3200)}};
    Privacy t(server.base());
    t.ticks(1);
    auto* bar = t.front().bottomBar();
    // The address lies on the service's own base, which is needed for the tap on the link to be
    // told at all.
    bar->show(t.root.get(), 150, "", "", server.base() + "learn", "");
    rt::Stage& stage = t.runtime->stage();
    ASSERT_TRUE(bar->onStage());
    EXPECT_DOUBLE_EQ(bar->x(), 640);
    EXPECT_DOUBLE_EQ(bar->y(), 768 - 150);
    auto txt = rt::need<rt::TextField>(bar, "txt");
    std::string shown = txt->text();
    // Where the lines break depends on the size the text was fitted to, so breaks count as blanks
    // in the comparison.
    for (char& c : shown)
        if (c == '\n') c = ' ';
    EXPECT_EQ(shown,
              "Privacy Policy and Terms of Service. Click on Learn More to know your options. Learn More");
    // Two steps down: the button has a child txt, and the field is the txt inside that one.
    EXPECT_EQ(rt::need<rt::TextField>(rt::need(rt::need(bar, "btnOk").get(), "txt").get(), "txt")->text(),
              "Okay");
    // The link's words come last, so the last character carries the link's format.
    rt::TextFormat learn = txt->getTextFormat(txt->length() - 1, txt->length());
    EXPECT_EQ(learn.color.value_or(0), game::PrivacyBottomBar::LINK_COLOR);
    EXPECT_EQ(learn.url.value_or(""), "event:hndShowPrivacy");

    // The hit area lies on the link's words: a tap there opens the viewer and tells the service.
    auto area = rt::need(bar, "link");
    rt::Rectangle r = area->getBounds(&stage);
    // The link's words have 10 characters, so the tenth from the end is their first letter. The
    // point below lies 1 inside its left edge and half way down.
    rt::Rectangle first = txt->getCharBoundaries(int(txt->length() - 10));
    rt::Point linkStart = txt->localToGlobal({first.x + 1, first.y + first.height / 2});
    EXPECT_TRUE(r.contains(linkStart.x, linkStart.y));
    stage.pointerDown(linkStart.x, linkStart.y);
    stage.pointerUp(linkStart.x, linkStart.y);
    EXPECT_TRUE(t.view().isOpen());
    // The viewer opens at once, but the call to the service needs ticks to come back.
    ASSERT_TRUE(t.tickUntil([&] { return t.traced("[LEAR_MORE_CLICK]:" + server.base() + "learn"); }));
    EXPECT_EQ(server.count("/learn"), 1u);
    EXPECT_TRUE(bar->onStage());  // the link leaves the bar in place
}

// The tap always opens the viewer, but its address is called only if it belongs to the consent
// service.
TEST(PrivacyBottomBar, TheLinkIsToldOnlyToTheConsentService) {
    PrivacyServer server, elsewhere;
    Privacy t(server.base());
    auto* bar = t.front().bottomBar();
    // The last address starts like the service's own, but what stands before the @ is user
    // information and the host is evil.example. A plain comparison of beginnings could be misled
    // by it.
    for (const std::string& link :
         {elsewhere.base() + "learn", std::string("javascript:go()"), std::string("file:///etc/passwd"),
          "https://127.0.0.1:" + std::to_string(server.port) + "@evil.example/"}) {
        bar->show(t.root.get(), 150, "", "", link);
        rt::Rectangle r = rt::need(bar, "link")->getBounds(&t.runtime->stage());
        t.runtime->stage().pointerDown(r.x + 2, r.y + 2);
        t.runtime->stage().pointerUp(r.x + 2, r.y + 2);
        EXPECT_TRUE(t.view().isOpen());  // the viewer opens whatever the address
        // Closed again, so that the next round's isOpen comes from its own tap.
        t.front().hide();
        t.ticks(2);
        EXPECT_TRUE(t.traced("[LEAR_MORE_CLICK]: " + link + " is not the consent service's https address"));
    }
    // This service would have recorded a request for any path it routes, learn among them, so an
    // empty list means that none was sent there.
    EXPECT_EQ(elsewhere.targets().size(), 0u);
    EXPECT_FALSE(t.traced("@http GET javascript"));
}

TEST(PrivacyBottomBar, OkMarksTheAgreementAndTakesTheBarAway) {
    Privacy t;
    auto& pp = t.front();
    // Set by hand because EUzone is not called here; OK has to clear it.
    pp.show_EUbar = true;
    auto* bar = pp.bottomBar();
    bar->show(t.root.get());
    auto ok = rt::need(bar, "btnOk");
    rt::Rectangle r = ok->getBounds(&t.runtime->stage());
    EXPECT_LE(r.bottom(), 768 + 1e-9);  // raised to stay on the stage
    // Only a press and no release: the button acts on pointer down.
    t.runtime->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_FALSE(bar->onStage());
    EXPECT_FALSE(pp.show_EUbar);
    EXPECT_EQ(PrivacyPolicy::readFile("agree.ptx").value_or(""), "1");
}

// writeInArea starts at the size it is given and goes down until the text fits the field and the
// number of lines, or until 6.
TEST(PrivacyBottomBar, TheFittingShrinksOneSizeAtATimeAndStopsAtSix) {
    Privacy t;
    auto* bar = t.front().bottomBar();
    auto tf = rt::make<rt::TextField>();
    tf->setFieldSize(400, 60);
    struct Case {
        std::string text;
        int maxLine, from, size;
    } cases[] = {
        {"OK", 1, 28, 28},                  // fits at once
        {std::string(400, 'W'), 3, 48, 6},  // one word wider than the field at every size
        {"Learn More", 1, 4, 4},            // below the least: tried once, as given
    };
    for (const auto& c : cases) {
        bar->writeInArea(*tf, c.text, c.maxLine, c.from);
        // The size arrived at is read through the property fittedSize, as the call's result is not
        // used.
        rt::Value size;
        bar->getProperty("fittedSize", size);
        EXPECT_EQ(size.toInt(), c.size) << c.text;
    }
    // A message too long for three lines at 48: the size goes down until it fits them.
    std::string message = "Privacy Policy and Terms of Service. Click on Learn More to know your options.";
    bar->writeInArea(*tf, message, 3, 48);
    rt::Value size;
    bar->getProperty("fittedSize", size);
    EXPECT_LT(size.toInt(), 48);
    EXPECT_GE(size.toInt(), 6);
    EXPECT_LE(tf->numLines(), 3);
    // A margin of 5 is kept both ways, so in this field of 400 by 60 the text may take 395 by 55.
    EXPECT_LE(tf->textHeight() + 5, 60);
    EXPECT_LE(tf->textWidth() + 5, 400);
    // Shows that the size found is the largest that fits. Had it been 17, a start at 18 would have
    // to come down to 17 again; staying at 18 would mean the first run went too far.
    bar->writeInArea(*tf, message, 3, size.toInt() + 1);
    rt::Value bigger;
    bar->getProperty("fittedSize", bigger);
    EXPECT_EQ(bigger.toInt(), size.toInt());  // one size more did not fit
}
