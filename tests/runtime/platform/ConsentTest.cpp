// The advert network's consent form: update, availability, load, show, status and the IAB TCF
// strings it leaves in the shared preferences.
#include "runtime/platform/Adverts.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Preferences.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using platformtest::PlatformTest;
using platformtest::Recorder;
using Seen = std::vector<std::string>;

// The helpers walk the form through its fixed order of update, load, show and answer. Each step
// needs the one before it to have been answered, so they wait the device's own delays, read from
// the JSON that start() was given.
struct ConsentTest : PlatformTest {
    Recorder rec;
    // Starts with an empty recorder each time, so the rows of a table do not see each other's
    // events. Tests that set up their own device call it after that start().
    void listen() {
        rec = Recorder();
        rec.listen(consent(), {ConsentInformation::UPDATE_SUCCESS, ConsentInformation::UPDATE_FAILURE,
                               ConsentInformation::FORM_LOADED, ConsentInformation::FORM_LOAD_FAILURE,
                               ConsentInformation::FORM_DISMISSED});
    }
    // update and load, each answered before the next, then the form shown (left on the screen).
    void showNewForm() {
        consent().requestUpdate();
        // Without this wait loadForm() would run before the update has succeeded, and no form can
        // load then. The wait after loadForm() is needed likewise, as showForm() is refused while
        // no form is loaded.
        waitMs(device().consent.delayMs);
        consent().loadForm();
        waitMs(device().consent.delayMs);
        consent().showForm();
    }
    // and its answer.
    void runForm() {
        showNewForm();
        waitMs(device().consent.dismissAfterMs);
    }
    // Leaves the application on the shared store. A test that then wants the app's own preferences
    // has to switch back with setSharedDefaults(false). A key that was not written reads as "".
    std::string shared(const std::string& key) {
        application().setSharedDefaults(true);
        return application().getString(key);
    }
};

TEST_F(ConsentTest, TheFormIsOnlyAvailableAfterASuccessfulUpdate) {
    listen();
    EXPECT_TRUE(consent().isSupported());
    EXPECT_FALSE(consent().isFormAvailable());
    EXPECT_EQ(consent().status(), ConsentInformation::STATUS_REQUIRED);
    consent().requestUpdate();
    // Three ticks are about 100 ms, half of the delay. The further 200 ms below bring the total to
    // about 300 ms and past the answer.
    ticks(3);
    EXPECT_TRUE(rec.seen.empty());  // the device's 200 ms
    waitMs(200);
    EXPECT_EQ(rec.seen, (Seen{ConsentInformation::UPDATE_SUCCESS}));
    EXPECT_TRUE(consent().isFormAvailable());
}

TEST_F(ConsentTest, UpdateAndLoadFailures) {
    struct Case {
        const char* device;
        bool offline;
        Seen events;
        // The device's errorCode shows up here as 7. Being offline gives 2, while a form that is
        // unavailable or fails to load gives 1.
        int code;  // of the first failure
    } cases[] = {
        // Without an update no form can load either.
        {R"({"consent": {"updateFails": true, "errorCode": 7, "errorMessage": "no"}})",
         false,
         {ConsentInformation::UPDATE_FAILURE, ConsentInformation::FORM_LOAD_FAILURE},
         7},
        {"{}", true, {ConsentInformation::UPDATE_FAILURE, ConsentInformation::FORM_LOAD_FAILURE}, 2},
        {R"({"consent": {"formAvailable": false}})",
         false,
         {ConsentInformation::UPDATE_SUCCESS, ConsentInformation::FORM_LOAD_FAILURE},
         1},
        {R"({"consent": {"loadFails": true}})",
         false,
         {ConsentInformation::UPDATE_SUCCESS, ConsentInformation::FORM_LOAD_FAILURE},
         1},
    };
    for (const auto& c : cases) {
        start(c.device);
        listen();
        if (c.offline) network().setReachable(false);
        consent().requestUpdate();
        waitMs(200);
        consent().loadForm();
        waitMs(200);
        // The refusal sends no event. The list keeps its two entries, and the refusal is seen in
        // the trace alone.
        consent().showForm();  // nothing loaded: refused
        waitMs(600);
        EXPECT_EQ(rec.seen, c.events) << c.device;
        // A failed update is itself the first entry. Otherwise entry 0 is UPDATE_SUCCESS, whose
        // data holds no error to check, and the failure is the load's at index 1.
        size_t first = rec.seen[0] == ConsentInformation::UPDATE_FAILURE ? 0 : 1;
        EXPECT_EQ(rec.data[first].get("errorCode").toInt(), c.code) << c.device;
        EXPECT_FALSE(rec.data[first].get("message").toString().empty());
        EXPECT_FALSE(consent().formShowing());
        EXPECT_TRUE(traced("@consent show-form refused: no form loaded"));
        EXPECT_EQ(consent().status(), ConsentInformation::STATUS_REQUIRED);
    }
}

TEST_F(ConsentTest, ConsentingWritesTheDevicesStringsAndTheStatusLasts) {
    // The device's tcf entries are laid over the default strings key by key: a value replaces the
    // default, null takes the key out, and keys not named keep their default.
    start(
        R"({"consent": {"tcf": {"IABTCF_PublisherConsent": "1011", "IABTCF_SpecialFeaturesOptIns": null}}})");
    listen();
    runForm();
    EXPECT_EQ(rec.seen, (Seen{ConsentInformation::UPDATE_SUCCESS, ConsentInformation::FORM_LOADED,
                              ConsentInformation::FORM_DISMISSED}));
    EXPECT_EQ(consent().status(), ConsentInformation::STATUS_OBTAINED);
    EXPECT_EQ(shared("IABTCF_PublisherConsent"), "1011");
    EXPECT_EQ(shared("IABTCF_PurposeLegitimateInterests"), "0111111111");  // the defaults beneath
    EXPECT_EQ(shared("IABTCF_gdprApplies"), "1");
    EXPECT_EQ(shared("IABTCF_SpecialFeaturesOptIns"), "");  // removed by the device: never written
    EXPECT_FALSE(shared("IABTCF_TCString").empty());
    // The app's own preferences are another store.
    application().setSharedDefaults(false);
    EXPECT_EQ(application().getString("IABTCF_PublisherConsent"), "");

    // The next start knows the status and the strings.
    start("{}");
    // The new device says nothing about consent, so both the status and "1011" must come from what
    // the earlier run stored.
    EXPECT_EQ(consent().status(), ConsentInformation::STATUS_OBTAINED);
    EXPECT_EQ(shared("IABTCF_PublisherConsent"), "1011");
}

TEST_F(ConsentTest, RefusingKeepsEachPurposeStringsLengthButGrantsNothing) {
    start(R"({"consent": {"consents": false, "statusAfter": 3}})");
    listen();
    runForm();
    EXPECT_EQ(rec.count(ConsentInformation::FORM_DISMISSED), 1u);
    // Refusing turns each digit of a purpose string to 0 and keeps the length, so ten digits stay
    // ten digits. IABTCF_gdprApplies is a flag and not a grant, and it keeps its "1".
    EXPECT_EQ(shared("IABTCF_PurposeConsents"), "0000000000");
    EXPECT_EQ(shared("IABTCF_PublisherLegitimateInterests"), "0000000000");
    EXPECT_EQ(shared("IABTCF_gdprApplies"), "1");
    EXPECT_TRUE(traced("@consent dismissed refuse status=3"));
}

// A script answers for the player: the form on the screen closes at once with that answer, and
// later showings give it in place of the device's.
TEST_F(ConsentTest, AScriptsAnswerClosesTheShowingFormAndAnswersTheLaterOnes) {
    start(R"({"consent": {"dismissAfterMs": 1000}})");
    listen();
    showNewForm();
    ticks(2);
    // The form has been up for two ticks of its 1000 ms, so the closing comes from this call and
    // not from the timer. It takes effect at once: the state, the trace and the strings are
    // checked without a tick in between.
    consent().scriptAnswer(false);
    EXPECT_FALSE(consent().formShowing());
    EXPECT_TRUE(traced("@consent dismissed refuse status=3"));
    EXPECT_EQ(shared("IABTCF_PurposeConsents"), "0000000000");

    consent().loadForm();
    waitMs(200);
    consent().showForm();
    waitMs(1000);  // the device consents, the script's answer holds
    // One dismissal for each showing. The first showing's timer falls due while the second form is
    // up and adds none of its own.
    EXPECT_EQ(rec.count(ConsentInformation::FORM_DISMISSED), 2u);
    EXPECT_EQ(shared("IABTCF_PurposeConsents"), "0000000000");

    consent().scriptAnswer(true);  // nothing showing: only the next showing's answer
    EXPECT_EQ(rec.count(ConsentInformation::FORM_DISMISSED), 2u);
    consent().loadForm();
    waitMs(200);
    consent().showForm();
    waitMs(1000);
    EXPECT_EQ(shared("IABTCF_PurposeConsents"), "1111111111");
}

TEST_F(ConsentTest, AFormShowsOnceAndItsTimerNeverClosesALaterShowing) {
    start(R"({"consent": {"dismissAfterMs": 1000}})");
    listen();
    showNewForm();
    consent().showForm();  // already showing
    EXPECT_TRUE(traced("@consent show-form refused: already showing"));
    // The first form is answered after 500 ms and the next load takes 200 ms, so the old timer
    // falls due about 300 ms into the second showing. The 15 ticks below go past that point, and
    // the last 600 ms go past the second showing's own 1000 ms.
    ticks(15);
    consent().dismissForm(true);  // the player answers early
    consent().loadForm();
    waitMs(200);
    consent().showForm();
    // Empties the list after the early answer, so the one FORM_DISMISSED expected at the end can
    // only be the second showing's.
    rec.seen.clear();
    ticks(15);  // the first showing's timer would end here
    EXPECT_TRUE(consent().formShowing());
    EXPECT_TRUE(rec.seen.empty());
    waitMs(600);
    EXPECT_EQ(rec.seen, (Seen{ConsentInformation::FORM_DISMISSED}));
}

TEST_F(ConsentTest, AFormThatCannotShowIsDismissedWithAnErrorAndWritesNothing) {
    start(R"({"consent": {"showFails": true, "tcf": {"IABTCF_PublisherConsent": "1111"}}})");
    listen();
    runForm();
    EXPECT_EQ(rec.seen, (Seen{ConsentInformation::UPDATE_SUCCESS, ConsentInformation::FORM_LOADED,
                              ConsentInformation::FORM_DISMISSED}));
    // A form that fails to show has no event of its own: it arrives as FORM_DISMISSED with an
    // errorCode. A listener has to look at the data to tell it from a player's answer.
    EXPECT_EQ(rec.data.back().get("errorCode").toInt(), 3);
    EXPECT_FALSE(consent().formShowing());
    EXPECT_TRUE(traced("@consent show-form-failure"));
    // The device would have written "1111" on consent. The empty string shows that a failed
    // showing is not taken as an answer, and the status stays required for the same reason.
    EXPECT_EQ(shared("IABTCF_PublisherConsent"), "");
    EXPECT_EQ(consent().status(), ConsentInformation::STATUS_REQUIRED);
}

TEST_F(ConsentTest, UnsupportedWithoutAdverts) {
    start(R"({"ads": {"supported": false}})");
    listen();
    EXPECT_FALSE(consent().isSupported());
    // Without advert support these calls are silent. Neither a success nor a failure follows, so a
    // caller should ask isSupported() first and not wait for an answer.
    consent().requestUpdate();
    consent().loadForm();
    waitMs(500);
    EXPECT_TRUE(rec.seen.empty());
}

}  // namespace
