// The SDK facade against a fake publisher service on loopback: its start, the authentication
// and more-games list schedulers, the child rule over every request, the keys of every route
// in their order, and answers that are no answers.
#include <gtest/gtest.h>

#include "consent/BootUp.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Preferences.h"
#include "sdk/StorageInstalledGames.h"
#include "tests/sdk/SdkSupport.h"

using game::OrbTally;
using sdktest::Player;
using sdktest::Reply;
using sdktest::Request;
using Keys = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

// The numbers here are what the tests below expect in queries and accessors: master id 77, banners
// 5_11 and 6_12, interstitial campaign 9 with creative 21. Ids are mixed on purpose, some as
// strings and some as numbers, so every test that starts with this answer also checks that both
// forms are read alike.
const std::string kAuthOk =
    R"({"success": true, "master_id": 77, "image_h": "bg_h.png", "image_v": "bg_v.png",
  "banners": {"total": 2, "games": [
    {"game_id": "11", "campaign_id": "5", "icon": "i11.png", "market_url": "https://play.google.com/store/apps/details?id=com.pub.one", "name": "One"},
    {"game_id": 12, "campaign_id": 6, "icon": "i12.png", "market_url": "https://play.google.com/x", "name": "Two"}]},
  "moreapps": {"total": 2, "games": [
    {"campaign_id": 5, "id_game": 11, "title": "One", "icon_url": "http://127.0.0.1/i.png", "icon_last_update": "1",
     "market_url": "https://play.google.com/x", "priority": 1, "featured": 1},
    {"campaign_id": "6", "id_game": "12", "title": "Two"}]},
  "interstitials": {"games": [{"campaign_id": 9, "game_id": 13, "interstitial_creative_id": 21,
    "market_url": "https://play.google.com/y", "creative_set": [{"ratio": 133, "creative_url": "ads_default"}]}],
    "frame_template": {"fill_width": 80, "pic_frame": "default", "pic_btn_close": "default"}},
  "banner_version": 1, "banner_align": -1})";

// Each test begins with a good answer on every route it may touch. A test that needs another one
// replaces it with server.answer() before the request goes out; the trace, the stage root and the
// data directory come from the base fixture.
class OrbTallyTest : public sdktest::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        server.answer("getAuth/index", Reply{200, kAuthOk});
        // The list answers name other games than kAuthOk does (campaign 8 with game 3, banner game
        // 4), so a test can tell which answer filled a list.
        server.answer("campaign/viewMoreapps",
                      Reply{200, R"({"total": 1, "games": [{"campaign_id": 8, "id_game": 3}]})"});
        server.answer("campaign/view",
                      Reply{200, R"({"total": 1, "games": [{"game_id": 4, "campaign_id": 2}]})"});
        for (const char* r : {"sendData/moreappsClick", "sendData/moreappsImpression",
                              "sendData/interstitialClick", "sendData/impression", "sendData/click"})
            server.answer(r, Reply{200, "ok"});
        // Not "ok", so by default the interstitial of the authentication (campaign 9) stays in
        // place after a showing.
        server.answer("sendData/interstitialImpression", Reply{200, R"({"result": "no"})"});
    }
    std::vector<Request> auths() { return server.requests("getAuth/index"); }
    std::string deviceId() { return rt::platform::application().deviceUniqueId(); }
    // No line of the trace holds the device id.
    void expectNoIdInTrace() {
        // Only the lines traced so far are searched, so call this after settle(), when the late
        // answers have been logged, and before a restart(), which begins a new trace.
        std::string id = deviceId();
        for (const auto& l : lines) EXPECT_EQ(l.find(id), std::string::npos) << l;
    }
};

}  // namespace

TEST_F(OrbTallyTest, TheAuthenticationCarriesItsKeysInOrderAndInstallOnlyOnce) {
    startSdk(Player::AdultOutsideEu);
    // Repeated calls while the request is on its way must be swallowed silently: five more calls
    // still give one request and no "already initiated" line.
    for (int i = 0; i < 5; ++i) OrbTally::initByEvent();  // every loading-bar frame
    settle();
    // ASSERT rather than EXPECT, because the next line reads element 0 and an empty vector has
    // none.
    ASSERT_EQ(auths().size(), 1u);
    // A copy, since auths() returns a temporary vector that is gone at the end of this statement.
    const Request first = auths()[0];
    // The whole vector is compared, so a key that is missing, added or moved fails the test. "age"
    // has to be present even though its value is empty.
    EXPECT_EQ(keys(first), (Keys{"r", "key", "install", "udid", "instantiate", "installed_games", "age"}));
    EXPECT_EQ(value(first, "key"), sdktest::kKey);
    EXPECT_EQ(value(first, "install"), "true");
    EXPECT_EQ(value(first, "udid"), deviceId());  // an adult under the measure right
    EXPECT_EQ(value(first, "instantiate"), "true");
    EXPECT_EQ(value(first, "installed_games"), sdktest::kKey);
    EXPECT_EQ(value(first, "age"), "");  // no boot controller: no rating
    EXPECT_EQ(tracedCount("+++INIT [v3.7]"), 1u);
    EXPECT_FALSE(traced("already initiated"));
    // The shared object keeps the mark "1" under "UDID", not the device id itself.
    EXPECT_EQ(rt::SharedObject::getLocal("OrbTally_data")->data().get("UDID").toString(), "1");
    EXPECT_TRUE(traced("[ORBTALLY] [OrbTally] Registered Device"));
    EXPECT_TRUE(traced("getAuth #1: device id present, extension id present, stored id present"));
    // The same request that carried the real id to the server shows it as *** in the trace.
    EXPECT_TRUE(traced("@http GET " + server.base() + "index.php?r=getAuth/index&key=" + sdktest::kKey +
                       "&install=true&udid=***&instantiate=true"));
    expectNoIdInTrace();

    // The answer as the facade keeps it.
    EXPECT_EQ(OrbTally::getAuthLoaded(), 1);
    EXPECT_EQ(OrbTally::master_id(), 77);
    EXPECT_TRUE(OrbTally::moreGamesEnable());
    // Each entry is joined as campaign, underscore, game: campaign 5 with id_game 11 gives 5_11,
    // and the string ids "6" and "12" give 6_12.
    EXPECT_EQ(OrbTally::moreGamesAppList(), "5_11,6_12");
    // The games inside the authentication count as a loaded list, so opening the panel later needs
    // no campaign/viewMoreapps request.
    EXPECT_EQ(OrbTally::moreGameListloaded(), 1);
    EXPECT_EQ(OrbTally::bannerVersion(), 1);
    EXPECT_EQ(OrbTally::bannerAlign(), -1);
    ASSERT_TRUE(OrbTally::preparedBanners());
    // The second banner's game_id is the number 12 in the answer and is kept as text.
    EXPECT_EQ(OrbTally::preparedBanners()->games[1].game_id, "12");
    ASSERT_TRUE(OrbTally::interstitialData());
    // `whole` keeps the parsed interstitials object, so the frame template can be read next to the
    // typed list of games.
    EXPECT_EQ(OrbTally::interstitialData()->whole.get("frame_template").get("fill_width").toInt(), 80);
    EXPECT_EQ(OrbTally::bannerBackground(true), "bg_h.png");

    // The next visit of the same installation.
    restart(R"({"platform": "AND"})");
    startSdk(Player::AdultOutsideEu);
    settle();
    ASSERT_EQ(auths().size(), 2u);
    EXPECT_EQ(value(auths()[1], "install"), "false");
}

// The child rule: no id in any request, the POST included; no installed games; "1" stored.
TEST_F(OrbTallyTest, AChildsSessionCarriesNoIdAndNoInstalledGames) {
    startSdk(Player::ChildOutsideEu);
    settle();
    // The reports the panels send, each once.
    game::MoreGamesEntry entry;
    entry.campaign_id = 5;
    entry.id_game = 11;
    OrbTally::moreAppSendClick(entry);
    OrbTally::moreAppSendImpressions();
    OrbTally::interstitialClick({"9", "13", "21", "https://play.google.com/y"});
    OrbTally::showInterstitialAds(root.get());
    OrbTally::show("horizontal", 0, 0, 780, 300, root.get(), 20, 20, 742, 264, 242);
    // Gives the banner time to be built, since the version-1 impression that follows reports the
    // list being shown.
    waitMs(200);
    OrbTally::impressionBannerV1();
    // A banner game is written game first, then campaign ("11", "5"), the reverse of the
    // interstitial above, where campaign "9" comes before game "13".
    OrbTally::impressionBannerV2({"11", "5", "i.png", "https://play.google.com/x", "One"});
    OrbTally::bannerClick({"11", "5", "i.png", "https://play.google.com/x", "One"}, 77);
    settle();
    auto all = server.requests();
    // The reports and the lists, each once (with the version-1 banner's own impression at its
    // build); the panels' picture downloads carry no query at all.
    auto reports = std::count_if(all.begin(), all.end(), [](const auto& r) { return r.route.rfind("picture:", 0) != 0; });
    // The ten are the authentication, the more-games click and impression, the interstitial click
    // and impression, the banner list, three banner impressions (the build's own, version 1,
    // version 2) and the banner click. A smaller count would let the loop below pass without
    // having seen every route.
    ASSERT_EQ(reports, 10);
    for (const auto& r : all) {
        EXPECT_EQ(r.query.find("udid"), std::string::npos) << r.route;
        // Two names have to be looked for: the authentication calls the id "udid", the reports
        // call it "device_id". The body is searched as well because the banner click sends its
        // keys there.
        EXPECT_EQ(r.query.find("device_id"), std::string::npos) << r.route;
        EXPECT_EQ(r.body.find("device_id"), std::string::npos) << r.route;
        if (r.query.find("installed_games") != std::string::npos) {
            // The key itself stays in the request; a child's session sends the word "null" as its
            // value, where an adult's sends the list.
            EXPECT_EQ(value(r, "installed_games"), "null");
        }
    }
    EXPECT_EQ(rt::SharedObject::getLocal("OrbTally_data")->data().get("UDID").toString(), "1");
    ASSERT_TRUE(OrbTally::storageInstalledGames());
    // The registry object exists for a child too, but its list is empty and, as the next check
    // shows, no file is written for other games to find.
    EXPECT_EQ(OrbTally::storageInstalledGames()->istalledGames(), "");
    EXPECT_FALSE(std::filesystem::exists(data / "app-storage/vorelune/installedList/installedGames.str"));
    // A scan does nothing for a child, not even make the registry's copies.
    OrbTally::scanInstalledGames("air.com.glimmerfoal.game", sdktest::kKey);
    EXPECT_TRUE(traced("scanInstalledGames: not in a child's session"));
    expectNoIdInTrace();
}

// An adult in the EU whose publisher strings give storage and the ad rights but not measurement.
TEST_F(OrbTallyTest, WithoutTheMeasureRightNoDeviceIdGoesOut) {
    // In these strings the position is the TCF purpose, counted from 1. The consent string grants
    // purpose 1, storage; in the legitimate interests string the only 0 stands at position 7,
    // measuring advertising performance.
    rt::platform::application().writeShared(
        {{"IABTCF_PublisherConsent", "1"}, {"IABTCF_PublisherLegitimateInterests", "1111110111"}});
    sdktest::setPlayer(Player::AdultOutsideEu);
    // Set after setPlayer, so that the EU replaces the country of a player outside it, and before
    // the consent is settled. startSdk takes only a Player and leaves no room for this step, so
    // init and initByEvent are called directly.
    game::PrivacyPolicy::INS().setGlobalValue("str_country", "EU");
    sdktest::settleConsent();
    OrbTally::init(root.get(), sdktest::kKey);
    OrbTally::initByEvent();
    settle();
    OrbTally::bannerClick({"11", "5", "i.png", "https://play.google.com/x", "One"}, 77);
    OrbTally::moreAppSendImpressions();
    settle();
    ASSERT_EQ(auths().size(), 1u);
    // Only "udid" is gone; the remaining keys keep the order they have with full rights.
    EXPECT_EQ(keys(auths()[0]), (Keys{"r", "key", "install", "instantiate", "installed_games", "age"}));
    EXPECT_EQ(value(auths()[0], "install"), "true");  // the storage right holds
    EXPECT_EQ(value(auths()[0], "installed_games"), sdktest::kKey);
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.query.find("device_id"), std::string::npos) << r.route;
        EXPECT_EQ(r.body.find("device_id"), std::string::npos) << r.route;
    }
    // device_id normally stands second in this body. Without the right it drops out of the middle
    // and leaves no empty key behind.
    EXPECT_EQ(server.requests("sendData/click")[0].body, "id_game=11&creative_id=5&master_id=77");
}

TEST_F(OrbTallyTest, EveryRouteCarriesItsKeysInTheirOrder) {
    startSdk(Player::AdultOutsideEu);
    settle();
    game::MoreGamesEntry entry;
    entry.campaign_id = 5;
    entry.id_game = 11;
    OrbTally::moreAppSendClick(entry);
    OrbTally::showMoreGamesApp(root.get());  // after the authentication: the impression, no list request
    game::InterstitialGame ig{"9", "13", "21", "https://play.google.com/y"};
    OrbTally::interstitialClick(ig);
    OrbTally::showInterstitialAds(root.get());
    // Showing the banner causes two requests: campaign/view for the next showing's list and an
    // impression for the banner just built.
    OrbTally::show("horizontal", 0, 0, 780, 300, root.get(), 20, 20, 742, 264, 242);
    waitMs(200);
    // Settled before the impression route gets its new answer, so the requests already on their
    // way are still answered with the plain "ok".
    settle();
    server.answer("sendData/impression", Reply{200, "ok for " + deviceId()});  // an echo is not traced
    OrbTally::impressionBannerV1();
    game::BannerGame bg{"11", "5", "i.png", "https://play.google.com/x", "One"};
    OrbTally::impressionBannerV2(bg);
    OrbTally::bannerClick(bg, 77);
    settle();
    EXPECT_TRUE(server.requests("campaign/viewMoreapps").empty());
    // `keys` pins the names and their order, `query` the complete text with its values. Together
    // they show that commas and underscores go out unencoded.
    struct Row {
        std::string route;
        Keys keys;
        std::string query;  // the values after the route
    } rows[] = {
        {"sendData/moreappsClick",
         {"r", "id_campaign", "game_id", "master_id", "device_id"},
         "&id_campaign=5&game_id=11&master_id=77&device_id=" + deviceId()},
        {"sendData/moreappsImpression",
         {"r", "id_campaigns", "master_id", "device_id"},
         "&id_campaigns=5_11,6_12&master_id=77&device_id=" + deviceId()},
        {"sendData/interstitialClick",
         {"r", "id_campaign", "master_id", "interstitial_creative_id", "game_id", "key", "device_id"},
         "&id_campaign=9&master_id=77&interstitial_creative_id=21&game_id=13&key=" + sdktest::kKey +
             "&device_id=" + deviceId()},
        {"sendData/interstitialImpression",
         {"r", "id_campaign", "master_id", "interstitial_creative_id", "game_id", "key", "device_id", "age",
          "installed_games"},
         "&id_campaign=9&master_id=77&interstitial_creative_id=21&game_id=13&key=" + sdktest::kKey +
             "&device_id=" + deviceId() + "&age=&installed_games=" + sdktest::kKey},
        {"campaign/view",
         {"r", "key", "installed_games", "age"},
         "&key=" + sdktest::kKey + "&installed_games=" + sdktest::kKey + "&age="},
    };
    for (const auto& row : rows) {
        auto seen = server.requests(row.route);
        // Exactly one request per route: a second one would mean that a report is counted twice,
        // and none would make seen[0] invalid.
        ASSERT_EQ(seen.size(), 1u) << row.route;
        EXPECT_EQ(keys(seen[0]), row.keys) << row.route;
        EXPECT_EQ(seen[0].query, "r=" + row.route + row.query) << row.route;
    }
    // Both banner impressions share a route: version 1 the shown list's first total, version 2 one game.
    // (Requests on their way together may arrive in either order.)
    std::vector<std::string> impressions;
    for (const auto& r : server.requests("sendData/impression")) impressions.push_back(r.query);
    std::sort(impressions.begin(), impressions.end());
    // The single-game query sorts first because '=' comes before 's' in ASCII, so "id_campaign="
    // is less than "id_campaigns=".
    EXPECT_EQ(
        impressions,
        (Keys{"r=sendData/impression&id_campaign=5&master_id=77&device_id=" + deviceId() + "&game_id=11",
              "r=sendData/impression&id_campaigns=5_11,6_12&master_id=77&device_id=" + deviceId(),
              // the version-1 banner's build reports the same
              "r=sendData/impression&id_campaigns=5_11,6_12&master_id=77&device_id=" + deviceId()}));
    // The server echoed the device id in its answer, and the trace masks it there just as it does
    // in the URLs.
    EXPECT_TRUE(traced("[ORBTALLY] [OrbTally] Impression: ok for ***"));
    // The banner click: a form POST to "sendData/click&".
    auto clicks = server.requests("sendData/click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].method, "POST");
    // The query ends in a bare '&' with nothing after it; every value of the click travels in the
    // body.
    EXPECT_EQ(clicks[0].query, "r=sendData/click&");
    EXPECT_EQ(clicks[0].body, "id_game=11&device_id=" + deviceId() + "&creative_id=5&master_id=77");
    expectNoIdInTrace();
    // The banner list answer became the next showing's list; the auth's banners are shown now.
    ASSERT_TRUE(OrbTally::shownBanners());
    EXPECT_EQ(OrbTally::shownBanners()->games.size(), 2u);
    ASSERT_TRUE(OrbTally::preparedBanners());
    // Game 4 comes from the campaign/view answer, so the prepared list has been replaced, while
    // the two banners of the authentication moved on to be shown.
    EXPECT_EQ(OrbTally::preparedBanners()->games[0].game_id, "4");
}

TEST_F(OrbTallyTest, AFailedAuthenticationSetsTheMasterIdAndIsFinal) {
    server.answer("getAuth/index", Reply{200, R"({"success": false, "master_id": 5})"});
    startSdk(Player::AdultOutsideEu);
    settle();
    // A well-formed refusal is an answer like any other: its master id is read and the state
    // becomes 1, which is what stops further sendings.
    EXPECT_EQ(OrbTally::master_id(), 5);
    EXPECT_EQ(OrbTally::getAuthLoaded(), 1);
    EXPECT_TRUE(traced("@error Error: Cant't load the OrbTally API. Put a correct game key."));
    EXPECT_FALSE(OrbTally::moreGamesEnable());
    // Longer than the 6000 ms after which an unanswered request opens again. The direct call and
    // the reachability change then each give the SDK a reason to ask, and the count must still be
    // 1.
    waitMs(7000);
    OrbTally::hndNewWork();
    rt::platform::network().setReachable(false);
    rt::platform::network().setReachable(true);
    settle();
    EXPECT_EQ(auths().size(), 1u);
}

// A dropped request re-opens only after 6 s; a late answer still counts and ends the retries.
TEST_F(OrbTallyTest, TheAuthenticationReopensSixSecondsAfterAnUnansweredSending) {
    // The third member makes the server drop the connection without answering, which reaches the
    // SDK as Error #2032.
    server.answer("getAuth/index", Reply{200, "", true});  // dropped
    startSdk(Player::AdultOutsideEu);
    settle();
    EXPECT_EQ(OrbTally::getAuthLoaded(), -1);
    EXPECT_TRUE(traced("[ORBTALLY] [OrbTally] getAuth: Error #2032"));
    waitMs(2000);
    OrbTally::hndNewWork();  // a network change 2 s after the sending
    settle();
    EXPECT_EQ(auths().size(), 1u);
    // 2000 + 4100 = 6100 ms since the sending, just past the limit. The state turns to 0, but
    // nothing is sent until the next network change.
    waitMs(4100);  // past 6000 ms
    EXPECT_EQ(OrbTally::getAuthLoaded(), 0);
    server.answer("getAuth/index", Reply{200, kAuthOk});
    hold("r=getAuth");  // its answer is kept back this time
    OrbTally::hndNewWork();
    // The answer is held back, so the test polls for the arrival of the request itself and gives
    // up after kPatience.
    auto end = std::chrono::steady_clock::now() + sdktest::kPatience;
    while (auths().size() < 2 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(auths().size(), 2u);
    waitMs(7000);  // the tick re-opened the state meanwhile
    // Open again although a request is still waiting for its answer. No network change has come
    // since, so no third request went out.
    EXPECT_EQ(OrbTally::getAuthLoaded(), 0);
    release("r=getAuth");
    settle();
    // The answer belongs to a sending whose 6 s have long passed, and it is accepted all the same.
    EXPECT_EQ(OrbTally::getAuthLoaded(), 1);
    EXPECT_EQ(OrbTally::master_id(), 77);
    waitMs(7000);
    OrbTally::hndNewWork();
    settle();
    EXPECT_EQ(auths().size(), 2u);
    // hndNewWork was called three times, and each call traces its line whether or not it leads to
    // a request.
    EXPECT_EQ(tracedCount("[NTWORK EVENT]:"), 3u);
}

// A captive portal's page is no answer: the SDK stays on and asks again.
TEST_F(OrbTallyTest, AnAnswerThatIsNoAnswerLeavesTheRequestOpen) {
    // Each row fails at a different stage: the text is no JSON, the status is 500 although the
    // body looks good, "success" is a string, the top level is a list, or the object breaks off.
    struct Row {
        const char* name;
        Reply reply;
    } rows[] = {
        {"a captive portal", {200, "<html><body>Sign in to the Wi-Fi</body></html>"}},
        {"a server error", {500, R"({"success": true})"}},
        {"no Boolean success", {200, R"({"success": "yes", "master_id": 3})"}},
        {"a list", {200, "[1, 2]"}},
        {"cut off", {200, R"({"success": true, "master_id": )"}},
    };
    for (const auto& row : rows) {
        restart(R"({"platform": "AND"})");
        server.answer("getAuth/index", row.reply);
        startSdk(Player::AdultOutsideEu);
        settle();
        EXPECT_EQ(OrbTally::getAuthLoaded(), -1) << row.name;
        // The row with "success": "yes" carries master_id 3, which must not be taken over from an
        // answer that is not accepted.
        EXPECT_EQ(OrbTally::master_id(), 0) << row.name;
        // Past the 6000 ms limit, so that the network change below is allowed to send again.
        waitMs(6100);
        server.answer("getAuth/index", Reply{200, kAuthOk});
        OrbTally::hndNewWork();
        settle();
        EXPECT_EQ(OrbTally::getAuthLoaded(), 1) << row.name;
        EXPECT_TRUE(OrbTally::moreGamesEnable()) << row.name;
    }
}

TEST_F(OrbTallyTest, AnswersOfWrongTypesAndTotalsAreReadSafely) {
    // All these bodies are accepted as answers; only the games differ. With total 9 and two
    // entries, the entry 7 is no object and only 1_2 remains. In the last row the total "2" counts
    // as 2, 3.9 is cut to 3, and ids that are a list or an object become 0, which gives 7_3,0_0.
    struct Row {
        const char* name;
        std::string body;
        bool enabled;
        std::string list;
    } rows[] = {
        {"negative total",
         R"({"success": true, "moreapps": {"total": -3, "games": [{"campaign_id": 1, "id_game": 2}]}})",
         false, ""},
        {"huge total",
         R"({"success": true, "moreapps": {"total": 1e300, "games": [{"campaign_id": 1, "id_game": 2}]}})",
         false, ""},
        {"total past the entries",
         R"({"success": true, "moreapps": {"total": 9, "games": [{"campaign_id": 1, "id_game": 2}, 7]}})",
         true, "1_2"},
        {"games no list", R"({"success": true, "moreapps": {"total": 2, "games": "many"}})", false, ""},
        {"no moreapps", R"({"success": true, "banners": 3, "interstitials": [1]})", false, ""},
        {"ids of other types", R"({"success": true, "master_id": "12x", "moreapps": {"total": "2", "games":
          [{"campaign_id": "7", "id_game": 3.9}, {"campaign_id": [1], "id_game": {"a": 1}}]}})",
         true, "7_3,0_0"},
    };
    for (const auto& row : rows) {
        restart(R"({"platform": "AND"})");
        server.answer("getAuth/index", Reply{200, row.body});
        startSdk(Player::AdultOutsideEu);
        settle();
        EXPECT_EQ(OrbTally::getAuthLoaded(), 1) << row.name;
        EXPECT_EQ(OrbTally::moreGamesEnable(), row.enabled) << row.name;
        EXPECT_EQ(OrbTally::moreGamesAppList(), row.list) << row.name;
        // Both panels are opened on whatever was read. No result is checked; the point is that
        // building them on such data gets through.
        OrbTally::showMoreGamesApp(root.get());
        OrbTally::showInterstitialAds(root.get());
        settle();
    }
}

TEST_F(OrbTallyTest, AnAnswerOfEightMebibytesIsReadOrRefusedWithoutHarm) {
    const size_t limit = 8u << 20;
    // The limit is 8,388,608 bytes; the sizes tried are 1024 bytes below it and one byte above.
    for (size_t size : {limit - 1024, limit + 1}) {
        restart(R"({"platform": "AND"})");
        std::string head = R"({"success": true, "master_id": 4, "pad": ")";
        // The 2 subtracted is the closing quote and brace, so the body is exactly `size` bytes
        // long.
        server.answer("getAuth/index", Reply{200, head + std::string(size - head.size() - 2, 'x') + R"("})"});
        startSdk(Player::AdultOutsideEu);
        settle();
        if (size <= limit) {
            EXPECT_EQ(OrbTally::master_id(), 4);
        } else {
            // Over the limit: an I/O error, and the request re-opens as after any failure.
            EXPECT_EQ(OrbTally::getAuthLoaded(), -1);
            EXPECT_TRUE(traced("answer larger than"));
        }
        // An answer of megabytes must not be copied whole into the trace, whichever way it was
        // handled.
        for (const auto& l : lines) EXPECT_LT(l.size(), 2000u);
    }
}

// A value of the wrong form from the consent service is left out, never joined into the URL.
TEST_F(OrbTallyTest, AnAmpersandInTheRatingAddsNoKey) {
    game::PrivacyPolicy::INS().setGlobalValue("str_content_rating", "PG&install=true");
    // The rating comes from the boot controller; without one the age would be empty and the check
    // would never see the bad value.
    auto boot = game::BootUp::init();
    root->addChild(boot);
    game::OrbTally::init(root.get(), sdktest::kKey);
    runtime->tick();  // the boot controller settles its (first form's) consent
    // Set once more after the tick, so that this is the rating in place when initByEvent builds
    // the request, whatever the settling did to it.
    game::PrivacyPolicy::INS().setGlobalValue("str_content_rating", "PG&install=true");
    game::OrbTally::initByEvent();
    settle();
    ASSERT_EQ(auths().size(), 1u);
    // "age" is missing altogether, where an absent rating would give an empty value, and "install"
    // appears once, so the text after the '&' did not become a key.
    EXPECT_EQ(keys(auths()[0]), (Keys{"r", "key", "install", "instantiate", "installed_games"}));
    EXPECT_TRUE(traced("getAuth/index: age left out, it is not a content rating"));
}

TEST_F(OrbTallyTest, TheMoreGamesListWaitsOneAndAHalfSecondsAndIsAnsweredOnce) {
    // With the authentication unanswered there are no games from it, and the panel has to ask for
    // its own list.
    hold("r=getAuth");  // no answer in this test
    startSdk(Player::AdultOutsideEu);
    OrbTally::showMoreGamesApp(root.get());  // within 1.5 s of the start: no request
    testsupport::ticks(*runtime, 3);
    EXPECT_TRUE(server.requests("campaign/viewMoreapps").empty());
    EXPECT_TRUE(traced("[OrbTally] more games: no games to show"));
    waitMs(1600);
    server.answer("campaign/viewMoreapps", Reply{200, R"({"total": 1})"});  // no games
    OrbTally::showMoreGamesApp(root.get());
    OrbTally::showMoreGamesApp(root.get());  // one on its way: nothing more
    // Waits for the line of the list answer instead of for all requests, because the
    // authentication stays held.
    settle([&] { return traced("OrbTally.getMoreApps: "); });
    EXPECT_EQ(server.requests("campaign/viewMoreapps").size(), 1u);
    EXPECT_TRUE(traced("@error Error: OrbTally.getMoreApps: {\"total\": 1}"));
    // An answer without games is still an answer: the list counts as loaded, and opening the panel
    // again 1.6 s later sends nothing.
    EXPECT_EQ(OrbTally::moreGameListloaded(), 1);
    waitMs(1600);
    OrbTally::showMoreGamesApp(root.get());
    EXPECT_EQ(server.requests("campaign/viewMoreapps").size(), 1u);
    EXPECT_FALSE(OrbTally::moreGamesEnable());  // a list answer never enables the panel
    // No games were shown, so there is no impression to report.
    EXPECT_TRUE(server.requests("sendData/moreappsImpression").empty());
}

// The counterpart of the test above: a page that is no JSON leaves the list unloaded, and once
// another 1.6 s have passed the next opening of the panel asks a second time.
TEST_F(OrbTallyTest, AMoreGamesListThatIsNoAnswerIsAskedForAgain) {
    hold("r=getAuth");
    server.answer("campaign/viewMoreapps", Reply{200, "<html>portal</html>"});
    startSdk(Player::AdultOutsideEu);
    waitMs(1600);
    OrbTally::showMoreGamesApp(root.get());
    settle([&] { return traced("getMoreApps: the answer is no JSON"); });
    EXPECT_NE(OrbTally::moreGameListloaded(), 1);
    waitMs(1600);
    server.answer("campaign/viewMoreapps",
                  Reply{200, R"({"total": 1, "games": [{"campaign_id": 8, "id_game": 3}]})"});
    OrbTally::showMoreGamesApp(root.get());
    settle([] { return OrbTally::moreGameListloaded() == 1; });
    EXPECT_EQ(server.requests("campaign/viewMoreapps").size(), 2u);
    EXPECT_EQ(OrbTally::moreGamesAppList(), "8_3");
    ASSERT_TRUE(OrbTally::moreGamesList());
    EXPECT_EQ(OrbTally::moreGamesList()->games[0].id_game, 3);
}

TEST_F(OrbTallyTest, TheInterstitialImpressionShowsOnlyWithDataAndKeepsAnOkAnswersData) {
    int displayed = 0;
    OrbTally::DISPACHER().on(OrbTally::INTERSTITIAL_DISPLAYED, "count", [&](rt::Event&) { ++displayed; });
    // No interstitial data has arrived yet, so nothing is displayed and the event is not sent.
    OrbTally::showInterstitialAds(root.get());  // before the start
    EXPECT_EQ(displayed, 0);
    server.answer(
        "sendData/interstitialImpression",
        Reply{200, R"({"result": "ok", "interstitials": {"games": [{"campaign_id": 30, "game_id": 31,
                              "interstitial_creative_id": "32&x=1", "creative_set": [{"ratio": 133, "creative_url": "ads_default"}]}],
                              "frame_template": {"pic_frame": "default", "pic_btn_close": "default"}}})"});
    startSdk(Player::AdultOutsideEu);
    settle();
    OrbTally::showInterstitialAds(root.get());
    // Checked before settle(): the display event comes during the call and does not wait for the
    // answer to the impression.
    EXPECT_EQ(displayed, 1);
    settle();
    // The first impression was answered with "ok", so its interstitials replaced campaign 9 of the
    // authentication for the next showing.
    ASSERT_EQ(OrbTally::interstitialData()->games[0].campaign_id, "30");
    // The kept data's creative id is no integer: its key is left out of the next report.
    OrbTally::showInterstitialAds(root.get());
    settle();
    auto seen = server.requests("sendData/interstitialImpression");
    ASSERT_EQ(seen.size(), 2u);
    // The same keys as in the full report, less interstitial_creative_id; the others close up in
    // their order.
    EXPECT_EQ(keys(seen[1]), (Keys{"r", "id_campaign", "master_id", "game_id", "key", "device_id", "age",
                                   "installed_games"}));
    server.answer("sendData/interstitialImpression",
                  Reply{200, R"({"result": "no", "interstitials": {"games": []}})"});
    OrbTally::showInterstitialAds(root.get());
    settle();
    // The answer brought an empty list of games, but with "no" as its result the one game kept
    // from before remains.
    EXPECT_EQ(OrbTally::interstitialData()->games.size(), 1u);  // not "ok": nothing changes
}

TEST_F(OrbTallyTest, BackIsAlwaysHeldOffAndClosesAnOpenPanelBeforeTheGameSeesIt) {
    startSdk(Player::AdultOutsideEu);
    settle();  // the answer enables the panel
    int gameSaw = 0, dismissed = 0;
    // Stands for the game's own key handler, registered after the SDK's, so gameSaw counts only
    // the keys the SDK lets through.
    runtime->stage().on(rt::KeyboardEvent::KEY_DOWN, "game", [&](rt::Event&) { ++gameSaw; });
    OrbTally::DISPACHER().on(OrbTally::MOREAPPS_DISMISSED, "count", [&](rt::Event&) { ++dismissed; });
    EXPECT_FALSE(rt::platform::deviceKey(rt::Keyboard::BACK));  // never quits the game
    EXPECT_EQ(gameSaw, 1);                                      // the leave dialog gets it
    // true means that nobody prevented the key's default action. Unlike BACK, MENU is left alone
    // while no panel is open.
    EXPECT_TRUE(rt::platform::deviceKey(rt::Keyboard::MENU));
    EXPECT_EQ(gameSaw, 2);
    OrbTally::showMoreGamesApp(root.get());
    EXPECT_TRUE(OrbTally::moreGamesOpen());
    // With the panel open the key closes it and stops there: gameSaw stays at 2 while dismissed
    // goes to 1.
    EXPECT_FALSE(rt::platform::deviceKey(rt::Keyboard::BACK));
    EXPECT_EQ(gameSaw, 2);
    EXPECT_EQ(dismissed, 1);
    OrbTally::showMoreGamesApp(root.get());
    // MENU closes an open panel in the same way and is also kept from the game.
    rt::platform::deviceKey(rt::Keyboard::MENU);
    EXPECT_EQ(gameSaw, 2);
    EXPECT_EQ(dismissed, 2);
    EXPECT_FALSE(OrbTally::moreGamesOpen());
    rt::platform::app().deactivate();
    EXPECT_TRUE(OrbTally::appDeactivatedNow());
    rt::platform::app().activate();
    EXPECT_FALSE(OrbTally::appDeactivatedNow());
    settle();
}

TEST_F(OrbTallyTest, WithoutTheNativeExtensionTheErrorIsLoggedAndTheAuthenticationGoesOut) {
    restart(R"({"platform": "AND", "orbtally": {"supported": false}})");
    startSdk(Player::AdultOutsideEu);
    settle();
    EXPECT_TRUE(traced("[ORBTALLY] [OrbTally] ERROR::The native extension context could not be created"));
    // The two ids have separate sources: the device id is still there, only the one from the
    // extension is missing, and the request goes out regardless.
    EXPECT_TRUE(traced("getAuth #1: device id present, extension id none"));
    EXPECT_EQ(auths().size(), 1u);
}

TEST_F(OrbTallyTest, BeforeTheStartNothingGoesOut) {
    OrbTally::initByEvent();  // before init: nothing
    OrbTally::hndNewWork();   // trace only
    OrbTally::show("horizontal", 0, 0, 780, 300, root.get(), 20, 20, 742, 264, 242);
    OrbTally::scanInstalledGames("", sdktest::kKey);
    // Leaves time for anything the calls above might have started, so that the empty request list
    // means something.
    waitMs(300);
    EXPECT_FALSE(OrbTally::inited());
    EXPECT_FALSE(OrbTally::storageInstalledGames());
    EXPECT_TRUE(traced("[ORBTALLY] [NTWORK EVENT]:"));
    // Before the start the age reads "-1"; after a start without a boot controller it is sent as
    // an empty string.
    EXPECT_EQ(OrbTally::age(), "-1");
    EXPECT_TRUE(server.requests().empty());
    // A scan before the start makes the registry with the key init kept.
    sdktest::setPlayer(Player::AdultOutsideEu);
    OrbTally::init(root.get(), sdktest::kKey);
    OrbTally::scanInstalledGames("air.com.glimmerfoal.game", sdktest::kKey);
    ASSERT_TRUE(OrbTally::storageInstalledGames());
    EXPECT_EQ(OrbTally::storageInstalledGames()->istalledGames(), sdktest::kKey);
    // init and a scan send nothing by themselves; the authentication waits for initByEvent.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OrbTallyTest, WithoutAValidGameKeyTheSdkStaysOff) {
    // The keys are empty, in upper case, half the length, and a well-formed key with "&x" behind
    // it. None of them is repaired or shortened to fit.
    for (const char* key :
         {"", "5F1C0A7E9B3D4C2A8E6F0B1D3C5A7E9F", "5f1c0a7e9b3d4c2a", "5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f&x"}) {
        restart(R"({"platform": "AND"})");
        startSdk(Player::AdultOutsideEu, key);
        OrbTally::initByEvent();
        EXPECT_FALSE(OrbTally::inited()) << key;
        EXPECT_TRUE(rt::platform::deviceKey(rt::Keyboard::MENU)) << key;
        // startSdk and the extra initByEvent leave one error line between them. The count starts
        // anew for each key because restart() empties the trace.
        EXPECT_EQ(tracedCount("@error [OrbTally] no valid game key"), 1u) << key;
    }
    settle();
    EXPECT_TRUE(server.requests().empty());
}
