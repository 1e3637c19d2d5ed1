// The publisher's banner against a fake publisher service on loopback: show before and after
// the start, the carousel's titles, impressions and clocks, the version-1 layout, an icon's
// click with its report and the parental task before the store page, and lists a server should
// not send.
#include <gtest/gtest.h>

#include "consent/elements/OrbParentsTask.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/text/TextField.h"
#include "services/localization/LocalizationBase.h"
#include "sdk/Register.h"
#include "sdk/banner/Banner.h"
#include "sdk/banner/LoadThumb.h"
#include "sdk/banner/StoreGate.h"
#include "tests/sdk/SdkSupport.h"

using game::OrbTally;
using sdktest::Player;
using sdktest::Reply;

namespace {

std::string entry(int id, const std::string& name, const std::string& icon = "") {
    return R"({"game_id": ")" + std::to_string(id) + R"(", "campaign_id": ")" + std::to_string(id + 100) +
           R"(", "icon": ")" + (icon.empty() ? "i" + std::to_string(id) + ".png" : icon) +
           R"(", "market_url": "https://play.google.com/store/apps/details?id=com.pub.g)" + std::to_string(id) +
           R"(", "name": ")" + name + R"("})";
}

// An authentication answer whose banners are `banners` (a list's JSON), in version `version`.
std::string auth(const std::string& banners, int version = 2) {
    return R"({"success": true, "master_id": 77, "image_h": "bg_h.png", "image_v": "bg_v.png", "banners": )" +
           banners + R"(, "banner_version": )" + std::to_string(version) + "}";
}

const std::string kThree = R"({"total": 2, "games": [)" + entry(11, "Pony Parlour") + "," +
                           entry(12, "Royal Bakery") + "," + entry(13, "Mermaid Lagoon") + "]}";

class BannerTest : public sdktest::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        for (const char* lib : {"library/sdk-banner.json", "library/sdk-interstitial.json"})
            runtime->library().loadFile(runtime->assetPath(lib));  // the interstitial is made at the start too
        game::registerSdkClasses(runtime->classes());
        server.answer("campaign/view", Reply{200, R"({"total": 1, "games": [)" + entry(21, "Next One") + "]}"});
        server.answer("sendData/impression", Reply{200, "ok"});
        server.answer("sendData/click", Reply{200, "ok"});
    }
    void start(const std::string& banners, int version = 2) {
        server.answer("getAuth/index", Reply{200, auth(banners, version)});
        startSdk(Player::ChildOutsideEu);
        settle();
    }
    void showHorizontal() { OrbTally::show("horizontal", 10, 20, 386, 148, root.get(), 9, 9, 367, 130, 119); }
    rt::Ref<rt::DisplayObject> back() { return rt::child(root.get(), "orbtallyBanner"); }
    std::string title() {
        auto mc = game::bannerState().bannerMc;
        return mc ? rt::child<rt::TextField>(mc.get(), "txt")->text() : "(none)";
    }
    std::vector<std::string> impressions() {
        std::vector<std::string> out;
        for (const auto& r : server.requests("sendData/impression"))
            out.push_back(value(r, "id_campaign") + "_" + value(r, "game_id"));
        return out;
    }
    // Ticks one frame at a time until the title changes; the frames it took.
    int framesToTurn(int limit = 400) {
        std::string before = title();
        for (int n = 1; n <= limit; ++n) {
            runtime->tick();
            if (title() != before) return n;
        }
        return -1;
    }
};

}  // namespace

TEST_F(BannerTest, ShowBeforeTheStartShowsNothingAndAsksNothing) {
    showHorizontal();
    waitMs(300);
    settle();
    EXPECT_FALSE(back());
    EXPECT_TRUE(server.requests().empty());
}

// The first showing after the authentication shows its banners 100 ms later and asks for the
// next list; the next showing displays that list.
TEST_F(BannerTest, EachShowingDisplaysTheListOfTheOneBeforeAndFetchesTheNext) {
    start(kThree);
    showHorizontal();
    runtime->tick();
    EXPECT_FALSE(back());
    EXPECT_TRUE(server.requests("campaign/view").empty());
    waitMs(100);
    ASSERT_TRUE(back());
    EXPECT_EQ(back()->x(), 10);
    EXPECT_EQ(title(), "PONY PARLOUR");
    settle();
    EXPECT_EQ(server.requests("campaign/view").size(), 1u);
    EXPECT_EQ(keys(server.requests("campaign/view")[0]), (std::vector<std::string>{"r", "key", "installed_games", "age"}));

    showHorizontal();  // the old banner goes at once
    EXPECT_FALSE(back());
    waitMs(150);
    ASSERT_TRUE(back());
    EXPECT_EQ(title(), "NEXT ONE");
    EXPECT_EQ(OrbTally::hide(), false);
    EXPECT_FALSE(back());
    EXPECT_FALSE(OrbTally::shownBanners());
}

// A turn every 150 frames, over every entry of the list (the third, past total, by its title
// only), one impression for each game per build; none while in the background.
TEST_F(BannerTest, TheCarouselTurnsEvery150FramesAndReportsEachGameOncePerBuild) {
    start(kThree);
    showHorizontal();
    while (!back()) runtime->tick();
    EXPECT_EQ(title(), "PONY PARLOUR");
    EXPECT_EQ(framesToTurn() + 1, 150);  // the frame of the build is the clock's first
    EXPECT_EQ(title(), "ROYAL BAKERY");
    EXPECT_EQ(framesToTurn(), 150);
    EXPECT_EQ(title(), "MERMAID LAGOON");
    auto* icons = rt::child<rt::DisplayObjectContainer>(game::bannerState().bannerMc.get(), "icoCont").get();
    EXPECT_FALSE(rt::child(icons, "icon"));  // beyond total: no icon
    EXPECT_EQ(framesToTurn(), 150);
    EXPECT_EQ(title(), "PONY PARLOUR");
    EXPECT_TRUE(rt::child(icons, "icon"));
    settle();
    EXPECT_EQ(impressions(), (std::vector<std::string>{"111_11", "112_12", "113_13"}));

    rt::platform::app().deactivate();
    EXPECT_EQ(framesToTurn(400), -1);
    rt::platform::app().activate();
    EXPECT_GT(framesToTurn(), 0);
}

// An arrow turns at once and holds the clock for 5 s: tapped 3 s into an interval, the next
// turn comes 7 s (210 frames) after the tap.
TEST_F(BannerTest, AnArrowTapThreeSecondsInMovesTheNextTurnToSevenSecondsLater) {
    start(kThree);
    showHorizontal();
    while (!back()) runtime->tick();
    for (int i = 1; i < 90; ++i) runtime->tick();  // the frame of the build is the clock's first
    auto mc = game::bannerState().bannerMc;
    rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN);
    rt::child(mc.get(), "btnLeft")->dispatchEvent(down);
    EXPECT_EQ(title(), "MERMAID LAGOON");  // left of the first: the last
    EXPECT_EQ(framesToTurn(), 210);
    EXPECT_EQ(title(), "PONY PARLOUR");
}

// Version 1: the first three icons stand evenly in the icon area with equal gaps; a list of
// two fills the first two slots; the build reports the first total games.
TEST_F(BannerTest, AVersionOneListOfTwoFillsTheFirstTwoSlots) {
    start(R"({"total": 2, "games": [)" + entry(11, "A") + "," + entry(12, "B") + "]}", 1);
    OrbTally::show("horizontal", 0, 0, 780, 300, root.get(), 20, 20, 742, 264, 242);
    waitMs(150);
    auto thumbs = rt::child<rt::DisplayObjectContainer>(back().get(), "thumbs");
    ASSERT_TRUE(thumbs);
    ASSERT_EQ(thumbs->numChildren(), 2);
    double size = 242, gap = (742 - 3 * size) / 4;
    EXPECT_NEAR(rt::child(thumbs.get(), "icon0")->x(), gap, 1e-9);
    EXPECT_NEAR(rt::child(thumbs.get(), "icon1")->x(), 2 * gap + size, 1e-9);
    EXPECT_NEAR(rt::child(thumbs.get(), "icon0")->y(), (264 - size) / 2, 1e-9);
    EXPECT_TRUE(rt::child(back().get(), "bgH"));
    settle();
    auto reports = server.requests("sendData/impression");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(value(reports[0], "id_campaigns"), "111_11,112_12");
}

// An icon's release: "bannerClicked", the click posted as a form, then the parental task; the
// store page opens only after the right answer.
TEST_F(BannerTest, AnIconReleaseReportsThenOpensTheStorePageAfterTheParentalTask) {
    start(kThree);
    std::vector<std::string> order;
    OrbTally::DISPACHER().on(OrbTally::BANNER_CLICKED, "test", [&](rt::Event&) {
        order.push_back("bannerClicked, posts so far: " + std::to_string(server.requests("sendData/click").size()));
    });
    showHorizontal();
    waitMs(150);
    auto icon = rt::child(rt::child(game::bannerState().bannerMc.get(), "icoCont").get(), "icon");
    ASSERT_TRUE(icon);
    rt::MouseEvent up(rt::MouseEvent::MOUSE_UP);
    icon->dispatchEvent(up);
    EXPECT_EQ(order, (std::vector<std::string>{"bannerClicked, posts so far: 0"}));
    settle();
    auto posts = server.requests("sendData/click");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body, "id_game=11&creative_id=111&master_id=77");
    EXPECT_FALSE(traced("@open"));
    auto* task = game::storeGateTask();
    ASSERT_TRUE(task);
    ASSERT_TRUE(runtime->stage().getChildByName("orbtallyStoreGate"));
    task->answer(task->result);
    runtime->tick();
    EXPECT_TRUE(traced("@open https://play.google.com/store/apps/details?id=com.pub.g11"));
    EXPECT_FALSE(runtime->stage().getChildByName("orbtallyStoreGate"));

    // A wrong answer to the end leaves the page closed.
    icon->dispatchEvent(up);
    task = game::storeGateTask();
    for (int i = 0; i < 3; ++i) task->answer(task->result + 1);
    runtime->tick();
    EXPECT_EQ(tracedCount("@open"), 1u);
    EXPECT_FALSE(runtime->stage().getChildByName("orbtallyStoreGate"));
}

TEST(BannerLinks, OnlyHttpsStoreLinksAndThePublishersPicturesPass) {
    struct Case {
        const char* url;
        bool store;
    };
    const Case links[] = {
        {"https://play.google.com/store/apps/details?id=com.pub.one", true},
        {"https://apps.apple.com/app/id123", true},
        {"http://play.google.com/store/apps/details?id=x", false},
        {"https://play.google.com.evil.example/x", false},
        {"https://evil.example@play.google.com/x", false},
        {"https://evil.example/?play.google.com", false},
        {"javascript:alert(1)", false},
        {"https://play.google.com/x y", false},
        {"", false},
    };
    rt::Runtime r(testsupport::quiet());
    for (const auto& c : links) EXPECT_EQ(game::storeLinkAllowed(c.url), c.store) << c.url;
    std::string base = rt::platform::settings().publisherUrl;
    EXPECT_TRUE(game::bannerPictureAllowed(base + "images/uploads/i11.png"));
    EXPECT_FALSE(game::bannerPictureAllowed("https://evil.example/images/uploads/i.png"));
    EXPECT_FALSE(game::bannerPictureAllowed(base + "images/uploads/../../admin.png"));
    EXPECT_FALSE(game::bannerPictureAllowed(base + "images/uploads/a\nb.png"));
}

TEST(BannerTitles, TitlesArePlainAndAtMostSixtyCharacters) {
    EXPECT_EQ(game::banner::plainTitle("Pony\tParlour\n"), "Pony Parlour ");
    EXPECT_EQ(game::banner::plainTitle(std::string(10000, 'a')).size(), 60u);
    std::string accents;
    for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";  // é
    EXPECT_EQ(game::banner::plainTitle(accents), accents.substr(0, 120));
    EXPECT_EQ(game::banner::plainTitle("<b>x</b>"), "<b>x</b>");  // shown as it stands, never as markup
}

// Lists a server should not send: none of them throws, the banner stays one clip, icons stay
// bounded, and a 10,000-character title is cut and fitted no smaller than the smallest size.
TEST_F(BannerTest, EmptyHugeAndBrokenListsNeverBreakTheBanner) {
    std::string huge = R"({"total": 5000, "games": [)";
    for (int i = 0; i < 5000; ++i) huge += (i ? "," : "") + entry(1000 + i, "Game " + std::to_string(i));
    huge += "]}";
    std::string broken = R"({"total": 3, "games": [{"game_id": "1", "campaign_id": "2", "name": ")" +
                         std::string(10000, 'W') + R"("}, {"game_id": "3"}, 7, )" + entry(4, "", "../../x.png") + "]}";
    struct Case {
        const char* what;
        std::string list;
        bool shown;
    };
    const Case cases[] = {
        {"no games", R"({"total": 0, "games": []})", false},
        {"huge", huge, true},
        {"missing icons, titles and a title of 10,000 characters", broken, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart(R"({"platform": "AND"})");
        for (const char* lib : {"library/sdk-banner.json", "library/sdk-interstitial.json"})
            runtime->library().loadFile(runtime->assetPath(lib));  // the interstitial is made at the start too
        game::registerSdkClasses(runtime->classes());
        size_t reportsBefore = server.requests("sendData/impression").size();
        start(c.list);
        EXPECT_LE(game::bannerState().iconsNext.size(), game::BannerState::MAX_ICONS);
        showHorizontal();
        waitMs(150);
        EXPECT_EQ(bool(back()), c.shown);
        if (!c.shown) continue;
        for (int i = 0; i < 300; ++i) runtime->tick();
        auto txt = rt::child<rt::TextField>(game::bannerState().bannerMc.get(), "txt");
        EXPECT_LE(txt->text().size(), 4 * game::BannerState::MAX_TITLE);
        EXPECT_GE(txt->getTextFormat().size.value_or(0), game::LocalizationBase::MIN_FIT_SIZE);
        EXPECT_FALSE(traced("@error"));
        settle();
        EXPECT_EQ(server.requests("sendData/impression").size() - reportsBefore, 3u);  // three games shown
    }
}
