// The house interstitial against a fake publisher service that also serves pictures: its way on
// and off the stage frame by frame, the stage's children hidden and given back, the grown-up's
// task before a store page, Back, the picture cache (tries, the disk copy after a restart, bytes
// kept as they came, hostile pictures) and data that cannot be shown.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/BitmapData.h"
#include "runtime/events/Event.h"
#include "runtime/platform/NativeApplication.h"
#include "sdk/interstitial/InterstitialAds.h"
#include "sdk/interstitial/ParentsTask.h"
#include "tests/sdk/SdkSupport.h"

using game::InterstitialAds;
using game::OrbTally;
using game::PicLoader;
using sdktest::Player;
using sdktest::Reply;
namespace fs = std::filesystem;

namespace {

// templateMembers is pasted in after a comma, as the last members of frame_template, so it must
// hold at least one member and no comma at its end. The list has one game with one creative; tests
// find its campaign id, 412, again in the click's report.
std::string interstitials(const std::string& templateMembers, const std::string& creative) {
    return R"({"games": [{"campaign_id": "412", "game_id": "52", "interstitial_creative_id": "9001",
        "market_url": "https://play.google.com/store/apps/details?id=air.com.vorelune.mermaidlagoon",
        "creative_set": [{"ratio": 133, "creative_url": ")" +
           creative + R"("}]}], "frame_template": {"fill_width": 80, "fill_height": 80, "x_align": "center",
        "y_align": "center", "bg_color": 1118481, "btn_close_x": 96, "btn_close_y": 4, )" +
           templateMembers + "}}";
}

// inter is pasted in as raw JSON, so a test can pass data the SDK has to refuse.
std::string auth(const std::string& inter) {
    return R"({"success": true, "master_id": 4711, "interstitials": )" + inter + "}";
}

// A picture of the given size with a see-through middle, as a frame is drawn.
std::string framePng(int w, int h) {
    rt::BitmapData b(w, h, true, 0x00000000);
    // Only the four top rows are painted. A pixel further down, such as (20, 20), keeps alpha 0,
    // which shows later whether transparency survived storing.
    b.fillRect({0, 0, double(w), 4}, 0xFFFF00FF);
    auto bytes = b.encodePNG();
    return std::string(bytes.begin(), bytes.end());
}

// Drives the interstitial through a fake service. startWith() sets the authentication answer and
// starts the SDK, frames() moves time on, tap() and answerTask() play the user, and events keeps
// what the dispatcher announced, in order. rerun() stands for closing and opening the app: the
// runtime is new, while the service's request log and the data folder stay.
class InterstitialTest : public sdktest::SdkTest {
  protected:
    std::vector<std::string> events;

    void SetUp() override {
        SdkTest::SetUp();
        prepare();
        // These answers carry no interstitials, so reporting a showing or a click does not change
        // the data a test started with.
        for (const char* r : {"sendData/interstitialClick", "sendData/interstitialImpression"})
            server.answer(r, Reply{200, R"({"result": "no"})"});
    }
    // Kept apart from SetUp() because a restarted runtime needs the library loaded and the
    // listeners set again.
    void prepare() {
        runtime->library().loadFile(runtime->assetPath("library/sdk-interstitial.json"));
        for (const auto& e : {OrbTally::INTERSTITIAL_DISPLAYED, OrbTally::INTERSTITIAL_DISMISSED,
                              OrbTally::INTERSTITIAL_CLICKED})
            OrbTally::DISPACHER().on(e, "test", [this, e](rt::Event&) { events.push_back(e); });
    }
    void rerun() {
        restart(R"({"platform": "AND"})");
        prepare();
        // Cleared last, so that events sent during the restart are not counted for the new run.
        events.clear();
    }
    // A picture the service has (others answer 404), by its path on the service.
    static std::string uploaded(const std::string& path) {
        // "/images/uploads/p3.png" becomes "p3.png"; a path without the prefix stays as it is.
        // serve() and hits() both come through here, so they agree on a picture's name.
        static const std::string prefix = "/images/uploads/";
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    }
    void serve(const std::string& path, std::string bytes) {
        server.picture(uploaded(path), Reply{200, std::move(bytes)});
    }
    // Counts requests that reached the service. A picture taken from memory or from disk leaves
    // the number unchanged, and that is how tests tell a cache hit.
    size_t hits(const std::string& path) {
        auto seen = server.requests("picture:" + uploaded(path));
        return seen.size();
    }
    // The pointer is not checked, so call this after the SDK has been started.
    InterstitialAds& ads() { return *OrbTally::interstitialAds(); }
    // Started with the data of the authentication answer.
    void startWith(const std::string& inter, Player p = Player::AdultOutsideEu) {
        // The answer has to be in place before the start, which asks for it.
        server.answer("getAuth/index", Reply{200, auth(inter)});
        startSdk(p);
        // Waits for the authentication only. Pictures may still be on their way, so a test that
        // needs one must settle on inMemory() itself.
        settle([] { return OrbTally::getAuthLoaded() == 1; });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->tick();
    }
    // Presses and releases at the middle of the object's bounds in stage coordinates, by way of
    // the stage instead of an event sent to the object. The object must therefore already be where
    // a finger could reach it.
    void tap(const rt::DisplayObject& o) {
        rt::Rectangle b = o.getBounds(&runtime->stage());
        runtime->stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime->stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Null when no task is up. The raw pointer keeps nothing alive, so ask again after a tap that
    // may have closed the task.
    game::ParentsTask* task() { return rt::child<game::ParentsTask>(&runtime->stage(), "parentsTask").get(); }
    // Presses the task's answer button that shows (or does not show) the right number.
    void answerTask(bool right) {
        auto* t = task();
        ASSERT_TRUE(t);
        auto panel = rt::need(t, "panel");
        for (int i = 0; i < 6; ++i) {
            auto b = rt::need(panel, "b" + std::to_string(i));
            // Compares two truths: with right false, the first button whose number differs from
            // the result is taken.
            if ((b->get("answer").toInt() == t->result()) == right) {
                tap(*b);
                // Leaves at once, because the tap may have removed the task that t and panel
                // belong to.
                return;
            }
        }
        FAIL() << "no such button";
    }
};

}  // namespace

TEST_F(InterstitialTest, ItFadesInSlidesUpAndGivesTheStageBackAsItWas) {
    // A child that was hidden before the showing. Giving the stage back must restore the earlier
    // visibility, not simply show everything.
    auto hiddenBefore = rt::make<rt::Sprite>();
    hiddenBefore->setVisible(false);
    runtime->stage().addChild(hiddenBefore);
    startWith(interstitials(R"("bg_alpha": 100, "pic_frame": "default", "pic_btn_close": "default")",
                            "ads_default"));
    OrbTally::showInterstitialAds(root.get());
    OrbTally::showInterstitialAds(
        root.get());  // a second request while one is pending starts no second delay
    // Both requests announce the event at once, before the clip is on the stage, although only one
    // delay runs.
    EXPECT_EQ(events, (std::vector<std::string>{"interstitialDisplayed", "interstitialDisplayed"}));
    frames(2);
    EXPECT_FALSE(ads().onStage());  // the 100 ms delay
    // Worked out by hand: a = a + 0.02 + (1 - a) / 10 while 1 - a > 0.1: 14 steps to 0.925.
    int fade = 0;
    // The clip is parked at y 5000 during the fade, so the loop ends on the first frame of the
    // slide. The limit of 40 keeps a fade that never ends from hanging the test.
    for (int i = 0; i < 40 && (!ads().onStage() || ads().clip()->y() == 5000); ++i) {
        frames(1);
        if (ads().onStage() && ads().clip()->y() == 5000) ++fade;
        // Looked at on the first frame on stage: the game's root must be hidden as soon as the
        // clip is there, not when the fade is over.
        if (fade == 1) {
            EXPECT_FALSE(root->visible());
            EXPECT_EQ(runtime->stage().numChildren(), 5);  // root, hiddenBefore, snapshot, backdrop, clip
            EXPECT_EQ(ads().clip()->scaleY(), 768.0 / 960);
        }
    }
    // After 13 steps a is 1.2 * (1 - 0.9^13) = 0.895, which still leaves more than 0.1 to go, so a
    // fourteenth step runs and ends at 0.925.
    EXPECT_EQ(fade, 14);
    EXPECT_NEAR(ads().backdrop()->alpha(), 0.925, 0.001);
    // The slide: y falls to a third each frame, 1667 on the first.
    EXPECT_NEAR(ads().clip()->y(), 1666.7, 0.1);
    // Seven thirds in all: 5000 / 3^7 = 2.29.
    frames(6);
    EXPECT_NEAR(ads().clip()->y(), 2.29, 0.01);
    // One more third would give 0.76; an unchanged y shows that the slide has ended and does not
    // creep on towards 0.
    frames(3);
    EXPECT_NEAR(ads().clip()->y(), 2.29, 0.01);  // resting

    auto close = rt::need(ads().clip(), "btnClose");
    tap(*close);
    // The way off the stage takes frames too; 60 are more than enough for it.
    frames(60);
    EXPECT_FALSE(ads().onStage());
    EXPECT_EQ(events.back(), "interstitialDismissed");
    EXPECT_TRUE(root->visible());
    EXPECT_FALSE(hiddenBefore->visible());
    // Only root and hiddenBefore are left: snapshot, backdrop and clip must all be taken off, or
    // they would pile up with each showing.
    EXPECT_EQ(runtime->stage().numChildren(), 2);
}

// With bg_alpha 10 the backdrop is to reach 0.1. From 0 that is not more than 0.1 away, so the
// fade's condition fails before its first step and alpha stays 0.
TEST_F(InterstitialTest, AFaintBackdropIsNeverFadedIn) {
    startWith(interstitials(R"("bg_alpha": 10, "pic_frame": "default", "pic_btn_close": "default")",
                            "ads_default"));
    // The second argument is the delay; 0 replaces the usual 100 ms, so the first frame already
    // belongs to the showing.
    OrbTally::showInterstitialAds(root.get(), 0);
    frames(1);
    EXPECT_NEAR(ads().clip()->y(), 1666.7, 0.1);  // the slide starts on the first frame
    EXPECT_EQ(ads().backdrop()->alpha(), 0);
}

TEST_F(InterstitialTest, AStorePageOpensOnlyAfterTheGrownUpsTaskIsSolved) {
    startWith(interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default")",
                            "ads_default"));
    OrbTally::showInterstitialAds(root.get(), 0);
    // Gives the clip time to come up from y 5000; before that the creative's middle is not on the
    // visible stage and cannot be tapped.
    frames(20);
    // Fetched once and used for all three attempts, which works because a cancelled or failed task
    // leaves the same clip up.
    auto creative = rt::need(ads().clip(), "creative");

    // Cancelled: nothing opens, the interstitial stays.
    tap(*creative);
    // Asserted, since the next line goes through the pointer.
    ASSERT_TRUE(task());
    tap(*rt::need(rt::need(task(), "panel"), "btnCancel"));
    EXPECT_FALSE(task());
    // Two wrong answers fail it for good.
    tap(*creative);
    // The first wrong answer moves the task to state 2 and keeps it up for another try; the second
    // takes it away.
    answerTask(false);
    EXPECT_EQ(task()->state(), 2);
    answerTask(false);
    EXPECT_FALSE(task());
    EXPECT_FALSE(traced("@open"));
    EXPECT_TRUE(ads().onStage());
    // The click is announced when the task is solved, not when the creative is tapped, so two
    // failed attempts leave no trace.
    EXPECT_EQ(std::count(events.begin(), events.end(), "interstitialClicked"), 0);

    tap(*creative);
    answerTask(true);
    EXPECT_EQ(std::count(events.begin(), events.end(), "interstitialClicked"), 1);
    EXPECT_TRUE(traced("@open https://play.google.com/store/apps/details?id=air.com.vorelune.mermaidlagoon"));
    // No frame has run since the answer: unlike the close button, a solved task removes the
    // interstitial without a way out.
    EXPECT_FALSE(ads().onStage());  // gone at once
    EXPECT_EQ(events.back(), "interstitialDismissed");
    settle();
    // Exactly one report after three taps on the creative: the cancelled and the failed attempt
    // send none.
    ASSERT_EQ(server.requests("sendData/interstitialClick").size(), 1u);
    EXPECT_EQ(value(server.requests("sendData/interstitialClick")[0], "id_campaign"), "412");
}

TEST_F(InterstitialTest, AStoreLinkOfAnotherKindIsNeverOffered) {
    std::string inter =
        interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default")", "ads_default");
    // Plain http, another host, a store name standing before an @ so that the real host is the one
    // after it, and a script instead of a page.
    for (const char* bad : {"http://play.google.com/x", "https://evil.example/x",
                            "https://play.google.com@evil.example/", "javascript:alert(1)"}) {
        std::string d = inter;
        // Finds the link by its beginning and cuts it by its full length. The text measured here
        // must equal the market_url in interstitials(), or the replacement leaves broken JSON.
        d.replace(d.find("https://play.google.com/store"),
                  std::string("https://play.google.com/store/apps/details?id=air.com.vorelune.mermaidlagoon")
                      .size(),
                  bad);
        // A fresh run for each link, so that an interstitial left up by the one before cannot
        // answer for it.
        rerun();
        startWith(d);
        OrbTally::showInterstitialAds(root.get(), 0);
        frames(20);
        tap(*rt::need(ads().clip(), "creative"));
        // The tap is swallowed: no task is offered that could lead to the link, and the
        // interstitial stays usable.
        EXPECT_FALSE(task()) << bad;
        EXPECT_TRUE(ads().onStage());
    }
}

TEST_F(InterstitialTest, BackClosesTheTaskThenTheInterstitialAndTheGameNeverSeesIt) {
    startWith(interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default")",
                            "ads_default"));
    int gameSaw = 0;
    // Stands for the game's own Back handling, on the same stage the SDK listens to.
    runtime->stage().on(rt::KeyboardEvent::KEY_DOWN, "game", [&](rt::Event&) { ++gameSaw; });
    OrbTally::showInterstitialAds(root.get(), 0);
    frames(20);
    tap(*rt::need(ads().clip(), "creative"));
    // One press closes one layer: the task goes first and the interstitial needs a second press.
    rt::platform::deviceKey(rt::Keyboard::BACK);
    EXPECT_FALSE(task());
    EXPECT_TRUE(ads().onStage());
    rt::platform::deviceKey(rt::Keyboard::BACK);
    frames(60);
    EXPECT_FALSE(ads().onStage());
    EXPECT_EQ(gameSaw, 0);
    // The SDK must stop taking the key once it is off the stage, or the game would lose Back for
    // good.
    rt::platform::deviceKey(rt::Keyboard::BACK);  // with nothing up, the game's own
    EXPECT_EQ(gameSaw, 1);
}

TEST_F(InterstitialTest, DataThatCannotBeShownAreRefusedAndNothingComesUp) {
    startWith(
        R"({"games": [{"campaign_id": 1, "game_id": 2, "creative_set": []}], "frame_template": {"fill_width": 80}})");
    OrbTally::showInterstitialAds(root.get(), 0);
    frames(5);
    EXPECT_FALSE(ads().onStage());
    // Refusal comes before the announcement, so a game that pauses on "interstitialDisplayed" is
    // not left waiting for a dismissal.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(root->visible());
    EXPECT_TRUE(server.requests("sendData/interstitialImpression").empty());
}

// The frame's file keeps its transparency (it was stored as JPEG, opaque: the frame then covered
// the creative on the next start); after a restart nothing is fetched again.
TEST_F(InterstitialTest, DownloadedPicturesAreKeptAsTheyCameAndReadBackAfterARestart) {
    std::string png = framePng(40, 30);
    serve("/images/uploads/frame_177.png", png);
    serve("/images/uploads/creative.png", framePng(60, 45));
    std::string frameUrl = server.base() + "images/uploads/frame_177.png";
    // The frame is named by its full address inside a list, the creative by its bare file name;
    // the loader has to take both forms.
    std::string inter =
        interstitials(R"("bg_alpha": 50, "pic_frame": [")" + frameUrl + R"("], "pic_btn_close": "default")",
                      "creative.png");
    startWith(inter);
    settle([&] { return ads().PIC().inMemory(frameUrl) && ads().PIC().inMemory("creative.png"); });
    EXPECT_EQ(hits("/images/uploads/frame_177.png"), 1u);
    // The file's name comes from the cache key, which is the address without its host. The stored
    // copy is thus found again even if the service is reached at another address.
    fs::path file =
        data / "app-storage" / PicLoader::IMAGES / PicLoader::fileName(PicLoader::cacheKey(frameUrl));
    ASSERT_TRUE(fs::exists(file));
    // Byte for byte the same as sent: the download itself is stored, not a picture encoded again.
    EXPECT_EQ(testsupport::slurp(file), png);
    EXPECT_EQ(PicLoader::cacheKey(frameUrl), "/images/uploads/frame_177.png");
    EXPECT_EQ(PicLoader::fileName("/a").size(), 32u);
    EXPECT_NE(PicLoader::fileName("/a:b"), PicLoader::fileName("/a@b"));  // one-to-one, unlike ":" -> "@"

    rerun();
    startWith(inter);
    frames(3);
    EXPECT_TRUE(ads().PIC().inMemory(frameUrl));
    // Still the one request from the first run, so the picture now in memory was read from the
    // disk.
    EXPECT_EQ(hits("/images/uploads/frame_177.png"), 1u);
    auto frame = rt::need<rt::Bitmap>(rt::need(ads().clip(), "frame"), "picture");
    ASSERT_TRUE(frame->bitmapData());
    // (20, 20) lies below the four painted rows; alpha 0 here means the creative can be seen
    // through the frame.
    EXPECT_EQ(frame->bitmapData()->getPixel32(20, 20) >> 24, 0u);  // still see-through
    // The file is 40 pixels wide, so the width comes from the layout and not from the picture.
    EXPECT_EQ(frame->width(), 1024);                               // drawn at the frame's size
}

TEST_F(InterstitialTest, AMissingPictureIsTriedFiveTimesWithGrowingWaits) {
    std::string inter =
        interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default")", "gone.png");
    startWith(inter);
    std::vector<int> tries;
    // The trace has one such line for each request, so a rise in the count marks the frame of a
    // try.
    std::string get = "@http GET " + server.base() + "images/uploads/gone.png";
    // The first try goes out on the tick that brought the data (frame 0).
    if (tracedCount(get) == 1) tries.push_back(0);
    // The waits grow by 60 frames: 60, 120, 180, 240. A sixth try would follow 300 after the
    // fifth, around frame 900, so 1000 frames are enough to show that there is none.
    for (int f = 1; f <= 1000; ++f) {
        size_t before = tracedCount(get);
        runtime->tick();
        if (tracedCount(get) > before) tries.push_back(f);
    }
    ASSERT_GE(tries.size(), 1u);
    std::vector<int> gaps;
    for (int t : tries) gaps.push_back(t - tries[0]);
    EXPECT_EQ(gaps, (std::vector<int>{0, 60, 180, 360, 600}));
    // A picture given up must leave the queue, and its place in the layout stays empty without
    // stopping the rest.
    EXPECT_EQ(ads().PIC().queued(), 0u);
    auto creative = rt::need<rt::Bitmap>(rt::need(ads().clip(), "creative"), "picture");
    EXPECT_FALSE(creative->bitmapData());
}

TEST_F(InterstitialTest, HugeNonPicturesAndForeignPicturesAreRefused) {
    // One side over the limit is enough: 2100 is past 2048 although the height is only 10.
    serve("/images/uploads/huge.png", framePng(2100, 10));
    serve("/images/uploads/text.png", "<html>not a picture</html>");
    std::string inter = interstitials(
        R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default", "additional_elements": [
        {"type": "bmp", "bmd": "huge.png", "width": -1, "height": -1},
        {"type": "bmp", "bmd": "text.png", "width": -1, "height": -1},
        {"type": "bmp", "bmd": "https://elsewhere.example/p.png", "width": -1, "height": -1},
        {"type": "bmp", "bmd": "../../etc/passwd", "width": -1, "height": -1}])",
        "ads_default");
    startWith(inter);
    frames(6);
    EXPECT_FALSE(ads().PIC().inMemory("huge.png"));
    EXPECT_TRUE(traced("over 2048 a side"));
    EXPECT_FALSE(ads().PIC().inMemory("text.png"));
    EXPECT_FALSE(ads().PIC().inMemory("https://elsewhere.example/p.png"));
    EXPECT_TRUE(traced("picture refused (not of the publisher): https://elsewhere.example/p.png"));
    // Nothing but hashed names in the cache's folder, all inside it.
    fs::path folder = data / "app-storage" / PicLoader::IMAGES;
    // With everything refused the folder may never have been made, and iterating over a folder
    // that does not exist would throw.
    if (fs::exists(folder)) {
        for (const auto& f : fs::directory_iterator(folder))
            EXPECT_EQ(f.path().filename().string().size(), 32u);
    }
    // The interstitial still shows and closes.
    OrbTally::showInterstitialAds(root.get(), 0);
    frames(30);
    EXPECT_TRUE(ads().onStage());
}

TEST_F(InterstitialTest, TheCacheFolderIsPrunedToItsBound) {
    std::string extras;
    for (int i = 0; i < 60; ++i) {
        std::string path = "/images/uploads/p" + std::to_string(i) + ".png";
        serve(path, framePng(8, 8));
        extras +=
            std::string(i ? "," : "") + R"({"type": "bmp", "bmd": "p)" + std::to_string(i) + R"(.png"})";
    }
    // Three answers of 20 pictures each, one after another.
    for (int round = 0; round < 3; ++round) {
        std::string part;
        for (int i = round * 20; i < round * 20 + 20; ++i)
            part += std::string(i % 20 ? "," : "") + R"({"type": "bmp", "bmd": "p)" + std::to_string(i) +
                    R"(.png"})";
        std::string inter =
            interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default",
            "additional_elements": [)" +
                              part + "]",
                          "ads_default");
        if (round == 0) {
            startWith(inter);
        } else {
            // Goes through the parser of impression answers, so the list has the same form as one
            // the service sent.
            auto parsed = game::parseImpressionAnswer(R"({"result": "ok", "interstitials": )" + inter + "}");
            ads().newGamesListFromServer(parsed.value->interstitials, true);
        }
        frames(6);
    }
    size_t files = 0;
    for (const auto& f : fs::directory_iterator(data / "app-storage" / PicLoader::IMAGES)) (void)f, ++files;
    // Equal and not just below: 60 different pictures fill the cache to its bound, and pruning
    // removes no more than it must.
    EXPECT_EQ(files, PicLoader::MAX_CACHE_FILES);
}

TEST_F(InterstitialTest, TheLastAcceptedDataShowAfterARestartWithTheStorageRight) {
    std::string inter =
        interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default")", "ads_default");
    startWith(inter, Player::ChildOutsideEu);  // outside the EU the storage right holds
    rerun();
    // With the service busy, the data of the second start can only be the copy kept on the disk.
    server.answer("getAuth/index", Reply{503, "busy"});
    startSdk(Player::ChildOutsideEu);
    settle();
    ASSERT_TRUE(ads().DATA());
    OrbTally::showInterstitialAds(root.get(), 0);
    frames(3);
    EXPECT_TRUE(ads().onStage());

    // A damaged cache is ignored, and so are data it holds that cannot be shown.
    fs::path cached = data / "documents" / InterstitialAds::DATA_FILE;
    // Makes sure the file written to below is the one the SDK uses; with a wrong path the damaged
    // texts would never be read.
    ASSERT_TRUE(fs::exists(cached));
    // An object with more text after it, JSON that is no object, and a well-formed object whose
    // game has no creative to show.
    for (std::string text : {std::string("{\"games\": [1]}, \"result\": \"no\""), std::string("[1, 2]"),
                             std::string(R"({"games": [{"creative_set": []}]})")}) {
        // The file starts with the text's length in two bytes, high byte first: "[1, 2]" gets 0
        // and 6. A correct length makes sure it is the content that is refused.
        std::string utf = std::string(1, char(text.size() >> 8)) + char(text.size() & 0xFF) + text;
        testsupport::spit(cached, utf);
        rerun();
        // The 503 answer still stands, so no good data from the service can hide what was read
        // from the file.
        startSdk(Player::ChildOutsideEu);
        settle();
        EXPECT_FALSE(ads().DATA()) << text;
    }
}

TEST_F(InterstitialTest, AnImpressionAnswersDataWaitForTheNextShowing) {
    startWith(interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default")", "ads_default"));
    OrbTally::showInterstitialAds(root.get(), 0);
    frames(3);
    auto next = game::parseImpressionAnswer(
        R"({"result": "ok", "interstitials": )" +
        interstitials(R"("bg_alpha": 50, "pic_frame": "default", "pic_btn_close": "default")", "frame_default_150") +
        "}");
    // Handed over while the first interstitial is up; changing the layout now would swap pictures
    // under the player's eyes.
    ads().newGamesListFromServer(next.value->interstitials, false);
    EXPECT_EQ(ads().layout().creative.name, "ads_default");  // the one up stays as it is
    // hide() is where the waiting data take over, so the next showing starts with the new
    // creative.
    ads().hide();
    EXPECT_EQ(ads().layout().creative.name, "frame_default_150");
}

namespace {

// The built-in pictures are drawn one a tick after the loader is made; one asked for before its
// turn comes at once, and the same picture is handed out after its turn.
TEST_F(InterstitialTest, ABuiltInPictureIsAtHandBeforeAndAfterItsTurn) {
    // A loader of the test's own, apart from the one in ads(), so that no tick has yet drawn
    // anything for it.
    auto pics = std::make_shared<PicLoader>();
    auto early = rt::make<rt::Bitmap>();
    // Asked for before the first frame, so the picture has to be drawn inside this call.
    pics->replaceBmd(early, -1, -1, "ads_default");
    ASSERT_TRUE(early->bitmapData());
    EXPECT_GT(early->bitmapData()->width(), 1);
    // Five built-in pictures at one a tick are done after five frames; the sixth is to spare.
    frames(6);
    for (const char* name : {"frame_default_150", "frame_default_177", "close_default_150", "close_default_177"}) {
        EXPECT_TRUE(pics->inMemory(name)) << name;
        auto later = rt::make<rt::Bitmap>();
        pics->replaceBmd(later, -1, -1, name);
        ASSERT_TRUE(later->bitmapData()) << name;
        EXPECT_GT(later->bitmapData()->width(), 1) << name;
    }
    auto again = rt::make<rt::Bitmap>();
    pics->replaceBmd(again, -1, -1, "ads_default");
    // The same bitmap and not an equal one: its turn must not draw it anew, or pictures already
    // handed out would part from the cached one.
    EXPECT_EQ(again->bitmapData(), early->bitmapData());
}

}  // namespace
