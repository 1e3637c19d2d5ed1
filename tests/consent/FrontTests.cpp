// The consent front against a consent service of the test's own on loopback: which
// description runs (downloaded, saved, built-in), the time-out and a late answer, answers that
// show no popup, and the consent callback.
#include <gtest/gtest.h>

#include "tests/consent/ConsentTestSupport.h"

using consenttest::Consent;
using consenttest::ConsentServer;
using game::CtrlEU;
using namespace std::chrono_literals;

namespace {

// Starts the consent front against a loopback server, or an address that cannot be reached, and
// ticks it until a popup shows or the popups end. The outcome is then read from several sides: the
// requests the server received, the stored values, the trace lines and how often allFormsClosedFun
// ran. The server's answer, the saved store and the front's callbacks have to be in place before
// start(), because a description can run to its end inside that call. This constant is the answer
// for tests that need a popup to stay up.
const char* kOnePopup = "btnMainConsent.scaleX:'1', popup_group:{p1:{ctrl_wait:{onEf:'tr=int_agree;'}}}";

}  // namespace

// The plain course: one request, one popup, the description saved, then consent and its callback.
// The later tests each change one condition of it.
TEST(ConsentFront, OneRequestThenThePopupOnTheCover) {
    ConsentServer server;
    server.description.body = kOnePopup;
    Consent t(server.base());
    int closed = 0, loaded = 0;
    t.front().allFormsClosedFun = [&] { ++closed; };
    t.front().severStringLoaded = [&] { ++loaded; };
    CtrlEU& e = t.start();
    EXPECT_EQ(t.root->getChildByName("ctrlEU").get(), &e);
    EXPECT_DOUBLE_EQ(e.x(), 640);
    EXPECT_DOUBLE_EQ(e.y(), 384);
    // The answer comes over a real socket, so the test ticks until the popup is there and not for
    // a fixed number.
    ASSERT_TRUE(t.tickUntil([&] { return e.popupShown(); }));
    EXPECT_EQ(server.queries(), std::vector<std::string>{"&application_id=air.com.glimmerfoal.game&os=AND"});
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(e.getChildByName("mcBgCover"));
    EXPECT_EQ(e.popupOnShow(), "p1");
    EXPECT_EQ(t.stored("defaultSettingsData").toString(), kOnePopup);  // int_agree unset: saved
    t.ticks(200);                                                      // no time-out once an answer is taken
    EXPECT_FALSE(t.traced("loadDefaultGlobVar"));
    EXPECT_EQ(server.queries().size(), 1u);

    // The answer: consent given, the popups end, the callback is asked for.
    e.runCommands("int_agree=1; goto=game;");
    // Run by goto=game; while the popup was up the count was still 0.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(t.stored("level").get("int_agree").toInt(), 1);
    EXPECT_EQ(e.getVal("int_callback").toInt(), 1);
    t.front().makeCallbackToServer();
    // The variable falls back to 0 once the server has answered with success, so waiting for it
    // also waits for the request below.
    ASSERT_TRUE(t.tickUntil([&] { return e.getVal("int_callback").toInt() == 0; }));
    EXPECT_EQ(server.callbacks(), std::vector<std::string>{"int_agree=1&int_callback=1"});
}

TEST(ConsentFront, UnreachableServiceRunsTheBuiltInAtOnceAndSendsTheUncheckedCallback) {
    Consent t("http://127.0.0.1:9/", {}, [](auto& d) { d.network.reachable = false; });
    int closed = 0;
    t.front().allFormsClosedFun = [&] { ++closed; };
    CtrlEU& e = t.start();
    // One tick is enough: a failed request starts the built-in description without waiting for the
    // time-out.
    t.ticks(1);
    EXPECT_TRUE(
        t.traced("ERROR [PrivacyPolice] loadPopupData: http://127.0.0.1:9/consent.php?&application_id="));
    EXPECT_EQ(t.count("[PrivacyPolicy] loadDefaultGlobVar()"), 1u);
    // The built-in description ends by itself here, with no popup left for the player to answer.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(t.stored("level").get("int_coppa").toInt(), 1);
    EXPECT_TRUE(t.stored("level").get("int_agree").isNull());
    EXPECT_DOUBLE_EQ(e.btnMainConsent->scaleX(), 0);
    // Sent although int_callback is 0, which a checked callback would not do. Variables never set
    // go out as null.
    EXPECT_EQ(t.count("@http GET http://127.0.0.1:9/consent.php?int_age=null&int_agree=null&int_callback=0&"),
              1u);
    // Well past the 150 ticks of the time-out, which must not run the built-in a second time.
    t.ticks(200);
    EXPECT_EQ(t.count("loadDefaultGlobVar"), 1u);
    EXPECT_EQ(closed, 1);
}

TEST(ConsentFront, AHeldAnswerTimesOutOnTheHundredAndFiftyFirstTickAndIsNeverHeard) {
    ConsentServer server;
    server.description.body = kOnePopup;
    // Held before the start, so the answer cannot slip through before the time-out.
    server.hold();
    Consent t(server.base());
    int closed = 0;
    t.front().allFormsClosedFun = [&] { ++closed; };
    CtrlEU& e = t.start();
    // Waits in real time without ticking, for up to about 5 seconds: each tick would use up part
    // of the time-out counted below.
    for (int i = 0; i < 5000 && server.queries().empty(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(server.queries().size(), 1u);  // on its way, and held there
    t.ticks(150);
    EXPECT_EQ(closed, 0);
    // Tick 151: 150 ticks pass without effect and the next one runs the built-in.
    t.ticks(1);
    EXPECT_EQ(t.count("loadDefaultGlobVar"), 1u);
    EXPECT_EQ(closed, 1);
    // Released only now, so the answer with a valid popup arrives after the built-in has run.
    server.release();
    t.tickFor(300ms);  // time enough for the late answer to arrive, if it were heard
    EXPECT_EQ(server.queries().size(), 1u);
    EXPECT_FALSE(e.popupShown());
    EXPECT_EQ(e.popupOnShow(), "");
    EXPECT_EQ(t.count("loadDefaultGlobVar"), 1u);
    EXPECT_EQ(closed, 1);
}

TEST(ConsentFront, ConsentGivenBeforeRunsTheSavedDescriptionWithoutARequest) {
    ConsentServer server;
    auto dir = testsupport::freshDir("consent-given");
    testsupport::spit(
        dir / "stores" / "orbEU.json",
        R"({"defaultSettingsData": "onStart:'int_seen=1; goto=game;', popup_group:{p1:{ctrl_a:{}}}",)"
        R"( "level": {"int_agree": 1, "int_btn_consent": 1}})");
    Consent t(server.base(), dir);
    int closed = 0;
    t.front().allFormsClosedFun = [&] { ++closed; };
    CtrlEU& e = t.start();
    // Checked straight after start(), with no tick between: the saved description has already run.
    EXPECT_EQ(e.getVal("int_seen").toInt(), 1);
    EXPECT_EQ(closed, 1);
    // The saved description has a popup, but goto=game in its onStart ends the popups before it
    // could show.
    EXPECT_FALSE(e.popupShown());
    EXPECT_DOUBLE_EQ(e.btnMainConsent->scaleX(), 1);
    // A few ticks in which a request, had there been one, would show in the trace.
    t.ticks(5);
    EXPECT_TRUE(server.queries().empty());
    EXPECT_FALSE(t.traced("/consent.php"));
}

// Answers that show nothing would leave the start-up under the cover: the built-in runs.
TEST(ConsentFront, AnAnswerThatShowsNoPopupFallsBackOnTheBuiltIn) {
    // A valid description behind enough spaces to pass the limit: nothing but its size can be the
    // reason for refusing it. It is static so that the pointer in the table stays valid.
    static const std::string tooLarge = std::string(CtrlEU::MAX_DESCRIPTION, ' ') + kOnePopup;
    struct Case {
        const char* body;
        bool fallsBack;
    } cases[] = {
        {"<html><body>Sign in to the hotel's network</body></html>", true},
        {tooLarge.c_str(), true},  // refused whole
        {"", true},
        {"popup_group:{p1:{img_ok:{onPress:'goto=game;'}}}", true},  // no element could be made
        {"popup_group:{p1:{ctrl_a:{onStart:'goto=missing;'}}}", false},
        {"onStart:'goto=game;'", false},        // it ends the popups itself
        {"popup_group:{p1:{ctrl_a:{}}", true},  // unclosed: no popup list
    };
    for (const auto& c : cases) {
        ConsentServer server;
        server.description.body = c.body;
        Consent t(server.base());
        int closed = 0;
        t.front().allFormsClosedFun = [&] { ++closed; };
        CtrlEU& e = t.start();
        const std::string body = std::string(c.body).substr(0, 60);
        // Either outcome ends the wait, so a row with the wrong one fails in the checks below and
        // not by running out of time.
        ASSERT_TRUE(t.tickUntil([&] { return closed > 0 || e.popupShown(); })) << body;
        EXPECT_EQ(t.count("loadDefaultGlobVar"), c.fallsBack ? 1u : 0u) << body;
        // Either a popup is up and nothing has closed, or none is and the callback ran exactly
        // once.
        EXPECT_EQ(closed, 1 - int(e.popupShown())) << body;
        if (c.fallsBack) {
            // The built-in takes the place of the useless answer in the store too.
            EXPECT_EQ(t.stored("defaultSettingsData").toString(), game::PrivacyPolicy::builtInDescription());
        }
        // Longer than the time-out, which must not start the built-in again after either outcome.
        t.ticks(160);
        EXPECT_EQ(t.count("loadDefaultGlobVar"), c.fallsBack ? 1u : 0u) << body;
    }
}

TEST(ConsentFront, TheCallbackEncodesItsPairsAndCountsOnlyASuccess) {
    ConsentServer server;
    server.description.body = kOnePopup;
    Consent t(server.base());
    CtrlEU& e = t.start();
    ASSERT_TRUE(t.tickUntil([&] { return e.popupShown(); }));
    // The value holds the characters that divide an address: unencoded, "&int_agree=1" would read
    // as a pair of its own and report a consent nobody gave.
    e.runCommands("str_x=str_a&int_agree=1#; int_callback=1; int_from_menu=1; bol_b=true;");
    server.callback.status = 500;
    t.front().makeCallbackToServer();
    ASSERT_TRUE(t.tickUntil([&] { return server.callbacks().size() == 1; }));
    // The server has the request by now, but the front still needs ticks to take in the answer.
    t.ticks(5);
    // Sorted by name, with & as %26, = as %3D and # as %23. int_from_menu is set but is not sent.
    EXPECT_EQ(server.callbacks()[0], "bol_b=true&int_callback=1&str_x=a%26int_agree%3D1%23");
    EXPECT_EQ(e.getVal("int_callback").toInt(), 1);  // an error answer changes nothing

    server.callback.status = 200;
    t.front().makeCallbackToServer();
    ASSERT_TRUE(t.tickUntil([&] { return e.getVal("int_callback").toInt() == 0; }));
    t.front().makeCallbackToServer();  // with the check: int_callback is 0, nothing goes out
    t.ticks(5);
    // The failed callback and the successful one; the third call added nothing.
    EXPECT_EQ(server.callbacks().size(), 2u);

    // A table too long for one address leaves the pairs out that do not fit, with one line.
    for (int i = 0; i < 60; ++i) e.setVal("str_long" + std::to_string(i), std::string(200, 'x'));
    // Set again because the success above left it at 0, and the check would stop the callback. The
    // 60 values of 200 characters come to 12,000, over the limit of 8192.
    e.setVal("int_callback", 1);
    t.front().makeCallbackToServer();
    ASSERT_TRUE(t.tickUntil([&] { return server.callbacks().size() == 3; }));
    EXPECT_LE(server.callbacks()[2].size(), game::PrivacyPolicy::MAX_CALLBACK_URL);
    // One line for the whole address, however many variables were left out.
    EXPECT_EQ(t.count("variables left out, the address would pass 8192 characters"), 1u);
}
