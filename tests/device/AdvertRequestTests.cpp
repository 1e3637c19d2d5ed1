// The advert request: one answer per request, with the outcome of its own advert, whatever
// else the wrapper sends meanwhile.
#include <gtest/gtest.h>

#include "device/AdvertRequest.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/NativeApplication.h"
#include "tests/device/DeviceTestSupport.h"

using game::AdMobAsV3;
using game::AdvertOutcome;
using game::AdvertRequest;

namespace {

// The device fixture, past consent, initialisation and preloading, with every answer recorded.
struct Adverts : devicetest::Device {
    // Made in the constructor body, after the base fixture has applied the tweak to the device
    // profile.
    rt::Ref<AdMobAsV3> ads;
    // Shared by every request that is given recorder(), so counts add up over a test: a second
    // request answered once makes the size 2, not 1.
    std::vector<AdvertOutcome> answers;

    // The tweak goes to the base first, so a kind switched off there is already off when the
    // wrapper is made and starts to load.
    explicit Adverts(const std::function<void(rt::platform::DeviceProfile&)>& tweak = {}) : Device(tweak) {
        ads = adverts();
        waitMs(2500);
    }
    // The callback keeps a pointer to this fixture, so the fixture has to outlive the request. The
    // tests declare the fixture first, which destroys the request before it.
    AdvertRequest::Answer recorder() {
        return [this](const AdvertOutcome& o) { answers.push_back(o); };
    }
    // The tick lets a show that was just asked for come up. A failed ASSERT leaves only this
    // helper and the test carries on. The 800 ms at the end give late events time to arrive and
    // the next advert time to load, which callers that show another one straight away depend on.
    void close(bool toTheEnd) {
        ticks(1);
        ASSERT_TRUE(rt::platform::ads().showing());
        rt::platform::ads().showing()->close(toTheEnd);
        waitMs(800);
    }
};

}  // namespace

// Both endings run on a fresh fixture, so the answer count starts at 0 each time.
TEST(AdvertRequest, ARewardedAdvertAnswersRewardedOrDismissedOnce) {
    for (bool toTheEnd : {true, false}) {
        Adverts a;
        AdvertRequest request;
        request.rewarded(a.ads, a.recorder());
        EXPECT_TRUE(request.waiting());
        a.close(toTheEnd);
        ASSERT_EQ(a.answers.size(), 1u) << toTheEnd;
        EXPECT_EQ(a.answers[0].kind, toTheEnd ? AdvertOutcome::Rewarded : AdvertOutcome::Dismissed);
        EXPECT_FALSE(request.waiting());
        // A later advert of the wrapper is none of this request's business.
        a.ads->showRewardAd();
        // Closed to its end on purpose: a request still listening would record a second answer
        // here, and the count would be 2.
        a.close(true);
        EXPECT_EQ(a.answers.size(), 1u) << toTheEnd;
    }
}

TEST(AdvertRequest, AnInterstitialAnswersDismissedAndIgnoresOtherKindsFailing) {
    // With rewarded adverts off, a rewarded request fails inside the call. It sends the same event
    // type as a failed interstitial, so the request has to tell the two apart by kind.
    Adverts a([](rt::platform::DeviceProfile& d) { d.ads.rewarded = false; });
    AdvertRequest request;
    request.interstitial(a.ads, a.recorder());
    a.ads->showRewardAd();  // fails at once: FAILED_LOAD of the other kind
    EXPECT_TRUE(a.answers.empty());
    EXPECT_TRUE(request.waiting());
    a.waitMs(3050);  // the cover, then the interstitial
    // Even when closed at its end an interstitial answers Dismissed; Rewarded is for the other
    // kind.
    a.close(true);
    ASSERT_EQ(a.answers.size(), 1u);
    EXPECT_EQ(a.answers[0].kind, AdvertOutcome::Dismissed);
}

// The two unsupported kinds have their answer by the time the call returns, while the paused one
// is held back until the app is activated. All three must pass on the wrapper's own reason text.
TEST(AdvertRequest, AFailureAnswersOnceWithTheWrappersReason) {
    struct Case {
        const char* name;
        std::function<void(rt::platform::DeviceProfile&)> device;
        bool interstitial;
        bool pausedFirst;
        const char* why;
    } cases[] = {
        {"unsupported rewarded", [](auto& d) { d.ads.rewarded = false; }, false, false,
         "rewarded adverts are not supported"},
        {"unsupported interstitial", [](auto& d) { d.ads.interstitial = false; }, true, false,
         "interstitials are not supported"},
        {"asked while paused", {}, false, true, "asked for while paused"},
    };
    for (const auto& c : cases) {
        Adverts a(c.device);
        AdvertRequest request;
        if (c.pausedFirst) {
            // The pause has to come before the request. The wrapper then keeps the request open
            // and fails it on the activation below.
            rt::platform::app().deactivate();
            a.ticks(1);
        }
        c.interstitial ? request.interstitial(a.ads, a.recorder()) : request.rewarded(a.ads, a.recorder());
        if (c.pausedFirst) {
            a.ticks(5);
            EXPECT_TRUE(a.answers.empty()) << c.name << ": no answer while paused";
            rt::platform::app().activate();
            a.ticks(1);
        }
        ASSERT_EQ(a.answers.size(), 1u) << c.name;
        EXPECT_EQ(a.answers[0].kind, AdvertOutcome::Failed) << c.name;
        EXPECT_EQ(a.answers[0].why, c.why) << c.name;
        EXPECT_FALSE(request.waiting()) << c.name;
        // Longer than the 2000 ms after an activation in which the wrapper refuses adverts, so the
        // paused case does not meet that refusal in the next call.
        a.waitMs(2500);
        // Asked of the wrapper directly, with no callback: whatever events follow, the finished
        // request must not record them.
        c.interstitial ? a.ads->showInterstitialAd(true) : a.ads->showRewardAd();
        a.waitMs(3050);
        EXPECT_EQ(a.answers.size(), 1u) << c.name << ": answered once";
    }
}

TEST(AdvertRequest, ACancelledRequestOrOneAskedAgainAnswersNothingMoreThanOnce) {
    Adverts a;
    {
        AdvertRequest request;
        request.rewarded(a.ads, a.recorder());
        // Cancelling drops the answer, not the advert: it still comes up, and close() asserts that
        // it does.
        request.cancel();
        a.close(true);
        EXPECT_TRUE(a.answers.empty());
    }
    a.waitMs(500);
    {
        // Asked again while it waits: it joins the request under way and the newest answer runs once.
        AdvertRequest request;
        int first = 0;
        request.interstitial(a.ads, [&](const AdvertOutcome&) { ++first; });
        // Far fewer than the 90 frames of the loading wait, so the second call finds the first
        // request still under way.
        a.ticks(5);
        request.interstitial(a.ads, a.recorder());
        a.waitMs(3050);
        a.close(true);
        // The second call replaced the callback, so the first one never runs. The one recorded
        // answer is the newer callback's, as the cancelled request above added none.
        EXPECT_EQ(first, 0);
        EXPECT_EQ(a.answers.size(), 1u);
    }
    // A request that goes away with its caller never answers.
    a.waitMs(500);
    // Held by pointer so that it can be destroyed while its advert is still up. The events of the
    // close then find no request to answer, and the count stays at the 1 left by the block above.
    auto request = std::make_unique<AdvertRequest>();
    request->rewarded(a.ads, a.recorder());
    request.reset();
    a.close(true);
    EXPECT_EQ(a.answers.size(), 1u);
}

// Answers in every order the simulated network can give: each request is answered exactly
// once, the busy flag it held is let go, and the wrapper answers the next request once too.
TEST(AdvertRequest, EveryOrderOfTheNetworksAnswersEndsTheWaitOnceAndFreesTheBusyFlag) {
    using Drive = std::function<void(Adverts&)>;
    // The device function sets the profile before the wrapper exists, and drive then plays the
    // network's side until the answer is due. An empty device function leaves the profile as it
    // is.
    struct Case {
        const char* name;
        std::function<void(rt::platform::DeviceProfile&)> device;
        bool interstitial;
        Drive drive;
        AdvertOutcome::Kind kind;
    } cases[] = {
        {"interstitial shown and closed",
         {},
         true,
         [](Adverts& a) { a.waitMs(3050), a.close(false); },
         AdvertOutcome::Dismissed},
        {"interstitial fails to show", [](auto& d) { d.ads.showFails = true; }, true,
         [](Adverts& a) { a.waitMs(3100); }, AdvertOutcome::Failed},
        {"interstitial destroyed while it shows, then loads refused",
         {},
         true,
         [](Adverts& a) {
             a.waitMs(3050);
             // No close comes before this. The wait must end all the same, and as Dismissed rather
             // than Failed, because the advert had been shown.
             rt::platform::ads().showing()->destroy();
             a.waitMs(100);
         },
         AdvertOutcome::Dismissed},
        {"deactivated while the interstitial shows", [](auto& d) { d.ads.deactivateWhileShown = true; }, true,
         [](Adverts& a) { a.waitMs(3050), a.close(false); }, AdvertOutcome::Dismissed},
        {"deactivated while the rewarded advert shows", [](auto& d) { d.ads.deactivateWhileShown = true; },
         false, [](Adverts& a) { a.close(true); }, AdvertOutcome::Rewarded},
        {"rewarded destroyed while it shows, then its loads refused",
         {},
         false,
         [](Adverts& a) {
             a.ticks(1);
             rt::platform::ads().showing()->destroy();
             a.waitMs(100);
         },
         AdvertOutcome::Dismissed},
        {"rewarded fails to show", [](auto& d) { d.ads.showFails = true; }, false,
         [](Adverts& a) { a.ticks(2); }, AdvertOutcome::Failed},
        {"reward granted after the dismissal",
         {},
         false,
         [](Adverts& a) {
             a.ticks(1);
             // Keeps the advert object alive past its dismissal, so the late reward can still be
             // sent from it.
             auto shown = rt::platform::ads().showing();
             shown->close(false);
             a.ticks(1);
             rt::Event late(rt::platform::AdObject::REWARD);
             late.data = rt::Value::object({{"amount", 1}, {"type", "reward"}});
             // Sent by hand after the early close has already given Dismissed. It must neither add
             // a second answer nor change the first.
             shown->dispatchEvent(late);
             a.waitMs(500);
         },
         AdvertOutcome::Dismissed},
        {"nothing loaded, offline",
         [](auto& d) {
             d.ads.fill = false;
             d.network.reachable = false;
         },
         false, [](Adverts& a) { a.ticks(2); }, AdvertOutcome::Failed},
    };
    for (const auto& c : cases) {
        Adverts a(c.device);
        AdvertRequest request;
        c.interstitial ? request.interstitial(a.ads, a.recorder()) : request.rewarded(a.ads, a.recorder());
        // Holds for both kinds of case. Offline with nothing loaded, the failure arrives inside
        // the call, so there is one answer and the flag must be free; an interstitial in its
        // loading wait has no answer yet, so the flag must be set.
        EXPECT_EQ(a.busy(), a.answers.empty()) << c.name << ": busy until the answer";
        c.drive(a);
        a.waitMs(3500);  // anything late
        ASSERT_EQ(a.answers.size(), 1u) << c.name;
        EXPECT_EQ(a.answers[0].kind, c.kind) << c.name;
        EXPECT_FALSE(a.busy()) << c.name;
        EXPECT_EQ(a.holders(), 0) << c.name;
        // The next request of the kind is answered once too.
        a.waitMs(2100);
        AdvertRequest next;
        c.interstitial ? next.interstitial(a.ads, a.recorder()) : next.rewarded(a.ads, a.recorder());
        a.waitMs(3100);
        // Where shows fail or nothing loads, no advert is up and close() would trip its own
        // assertion; the failure is then the second answer.
        if (rt::platform::ads().showing()) a.close(false);
        a.waitMs(2100);
        // One answer from the case itself and one from this request, both in the same list.
        EXPECT_EQ(a.answers.size(), 2u) << c.name;
        if (std::string(c.name) == "reward granted after the dismissal") {
            // This second advert was closed early, so Rewarded could only come from the reward
            // left over from the first one.
            EXPECT_EQ(a.answers[1].kind, AdvertOutcome::Dismissed) << "a late reward is nobody's";
        }
        EXPECT_FALSE(a.busy()) << c.name;
    }
}

// Two callers at once: the interstitial's wait ends while a rewarded advert shows, so its
// show is refused (nothing can show over another advert). Each caller gets its own answer
// once, and the busy flag goes with the last of them.
TEST(AdvertRequest, AnInterstitialDueWhileARewardedAdvertShowsFailsAndEachCallerIsAnsweredOnce) {
    Adverts a;
    // Kept apart from the fixture's list, so that an answer reaching the wrong caller shows up in
    // the counts.
    std::vector<AdvertOutcome> rewardAnswers;
    AdvertRequest interstitial, rewarded;
    interstitial.interstitial(a.ads, a.recorder());
    a.ticks(10);
    rewarded.rewarded(a.ads, [&](const AdvertOutcome& o) { rewardAnswers.push_back(o); });
    // Together with the 10 ticks above this outlasts the interstitial's 90-frame wait, while the
    // rewarded advert is left open throughout.
    a.waitMs(3000);
    ASSERT_EQ(a.answers.size(), 1u);
    EXPECT_EQ(a.answers[0].kind, AdvertOutcome::Failed);
    // The text matters as much as the kind: it shows that the request got as far as the show, and
    // did not fail for want of a loaded advert.
    EXPECT_EQ(a.answers[0].why, "the interstitial failed to show");
    EXPECT_FALSE(a.r.stage().getChildByName(AdMobAsV3::LOADING_NAME)) << "removed at once";
    EXPECT_TRUE(a.busy()) << "the rewarded advert still shows";
    a.close(true);
    ASSERT_EQ(rewardAnswers.size(), 1u);
    EXPECT_EQ(rewardAnswers[0].kind, AdvertOutcome::Rewarded);
    // Closing the rewarded advert must not reach the interstitial's request, which had its answer
    // before.
    EXPECT_EQ(a.answers.size(), 1u);
    EXPECT_FALSE(a.busy());
    EXPECT_EQ(a.holders(), 0);
}
