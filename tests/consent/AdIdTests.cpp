// The advertising id as the boot controller asks for it: each authorisation status the
// platform can report, the iOS prompt and its conditions, the 5 s guard of every identifier
// request, one IDFA_RECEIVED per request, nothing asked for a child, and no identifier traced.
#include <gtest/gtest.h>

#include "consent/PrivacyPolicy.h"
#include "runtime/platform/AdvertisingId.h"
#include "runtime/platform/Device.h"
#include "tests/consent/BootTestSupport.h"

using consenttest::adultEU;
using consenttest::Boot;
using consenttest::Tweak;
using game::AdId;

namespace {

// int_iba starts at 1 here and in the child's description, so a row that ends limited proves that
// the controller turned it to 0.
const std::string kSkipping = adultEU(R"("int_fundingchoice": 1, "int_skip_fundingchoice": 1, "int_iba": 1)");
// Must end in its closing brace: one row below cuts off the last character and appends
// int_ask_idfa before closing the object again.
const std::string kChildSkipping =
    R"({"str_country": "EU", "int_coppa": 1, "int_coppa_eu": 0, "int_coppa_wr": 0, "int_fundingchoice": 1,
        "int_skip_fundingchoice": 1, "int_iba": 1})";

// The answer matters only where the prompt is shown, which takes the status notDetermined on iOS;
// the other rows leave it at its default.
Tweak adId(const char* platform, const char* status, const char* answer = "authorised",
           const std::function<void(rt::platform::DeviceProfile&)>& more = {}) {
    // Captured by value because the tweak outlives this call, and the default for more is a
    // temporary. The three texts are kept as bare pointers, so pass string literals.
    return [=](rt::platform::DeviceProfile& d) {
        d.platform = platform;
        d.adId.status = status;
        d.adId.answer = answer;
        // Runs last, so a row can override what was set above. An empty function must be skipped,
        // as calling it would throw.
        if (more) more(d);
    };
}

}  // namespace

// The status picks the path: authorised and restricted go on to the identifier request, denied
// ends at once, and notDetermined reaches the prompt only on iOS, with the skip set and for an
// adult. A restricted device still yields an identifier, so id=1 and limited=1 can stand together.
TEST(AdId, EachStatusEndsInOneAnswer) {
    struct Row {
        const char* name;
        std::string level;
        Tweak tweak;
        // prompt: the tracking prompt was shown; asked: the identifier was asked for; id: an
        // identifier came; limited: trackingEnabled
        const char* want;
        // The start of the message is enough, as in the later guard rows; nullptr means that no
        // [AdId] error may be traced at all.
        const char* error;
    } rows[] = {
        {"authorised", kSkipping, adId("AND", "authorised"), "prompt=0 asked=1 id=1 limited=0", nullptr},
        {"authorised, tracking limited", kSkipping,
         adId("AND", "authorised", "authorised", [](auto& d) { d.adId.limited = true; }),
         "prompt=0 asked=1 id=1 limited=1", nullptr},
        {"denied", kSkipping, adId("AND", "denied"), "prompt=0 asked=0 id=0 limited=1", nullptr},
        {"restricted: the zero id, limited", kSkipping, adId("AND", "restricted"),
         "prompt=0 asked=1 id=1 limited=1", nullptr},
        {"not determined off iOS: no prompt", kSkipping, adId("AND", "notDetermined"),
         "prompt=0 asked=0 id=0 limited=1", nullptr},
        {"not determined on iOS, denied at the prompt", kSkipping, adId("IOS", "notDetermined", "denied"),
         "prompt=1 asked=0 id=0 limited=1", nullptr},
        {"not determined on iOS, granted at the prompt", kSkipping,
         adId("IOS", "notDetermined", "authorised"), "prompt=1 asked=1 id=1 limited=0", nullptr},
        {"not determined on iOS without the skip: no prompt",
         adultEU(R"("int_fundingchoice": 0, "int_iba": 1)"), adId("IOS", "notDetermined"),
         "prompt=0 asked=0 id=0 limited=1", nullptr},
        {"a child on iOS: no prompt", kChildSkipping, adId("IOS", "notDetermined"),
         "prompt=0 asked=0 id=0 limited=1", nullptr},
        {"a child whom the description lets be asked: still no prompt",
         kChildSkipping.substr(0, kChildSkipping.size() - 1) + R"(, "int_ask_idfa": 1})",
         adId("IOS", "notDetermined"), "prompt=0 asked=0 id=0 limited=1", nullptr},
        {"a child, authorised: nothing asked", kChildSkipping, adId("AND", "authorised"),
         "prompt=0 asked=0 id=0 limited=1", nullptr},
        {"no extension", kSkipping, [](auto& d) { d.adId.supported = false; },
         "prompt=0 asked=0 id=0 limited=1", nullptr},
        {"an answer without identifier", kSkipping,
         adId("AND", "authorised", "authorised", [](auto& d) { d.adId.nullId = true; }),
         "prompt=0 asked=1 id=0 limited=1", "[AdId] the identifier answer carries no identifier"},
        {"authorised, no answer: the guard", kSkipping,
         adId("AND", "authorised", "authorised", [](auto& d) { d.adId.responds = false; }),
         "prompt=0 asked=1 id=0 limited=1",
         "[AdId] Timer triggered, IDFA is still NULL FORCE DISPATCH event"},
        {"restricted, no answer: the guard too", kSkipping,
         adId("AND", "restricted", "authorised", [](auto& d) { d.adId.responds = false; }),
         "prompt=0 asked=1 id=0 limited=1", "[AdId] Timer triggered"},
        {"granted at the prompt, no answer: the guard too", kSkipping,
         adId("IOS", "notDetermined", "authorised", [](auto& d) { d.adId.responds = false; }),
         "prompt=1 asked=1 id=0 limited=1", "[AdId] Timer triggered"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Boot b(Boot::Stored{row.level}, row.tweak);
        int received = 0;
        // Added before the boot is run, since without the extension the event is dispatched within
        // the controller's first tick.
        AdId::addEventListener(AdId::IDFA_RECEIVED, rt::ListenerId::keyed("test"),
                               [&](rt::Event&) { ++received; });
        ASSERT_TRUE(b.acquired());
        // Longer than the 5 s guard, so the rows without an answer have ended, and a guard still
        // running after a real answer would show up as a second event.
        b.waitMs(7000);
        EXPECT_EQ(received, 1);
        EXPECT_EQ(b.heard, 1);
        auto& id = AdId::instance();
        auto bit = [](bool v) { return std::string(v ? "1" : "0"); };
        // One string for the four facts, so a failing row shows all of them at once: denied gives
        // "prompt=0 asked=0 id=0 limited=1".
        EXPECT_EQ("prompt=" + bit(b.traced("@adid authorisation request")) +
                      " asked=" + bit(b.traced("@adid identifier request")) +
                      " id=" + bit(id.id().has_value()) + " limited=" + bit(id.trackingEnabled()),
                  row.want);
        EXPECT_EQ(b.boot->advertiserId().has_value(), id.id().has_value());
        // trackingEnabled() is true when tracking is limited, whatever its name suggests, hence
        // the inversion: the authorised row reads false and keeps int_iba at 1, the denied row
        // reads true and ends at 0.
        EXPECT_EQ(b.var("int_iba").toInt(), id.trackingEnabled() ? 0 : 1);
        EXPECT_EQ(b.errors("[AdId]"), row.error ? 1u : 0u);
        if (row.error) {
            EXPECT_TRUE(b.traced(std::string("@error ") + row.error));
        }
        EXPECT_TRUE(b.noIdentifierTraced());
    }
}

TEST(AdId, WithoutTheExtensionTheAnswerComesInsideTheRequest) {
    Boot b(Boot::Stored{kSkipping}, [](auto& d) { d.adId.supported = false; });
    b.ticks(1);
    EXPECT_EQ(b.heard, 1);
    // A plain trace and not an error: the "no extension" row above expects no [AdId] error.
    EXPECT_TRUE(b.traced("[AdId] IDFA not supported"));
}

// A status the table does not know counts as denied: the request ends at once, and the
// platform's own answer after it changes nothing.
TEST(AdId, AnUnknownStatusCountsAsDenied) {
    // The prompt is set to grant, so if the platform's late answer were still heeded, an
    // identifier request would follow and the last checks would fail.
    Boot b(Boot::Stored{kSkipping}, adId("IOS", "notDetermined", "authorised"));
    int received = 0;
    AdId::addEventListener(AdId::IDFA_RECEIVED, rt::ListenerId::keyed("test"),
                           [&](rt::Event&) { ++received; });
    b.ticks(1);
    // The request must be waiting on the prompt by now, or the event sent by hand below would not
    // be the first answer.
    ASSERT_TRUE(b.traced("@adid authorisation request"));
    rt::Event odd(rt::platform::AdvertisingId::AUTHORISATION);
    odd.data = rt::Value::object({{"status", "provisional"}});
    rt::platform::advertisingId().dispatchEvent(odd);
    // No tick in between: the unknown status has to end the request inside the dispatch itself.
    EXPECT_EQ(received, 1);
    EXPECT_EQ(b.heard, 1);
    EXPECT_EQ(b.errors("[AdId] unknown tracking status \"provisional\": counted as denied"), 1u);
    // Leaves time for the platform's own answer and for the 5 s guard; neither may raise the count
    // to 2.
    b.waitMs(7000);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(b.traced("@adid identifier request"));
    EXPECT_FALSE(AdId::instance().id().has_value());
    EXPECT_TRUE(AdId::instance().trackingEnabled());
}
