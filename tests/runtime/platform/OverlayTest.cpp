// In the window host the advert, the consent form and the rate dialog are full-screen
// overlays whose buttons answer for the player.
#include "runtime/display/Stage.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/Preferences.h"
#include "runtime/platform/Rating.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using platformtest::Recorder;
using Seen = std::vector<std::string>;

// Runs a runtime that is not headless and answers its full-screen overlays by pressing their
// buttons through the stage's pointer input. An overlay is found by its name among the stage's
// children, and its absence means that it has closed. Requests are answered on later ticks, so the
// tests tick between asking and looking. The events that come out, or the stored preferences, tell
// which answer a button gave.
struct OverlayTest : platformtest::PlatformTest {
    void SetUp() override {
        data = platformtest::freshDir("overlay");
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.headless = false;  // the window host's runtime; its clock stands still here
        o.traceSink = [](std::string_view) {};
        rt = std::make_unique<rt::Runtime>(o);
        // With the delays at zero, a single tick is enough for a load, a form or a dialog to be
        // answered.
        setDevice(parseDevice(R"({"ads": {"loadDelayMs": 0}, "consent": {"delayMs": 0},
                                 "rating": {"delayMs": 0}})",
                              "t"));
    }
    rt::Ref<rt::DisplayObjectContainer> overlay() {
        // Casting a null pointer gives null, so a missing overlay simply tests as false.
        return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
            rt->stage().getChildByName("platformOverlay"));
    }
    void tap(int button) {
        auto o = overlay();
        // A failed ASSERT leaves tap() alone; the calling test goes on and fails at its own
        // expectations.
        ASSERT_TRUE(o);
        auto b = o->getChildByName("overlayButton" + std::to_string(button));
        ASSERT_TRUE(b);
        // The bounds are taken in the stage's coordinates, as the pointer calls expect. A button
        // at x 100 and 40 wide is pressed at x 120.
        rt::Rectangle r = b->getBounds(&rt->stage());
        rt->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        rt->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        ticks(1);
    }
};

TEST_F(OverlayTest, AdvertOverlayButtons) {
    Recorder r;
    auto ad = ads().createAd(AdKind::Rewarded, "ca-app-pub-0000000000000000/0000000003");
    r.listen(*ad, {AdObject::SHOWN, AdObject::REWARD, AdObject::DISMISSED});
    ad->load();
    ticks(1);
    ad->show();
    ticks(1);
    ASSERT_TRUE(overlay());
    tap(0);  // "Watch to the end"
    EXPECT_FALSE(overlay());
    EXPECT_EQ(r.seen, (Seen{AdObject::SHOWN, AdObject::REWARD, AdObject::DISMISSED}));
    // Closing early earns nothing.
    ad->load();
    ticks(1);
    ad->show();
    ticks(1);
    // Cleared after the second show so that its SHOWN is not counted; what remains must come from
    // the tap.
    r.seen.clear();
    tap(1);  // "Close"
    EXPECT_EQ(r.seen, (Seen{AdObject::DISMISSED}));
    // A script's dismissal takes the overlay away too.
    ad->load();
    ticks(1);
    ad->show();
    // No tick follows, so the overlay must be gone by the time this call returns.
    ads().scriptShownAction("dismiss");
    EXPECT_FALSE(overlay());
}

// What the game puts on the stage when the advert shows (a cover behind it) stays under it.
TEST_F(OverlayTest, TheAdvertStaysAboveWhatItsShownListenersAdd) {
    auto ad = ads().createAd(AdKind::Interstitial, "ca-app-pub-0000000000000000/0000000002");
    auto cover = std::make_shared<rt::Sprite>();
    ad->on(AdObject::SHOWN, "cover", [&](rt::Event&) { rt->stage().addChild(cover); });
    ad->load();
    ticks(1);
    ad->show();
    ticks(1);
    ASSERT_TRUE(overlay());
    // The last child is drawn on top. With three children the overlay must be at index 2 and the
    // cover, although added by the listener, at index 1.
    EXPECT_EQ(rt->stage().getChildIndex(overlay().get()), rt->stage().numChildren() - 1);
    EXPECT_EQ(rt->stage().getChildIndex(cover.get()), rt->stage().numChildren() - 2);
    tap(0);
    EXPECT_FALSE(overlay());
}

TEST_F(OverlayTest, ConsentFormOverlayAnswersConsentOrRefusal) {
    Recorder r;
    r.listen(consent(), {ConsentInformation::FORM_DISMISSED});
    // Refusal goes first, so the second round also shows that a later consent replaces the stored
    // zeros.
    for (int button : {1, 0}) {
        consent().requestUpdate();
        ticks(1);
        consent().loadForm();
        ticks(1);
        consent().showForm();
        ASSERT_TRUE(overlay());
        ticks(30);  // no timer closes it in the window host
        ASSERT_TRUE(overlay());
        tap(button);
        // The form's answer is kept in the shared store, not in the app's own, so reads must be
        // switched over first.
        application().setSharedDefaults(true);
        EXPECT_EQ(application().getString("IABTCF_PurposeConsents"),
                  button == 0 ? "1111111111" : "0000000000");
    }
    EXPECT_EQ(r.count(ConsentInformation::FORM_DISMISSED), 2u);
}

TEST_F(OverlayTest, RateDialogOverlay) {
    Recorder r;
    r.listen(rating(),
             {RatingService::DIALOG_SHOWN, RatingService::RATE, RatingService::LATER, RatingService::NEVER});
    rating().showRateDialog({"RATE US", "Rate and/or Comment this game if you like it!", "Rate Now",
                             "Not Now", "Don't ask again"});
    ticks(1);
    tap(2);
    EXPECT_EQ(r.seen, (Seen{RatingService::DIALOG_SHOWN, RatingService::NEVER}));
    // Without any texts the dialog still opens and its buttons keep their meaning.
    rating().showRateDialog({});
    ticks(1);
    tap(0);
    // The list also holds the events of the first dialog and the second DIALOG_SHOWN, so just the
    // last one is compared.
    EXPECT_EQ(r.seen.back(), RatingService::RATE);
}

}  // namespace
