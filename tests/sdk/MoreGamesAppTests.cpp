// The more-games panel against a fake publisher service on loopback: the list's bounds and its
// recycled rows, a tap against a drag, the disk cache across runs (and a damaged or planted
// one), the icon queue's timing and its limit of tries, bad icons, and the parental task
// before a store link opens.
#include <gtest/gtest.h>

#include "runtime/display/BitmapData.h"
#include "runtime/net/URLRequest.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/storage/File.h"
#include "runtime/text/TextField.h"
#include "sdk/moreapps/MoreAppsCache.h"
#include "sdk/moreapps/MoreGamesApp.h"
#include "sdk/moreapps/ParentalGate.h"
#include "tests/sdk/SdkSupport.h"

using game::GameInfo;
using game::MoreGamesApp;
using game::OrbTally;
using sdktest::Player;
using sdktest::Reply;

namespace {

// Encodes a real picture of one flat colour, so size is the only thing that differs between test
// icons. The string is built from iterators because PNG data contain zero bytes, which would end a
// C string early.
std::string png(int w, int h) {
    auto bytes = rt::BitmapData(w, h, true, 0xff6a4fd6).encodePNG();
    return std::string(bytes.begin(), bytes.end());
}

// Sets up the fake service and builds its answers. Some tests make a panel of their own and feed
// it a parsed list; others start the whole SDK and read the shared panel. Time moves only when a
// test ticks, waits or settles, so frame counts can be checked exactly.
class MoreGamesAppTest : public sdktest::SdkTest {
  protected:
    void SetUp() override {
        // The base fixture comes first, and then the two report routes get a plain success, so
        // that reports sent in passing do not fail.
        SdkTest::SetUp();
        for (const char* r : {"sendData/moreappsClick", "sendData/moreappsImpression"})
            server.answer(r, Reply{200, "ok"});
    }

    // Game i: campaign 100 + i, game i, its icon gI.png on the service.
    std::string entry(int i, const std::string& stamp = "20240101", int featured = 0,
                      const std::string& title = "") {
        // The two ids together form the game's key: entry(1) is 101_1, and its cache folder is
        // 101/1.
        std::string n = std::to_string(i);
        return R"({"campaign_id": )" + std::to_string(100 + i) + R"(, "id_game": )" + n + R"(, "title": ")" +
               (title.empty() ? "Game " + n : title) + R"(", "icon_url": ")" + server.base() +
               "images/uploads/g" + n + R"(.png", "icon_last_update": ")" + stamp +
               R"(", "market_url": "https://play.google.com/store/apps/details?id=com.pub.g)" + n +
               R"(", "priority": 1, "featured": )" + std::to_string(featured) + "}";
    }
    // The total equals the number of entries here, so it cuts nothing off; a test of the total has
    // to write its own answer.
    std::string games(const std::vector<std::string>& entries) {
        std::string all;
        for (const auto& e : entries) all += (all.empty() ? "" : ",") + e;
        return R"({"total": )" + std::to_string(entries.size()) + R"(, "games": [)" + all + "]}";
    }
    std::string auth(const std::string& moreapps) {
        return R"({"success": true, "master_id": 7, "moreapps": )" + moreapps + "}";
    }
    // Goes through the real parser, so a panel built from it gets the same records as one fed by
    // the service. Both dereferences are unchecked: the answer must parse.
    game::MoreGamesList list(int n) {
        std::vector<std::string> e;
        for (int i = 1; i <= n; ++i) e.push_back(entry(i));
        return **game::parseMoreGamesAnswer(games(e)).value;
    }
    // 64 x 64 is well inside the limit of 512 a side, so these icons are accepted.
    void servePictures(int n) {
        for (int i = 1; i <= n; ++i)
            server.picture("g" + std::to_string(i) + ".png", Reply{200, png(64, 64)});
    }
    // Dereferences the shared panel unchecked, so the SDK has to be started first. Tests with a
    // panel of their own use their local pointer instead.
    MoreGamesApp& panel() { return *OrbTally::moreGamesApp(); }
    // The count runs on across restart(), so a test over several runs compares it with an earlier
    // count or with the sum of all runs.
    size_t pictureRequests(const std::string& name) { return server.requests("picture:" + name).size(); }
    std::filesystem::path appStorage() { return data / "app-storage" / "vorelune" / "moreApps"; }

    // Stage coordinates of an object's centre.
    rt::Point centre(const rt::DisplayObject& o) {
        rt::Rectangle b = o.getBounds(&runtime->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // The place is worked out once, before the press, so the release lands on the same point and
    // no movement turns the tap into a drag. The tick in between lets the panel see the press in a
    // frame of its own.
    void tap(const rt::DisplayObject& o) {
        auto p = centre(o);
        runtime->stage().pointerDown(p.x, p.y);
        runtime->tick();
        runtime->stage().pointerUp(p.x, p.y);
        runtime->tick();
    }
    // A finger moving by dy a frame for `frames` frames, then the glide to a stop.
    void drag(double dy, int frames) {
        // Starts in the middle of the list. A negative dy pulls the list up towards its last
        // games.
        double y = 400;
        runtime->stage().pointerDown(640, y);
        runtime->tick();
        for (int i = 0; i < frames; ++i) {
            y += dy;
            runtime->stage().pointerMove(640, y);
            runtime->tick();
        }
        runtime->stage().pointerUp(640, y);
        // 120 frames let the glide run out, so the position read afterwards is a resting one.
        for (int i = 0; i < 120; ++i) runtime->tick();
    }
    bool visible(const char* child) { return rt::need(panel().skin().get(), child)->visible(); }
};

}  // namespace

TEST_F(MoreGamesAppTest, TheListMovesBetweenItsBoundsAndShowsItsArrowsOnlyForLongLists) {
    // Past six games each further game lowers the end by 128: the end is 1227 - 128 x games, but
    // never above 384. Seven games give 331 and twenty give -1333; six would give 459 and so stay
    // at 384.
    struct Case {
        int games;
        double top, bottom;  // list positions at the ends
    } cases[] = {{3, 384, 384}, {6, 384, 384},  {7, 384, 331},   {8, 384, 203},
                 {9, 384, 75},  {10, 384, -53}, {20, 384, -1333}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.games);
        // Every case gets a new panel, so no scroll position carries over from the case before. No
        // click callback is needed, since nothing is tapped.
        auto p = rt::make<MoreGamesApp>(sdktest::kKey, nullptr);
        p->newGamesListFromServer(list(c.games));
        p->show(root.get());
        runtime->tick();
        // Lists of seven and eight games can be scrolled a little but still show no arrow; arrows
        // begin with the ninth game.
        EXPECT_EQ(rt::need(p->skin().get(), "btnDown")->visible(), c.games > 8);
        EXPECT_FALSE(rt::need(p->skin().get(), "btnUp")->visible());
        // 40 frames of 60 make 2400 pixels, more than the 1717 between the two ends of the longest
        // list.
        drag(-60, 40);  // far past the end
        EXPECT_EQ(p->listY(), c.bottom);
        EXPECT_FALSE(rt::need(p->skin().get(), "btnDown")->visible());
        EXPECT_EQ(rt::need(p->skin().get(), "btnUp")->visible(), c.games > 8);
        // The rows show the last games; a row past the end is hidden.
        for (int slot = 0; slot < MoreGamesApp::POOL; ++slot) {
            auto* row = p->rowClip(slot);
            // A row's place comes from the game it shows, not from its slot: there are only POOL
            // clips, and each one moves on to another game as the list scrolls.
            EXPECT_EQ(row->y(), p->rowIndex(slot) * MoreGamesApp::BTN_H);
            EXPECT_EQ(row->visible(), p->rowIndex(slot) < c.games);
            if (row->visible()) {
                EXPECT_EQ(rt::need<rt::TextField>(row, "txtTitle")->text(),
                          "Game " + std::to_string(p->rowIndex(slot) + 1));
            }
        }
        // Dragged back the same way, the list has to stop at the top and the first clip has to
        // show the first game again.
        drag(60, 40);
        EXPECT_EQ(p->listY(), c.top);
        EXPECT_EQ(p->rowIndex(0), 0);
        p->hide();
    }
}

TEST_F(MoreGamesAppTest, AListWithRepeatedOrMissingIdsShowsEachSoundGameOnce) {
    std::string longTitle(80, 'x');
    auto p = rt::make<MoreGamesApp>(sdktest::kKey, nullptr);
    // Six entries against a total of 5: the total counts raw entries, before bad ones are dropped.
    // Game 1, its repeat, the two without usable ids and game 2 fill the five places. The repeat
    // has a newer stamp and another title, yet the first entry holds.
    auto answer = game::parseMoreGamesAnswer(
        R"({"total": 5, "games": [)" + entry(1) + "," + entry(1, "20250101", 1, "Again") +
        R"(, {"title": "No ids"}, {"campaign_id": "x", "id_game": 4}, )" + entry(2, "1", 0, longTitle) + "," +
        entry(3) + "]}");
    p->newGamesListFromServer(**answer.value);
    EXPECT_EQ(p->viewList(), (std::vector<std::string>{"101_1", "102_2"}));  // total 5: game 3 is past it
    EXPECT_EQ(p->getGameInfo(0)->title, "Game 1");
    EXPECT_EQ(p->getGameInfo(1)->title, std::string(GameInfo::MAX_TITLE, 'x'));
    EXPECT_TRUE(traced("the game 101_1 is listed twice; its first entry holds"));
    // One entry has no ids at all and the other has a campaign id that is no number; both count as
    // missing.
    EXPECT_EQ(tracedCount("a game without its campaign and game ids is left out"), 2u);
    EXPECT_TRUE(traced("the title of 102_2 is cut to 60 plain characters"));
}

TEST_F(MoreGamesAppTest, TheArrowsScrollWhileHeldAndStopAtTheEnd) {
    auto p = rt::make<MoreGamesApp>(sdktest::kKey, nullptr);
    p->newGamesListFromServer(list(20));
    p->show(root.get());
    runtime->tick();
    // Taken once, while the arrow is still shown: the finger then stays on this point even after
    // the arrow is hidden at the end.
    auto down = centre(*rt::need(p->skin().get(), "btnDown"));
    runtime->stage().pointerDown(down.x, down.y);
    runtime->tick();
    runtime->tick();
    // After two ticks a single step shows: 36 less a tenth is 32.4, and the list stands at the
    // whole pixel 352.
    EXPECT_EQ(p->listY(), 384 - 32);  // 36 a frame, less the glide's tenth
    for (int i = 0; i < 30; ++i) runtime->tick();
    EXPECT_LE(p->listY(), -600);
    EXPECT_TRUE(rt::need(p->skin().get(), "btnUp")->visible());
    // The way from 384 to -1333 is 1717 pixels, about 54 steps of 32, so 70 frames reach the end.
    // The arrow is still held, and the list must not run past it.
    for (int i = 0; i < 40; ++i) runtime->tick();
    EXPECT_EQ(p->listY(), -1333);
    EXPECT_FALSE(rt::need(p->skin().get(), "btnDown")->visible());
    runtime->stage().pointerUp(down.x, down.y);
    runtime->tick();
}

TEST_F(MoreGamesAppTest, ATapOnARowClicksItsGameButADragOpensNothing) {
    std::vector<std::string> clicked;
    // The callback stands in for the store link, so this test needs no parental task.
    auto p = rt::make<MoreGamesApp>(sdktest::kKey, [&](const GameInfo& g) { clicked.push_back(g.key()); });
    p->newGamesListFromServer(list(10));
    p->show(root.get());
    runtime->tick();
    // The list is at its top, so slot 2 shows the third game, 103_3.
    tap(*p->rowClip(2));
    EXPECT_EQ(clicked, std::vector<std::string>{"103_3"});
    EXPECT_TRUE(p->isOpen());  // the panel stays open
    // Pressed on a row, moved 5 pixels in a frame, released on the same row: a drag.
    auto at = centre(*p->rowClip(4));
    runtime->stage().pointerDown(at.x, at.y);
    runtime->tick();
    runtime->stage().pointerMove(at.x, at.y - 5);
    runtime->tick();
    runtime->stage().pointerUp(at.x, at.y - 5);
    runtime->tick();
    // Still the one click from the tap before; the press on the fifth row added none.
    EXPECT_EQ(clicked.size(), 1u);
    // The close control: "moreAppsDismissed" once, and hide() afterwards tells it was closed.
    int dismissed = 0;
    OrbTally::DISPACHER().on(OrbTally::MOREAPPS_DISMISSED, "count", [&](rt::Event&) { ++dismissed; });
    auto close = rt::need(rt::need(p->skin().get(), "mcHead").get(), "btnClose");
    tap(*close);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(p->isOpen());
    // hide() returns whether it closed anything. On a closed panel it gives false and sends no
    // second event.
    EXPECT_FALSE(p->hide());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(MoreGamesAppTest, TheCacheOpensTheNextRunAndKeepsWhatAnOlderAnswerRepeats) {
    server.answer(
        "getAuth/index",
        Reply{200, auth(games({entry(1, "20240101", 1), entry(2), entry(3, "20240101", 0, "Third")}))});
    servePictures(3);
    startSdk(Player::ChildOutsideEu);
    // Both conditions matter: the icons have to be loaded and stored before the restart, or the
    // next run would find records without pictures.
    settle([&] { return OrbTally::getAuthLoaded() == 1 && panel().queued() == 0; });
    ASSERT_EQ(panel().viewList(), (std::vector<std::string>{"101_1", "102_2", "103_3"}));
    // The key's list file names the games, and each game has a folder made of campaign id and game
    // id, holding its record and its icon.
    for (const char* f : {"list_5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f.jsn", "101/1/info.jsn", "101/1/ico.ibm"})
        EXPECT_TRUE(std::filesystem::exists(appStorage() / f)) << f;
    // The cache belongs in the app's own storage; nothing may be written to the shared documents
    // folder.
    EXPECT_FALSE(std::filesystem::exists(data / "documents" / "vorelune" / "moreApps"));

    // The next run, before the service answers: the panel opens from the cache, icons and all.
    restart(R"({"platform": "AND"})");
    // Its answer, held back for now: game 1 again with an older stamp and another title, game 2
    // with a newer one, game 3 no more.
    server.answer(
        "getAuth/index",
        Reply{200, auth(games({entry(1, "20231231", 1, "Renamed"), entry(2, "20240102", 0, "Second")}))});
    // The answer is held before the start, so whatever the panel shows until release() can come
    // only from the cache.
    hold("r=getAuth");
    startSdk(Player::ChildOutsideEu);
    for (int i = 0; i < 5; ++i) runtime->tick();
    EXPECT_TRUE(OrbTally::moreGamesEnable());
    OrbTally::showMoreGamesApp(root.get());
    EXPECT_TRUE(OrbTally::moreGamesOpen());
    EXPECT_EQ(panel().viewList().size(), 3u);
    EXPECT_EQ(panel().getGameInfo(2)->title, "Third");
    // The picture itself is there, not just the record, although no answer has come in yet.
    EXPECT_TRUE(panel().getGameInfo(0)->icon_bmp);
    EXPECT_TRUE(rt::need(panel().rowClip(0), "featured")->visible());
    EXPECT_FALSE(rt::need(panel().rowClip(1), "featured")->visible());

    // Game 1 keeps its title, game 2 is replaced, game 3 stays for this run.
    size_t before = pictureRequests("g2.png");
    release("r=getAuth");
    // An empty queue alone could be true before the answer has been taken in, so the new title is
    // waited for as well.
    settle([&] { return panel().queued() == 0 && panel().getGameInfo(1)->title == "Second"; });
    EXPECT_EQ(panel().getGameInfo(0)->title, "Game 1");
    EXPECT_EQ(panel().getGameInfo(1)->title, "Second");
    EXPECT_EQ(pictureRequests("g2.png"), before + 1);
    EXPECT_EQ(pictureRequests("g1.png"), 1u);  // the first run's only
    EXPECT_EQ(panel().viewList().size(), 3u);

    restart(R"({"platform": "AND"})");
    // Held again: this run shows what the second answer left on disk. Game 3 was kept on screen
    // for that run but is gone from the stored list, and game 2 was stored with its new title.
    hold("r=getAuth");
    startSdk(Player::ChildOutsideEu);
    EXPECT_EQ(panel().viewList(), (std::vector<std::string>{"101_1", "102_2"}));
    EXPECT_EQ(panel().getGameInfo(1)->title, "Second");
}

TEST_F(MoreGamesAppTest, ADamagedOrPlantedCacheShowsWhatIsSoundAndSkipsTheRest) {
    // Cache files are not bare text; planted ones have to be encoded the same way, or they would
    // be refused before their contents are looked at.
    auto utf = [](const std::string& t) { return game::encodeUtfFile(t); };
    auto dir = appStorage();
    std::filesystem::create_directories(dir / "1" / "2");
    std::filesystem::create_directories(dir / "6" / "7");
    std::filesystem::create_directories(dir / "8" / "9");
    // Of the seven keys only 1_2 survives: x_3 has no number, ../../4_5 would lead out of the
    // folder, 6_7 and 8_9 are well formed but have bad records, 1_2 comes a second time, and -1_2
    // is negative.
    testsupport::spit(dir / ("list_" + sdktest::kKey + ".jsn"), utf("1_2,x_3,../../4_5,6_7,8_9,1_2,-1_2"));
    testsupport::spit(dir / "1" / "2" / "info.jsn",
                      utf(R"({"campaign_id": 1, "id_game": 2, "title": "Kept", "icon_loaded": true,
                              "icon_url": "https://elsewhere.example/i.png", "market_url": "http://evil.example/"})"));
    // The record claims icon_loaded, but the file is no picture. The claim must not be believed
    // over the file.
    testsupport::spit(dir / "1" / "2" / "ico.ibm", "no picture at all");
    testsupport::spit(dir / "6" / "7" / "info.jsn", utf("not json"));
    // The folder says 8/9 while the record says campaign 66; a record counts only when its ids
    // match its place.
    testsupport::spit(dir / "8" / "9" / "info.jsn",
                      utf(R"({"campaign_id": 66, "id_game": 9, "title": "Other"})"));
    // A record planted in the shared documents folder is never read.
    auto docs = data / "documents" / "vorelune" / "moreApps";
    std::filesystem::create_directories(docs);
    testsupport::spit(docs / ("list_" + sdktest::kKey + ".jsn"), utf("5_5"));

    hold("r=getAuth");
    startSdk(Player::ChildOutsideEu);
    // 120 frames are far more than the 30 an icon waits in the queue, so a request for the planted
    // address would have gone out by now.
    for (int i = 0; i < 120; ++i) runtime->tick();
    EXPECT_EQ(panel().viewList(), std::vector<std::string>{"1_2"});
    EXPECT_TRUE(traced("a key of vorelune/moreApps/list_"));
    EXPECT_TRUE(traced("6/7/info.jsn is no game record"));
    EXPECT_TRUE(traced("8/9/info.jsn names another game"));
    EXPECT_TRUE(traced("the cached icon of 1_2 cannot be used"));
    EXPECT_TRUE(traced("the icon of 1_2 is not from the publisher's host"));
    // An icon from a foreign host has its tries set to the limit at once, which keeps it from
    // being requested.
    EXPECT_EQ(panel().getGameInfo(0)->icon_load_try, MoreGamesApp::MAX_ICON_TRIES);  // never asked for
    // Its planted store link does not open either.
    OrbTally::showMoreGamesApp(root.get());
    tap(*panel().rowClip(0));
    // The link is checked before the parental task appears, so a refused link does not even show
    // the task.
    EXPECT_FALSE(game::ParentalGate::current());
    EXPECT_TRUE(traced("a store link that is no https address of a store or of the publisher is not opened"));
    EXPECT_FALSE(traced("@open"));
}

TEST_F(MoreGamesAppTest, IconsQueuedTogetherStartApartAndFailingOnesStopAfterFiveTriesUntilAReconnect) {
    server.answer("getAuth/index", Reply{200, auth(games({entry(1), entry(2)}))});
    server.picture("g2.png", Reply{200, png(64, 64)});  // g1.png is missing: 404
    startSdk(Player::ChildOutsideEu);
    settle([] { return OrbTally::getAuthLoaded() == 1; });
    const GameInfo* one = panel().getGameInfo(0);
    const GameInfo* two = panel().getGameInfo(1);
    int frame = 0, first = 0, second = 0;
    // Notes the frame in which each icon makes its first try. The loop gives up after 60 frames,
    // so a stuck queue fails the check below instead of hanging the test.
    while (frame < 60 && !(first && second)) {
        runtime->tick();
        ++frame;
        if (!first && one->icon_load_try == 1) first = frame;
        if (!second && two->icon_load_try == 1) second = frame;
    }
    // Only the gap is checked, since the frames that settle() has used up are not in the count.
    EXPECT_EQ(second - first, 15);  // 30 and 45 frames after queuing
    // One entry stays queued: the icon that used up its tries waits there for a reconnect, while
    // the loaded one has left.
    settle([&] { return one->icon_load_try == MoreGamesApp::MAX_ICON_TRIES && panel().queued() == 1; });
    // A long wait after the last try shows that the count of requests really has stopped.
    waitMs(20000);
    settle();
    EXPECT_EQ(pictureRequests("g1.png"), size_t(MoreGamesApp::MAX_ICON_TRIES));
    EXPECT_TRUE(two->icon_loaded && two->icon_bmp);
    EXPECT_TRUE(traced("the icon of 101_1 is not tried again until a reconnect"));
    // The row meanwhile shows its placeholder and spinner.
    EXPECT_TRUE(rt::need(panel().rowClip(0), "loadingCircle")->visible());

    // Going offline and back makes the change that allows new tries; the limit alone would keep
    // the icon waiting. One further request is enough, because the picture is now served.
    rt::platform::network().setReachable(false);
    rt::platform::network().setReachable(true);
    server.picture("g1.png", Reply{200, png(64, 64)});
    settle([&] { return one->icon_loaded; });
    EXPECT_EQ(pictureRequests("g1.png"), size_t(MoreGamesApp::MAX_ICON_TRIES) + 1);
    EXPECT_FALSE(rt::need(panel().rowClip(0), "loadingCircle")->visible());
}

TEST_F(MoreGamesAppTest, IconsThatAreNoPicturesOrTooLargeAreRefused) {
    // Every body comes with status 200, so only its content can be the reason. 600 is too wide and
    // 513 is one pixel too high. The last body starts with a genuine PNG signature followed by
    // junk, so the signature alone must not be enough.
    struct Case {
        std::string body, why;
    } cases[] = {
        {png(600, 100), "600 x 100 is over 512 px a side"},
        {png(100, 513), "100 x 513 is over 512 px a side"},
        {"<html>sign in</html>", "it is no PNG or JPEG picture"},
        {std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'), "it is no PNG or JPEG picture"}};
    std::vector<std::string> e;
    for (size_t i = 0; i < std::size(cases); ++i) {
        e.push_back(entry(int(i) + 1));
        server.picture("g" + std::to_string(i + 1) + ".png", Reply{200, cases[i].body});
    }
    server.answer("getAuth/index", Reply{200, auth(games(e))});
    startSdk(Player::ChildOutsideEu);
    settle([] { return OrbTally::getAuthLoaded() == 1; });
    // Waits for a second try of each icon: by then the first body has been judged and its reason
    // traced, and a refused picture is seen to be tried again like a failed download.
    settle([&] {
        for (size_t i = 0; i < std::size(cases); ++i)
            if (panel().getGameInfo(i)->icon_load_try < 2) return false;
        return true;
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(panel().getGameInfo(i)->icon_loaded);
        EXPECT_TRUE(traced("the icon of " + panel().getGameInfo(i)->key() + " is refused: " + cases[i].why));
    }
}

TEST_F(MoreGamesAppTest, AStoreLinkOpensOnlyAfterTheParentalTaskAndThenIsReported) {
    // Three games: one with a good link, one with a plain http link to the right host, and one
    // whose host merely begins with a store's name.
    server.answer("getAuth/index",
                  Reply{200, auth(games({entry(1), R"({"campaign_id": 9, "id_game": 8, "title": "Plain",
                                         "market_url": "http://play.google.com/store/apps/details?id=x"})",
                                         R"({"campaign_id": 9, "id_game": 9, "title": "Elsewhere",
                                         "market_url": "https://play.google.com.evil.example/x"})"}))});
    // The player is an adult, and the task is asked all the same.
    startSdk(Player::AdultOutsideEu);
    settle();
    int clicked = 0;
    OrbTally::DISPACHER().on(OrbTally::MOREAPPS_CLICKED, "count", [&](rt::Event&) { ++clicked; });
    OrbTally::showMoreGamesApp(root.get());
    tap(*panel().rowClip(0));
    auto* gate = game::ParentalGate::current();
    ASSERT_TRUE(gate);
    // Two wrong answers fail the task: nothing opens, the gate closes.
    gate->answer(gate->result + 1);
    EXPECT_EQ(gate->state, game::ParentalGate::WRONG);
    gate->answer(gate->result + 1);
    EXPECT_FALSE(game::ParentalGate::current());
    EXPECT_EQ(clicked, 0);
    // The next tap asks again; a right answer on one of its buttons opens the page, then reports.
    tap(*panel().rowClip(0));
    // Fetched anew, because the gate from before has closed and the old pointer must not be used.
    gate = game::ParentalGate::current();
    ASSERT_TRUE(gate);
    // The right answer can be on any button, so the one whose text equals the result is looked
    // for. If none had it, nothing would be tapped and the checks below would fail.
    for (int i = 0; i < game::ParentalGate::ANSWERS; ++i) {
        auto b = rt::need(gate->mc().get(), "b" + std::to_string(i));
        if (rt::need<rt::TextField>(b.get(), "txt")->text() == std::to_string(gate->result)) {
            tap(*b);
            // Leaves the loop at once: the tap closes the gate, and its buttons must not be read
            // after that.
            break;
        }
    }
    EXPECT_FALSE(game::ParentalGate::current());
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(traced("@open https://play.google.com/store/apps/details?id=com.pub.g1"));
    // The report travels over the network, so it needs time to reach the service before it is
    // counted.
    settle();
    auto reports = server.requests("sendData/moreappsClick");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(value(reports[0], "id_campaign"), "101");
    EXPECT_EQ(value(reports[0], "game_id"), "1");
    EXPECT_TRUE(OrbTally::moreGamesOpen());
    // A plain http link, and a host that only looks like a store's: no task, nothing opens.
    tap(*panel().rowClip(1));
    tap(*panel().rowClip(2));
    EXPECT_FALSE(game::ParentalGate::current());
    EXPECT_EQ(tracedCount("is not opened"), 2u);
    // Back closes the panel, and with it an open task.
    tap(*panel().rowClip(0));
    EXPECT_TRUE(game::ParentalGate::current());
    // A single press of Back has to close both the task and the panel under it.
    rt::platform::deviceKey(rt::Keyboard::BACK);
    EXPECT_FALSE(game::ParentalGate::current());
    EXPECT_FALSE(OrbTally::moreGamesOpen());
}

TEST(MoreGamesRecordTest, StampsKeysAndTitlesFollowTheirRules) {
    // The rows fit a comparison from the left, place by place, with a missing place counted as 0.
    // So 21 beats 2, which reads as 20, while 19 does not, and 10 against 1 is a tie. Separators
    // count alike, and a tie is not newer.
    struct Stamp {
        const char *next, *stored;
        bool newer;
    } stamps[] = {{"2", "1", true},
                  {"1", "1", false},
                  {"0", "1", false},
                  {"19", "2", false},
                  {"21", "2", true},
                  {"2", "29", false},
                  {"2024-05", "2024-04", true},
                  {"2024.05", "2024-05", false},
                  {"a1", "01", false},
                  {"", "5", false},
                  {"10", "1", false},
                  {"11", "1", true}};
    for (const auto& s : stamps)
        EXPECT_EQ(game::newerStamp(s.next, s.stored), s.newer) << s.next << " " << s.stored;

    // A good key is two positive whole numbers joined by one underscore, without sign, leading
    // zero, space or third part, each up to 2147483647. Keys name cache folders, so each game must
    // have just one spelling.
    struct Key {
        const char* key;
        bool good;
    } keys[] = {{"12_34", true}, {"1_2", true},    {"0_2", false},         {"-1_2", false},
                {"1_-2", false}, {"1_2_3", false}, {"../1_2", false},      {"01_2", false},
                {"1_", false},   {"_2", false},    {"2147483647_1", true}, {"2147483648_1", false},
                {" 1_2", false}, {"1_2 ", false}};
    for (const auto& k : keys) EXPECT_EQ(game::parseGameKey(k.key).has_value(), k.good) << k.key;

    std::string longTitle(70, 'a');
    EXPECT_EQ(game::plainText(longTitle, 60).size(), 60u);
    // A line break or tab becomes a space, so a title stays on one line.
    EXPECT_EQ(game::plainText("Pony\nParlour\t!", 60), "Pony Parlour !");
    // The limit counts characters, not bytes: the three letters kept take five bytes in UTF-8, and
    // none is cut in half.
    EXPECT_EQ(game::plainText("Ünïcödé", 3), "Ünï");
}
