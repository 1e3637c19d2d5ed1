// Push notifications on the simulated push service: who is registered, the one permission request
// of a run with the busy flag it holds, and what a notification's link may open.
#include <gtest/gtest.h>

#include "consent/AdvertConsent.h"
#include "consent/PrivacyPolicy.h"
#include "consent/elements/OrbParentsTask.h"
#include "device/NPushNotification.h"
#include "runtime/core/Value.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Push.h"
#include "tests/device/DeviceTestSupport.h"

using devicetest::Device;
using game::NPushNotification;
using rt::platform::push;

namespace {

enum class Player { Child, Adult, AdultWithoutSelectRight };

// The device past consent, with the player's consent as given: the start settles a child's
// values; an adult's are set afterwards, as a downloaded description would leave them.
struct Consented : Device {
    explicit Consented(Player who, const std::function<void(rt::platform::DeviceProfile&)>& tweak = {})
        : Device(tweak) {
        ticks(3);
        lines.clear();  // what the start traced is the boot controller's
        if (who == Player::Child) return;
        auto& pp = game::PrivacyPolicy::INS();
        for (const char* flag : {"int_coppa", "int_coppa_eu", "int_coppa_wr"}) pp.setGlobalValue(flag, 0);
        pp.setGlobalValue("str_country", who == Player::Adult ? "US" : "EU");
        game::AdvertConsent::instance().settleBaseFlags();
    }
    rt::Ref<NPushNotification> ask() {
        auto p = rt::make<NPushNotification>(root.get());
        p->askAuthorisation();
        return p;
    }
};

}  // namespace

TEST(NPushNotification, OnlyAPlayerOfAgeOnlineWithTheSelectRightIsRegistered) {
    struct Case {
        const char* name;
        Player who;
        bool supported, online;
        bool registered;
    } cases[] = {
        {"adult", Player::Adult, true, true, true},
        {"child", Player::Child, true, true, false},
        {"adult without the select right", Player::AdultWithoutSelectRight, true, true, false},
        {"adult offline", Player::Adult, true, false, false},
        {"no push on the device", Player::Adult, false, true, false},
    };
    for (const auto& c : cases) {
        Consented dev(c.who, [&](rt::platform::DeviceProfile& d) { d.push.supported = c.supported; });
        if (!c.online) rt::platform::network().setReachable(false);
        auto p = dev.ask();
        if (!c.online) rt::platform::network().setReachable(true);  // the network returning asks nothing
        dev.waitMs(1000);
        EXPECT_EQ(push().registered(), c.registered) << c.name;
        EXPECT_EQ(dev.traced("@push"), c.registered) << c.name;  // no setup, consent or request either
        EXPECT_FALSE(dev.busy()) << c.name;
        EXPECT_FALSE(dev.traced(push().token())) << c.name;  // the token is never traced
    }
}

// Rows: the status at the start and the device's answer to a request; worked out from the rule of
// one request a run, after which an undecided status ends the busy period.
TEST(NPushNotification, OneAuthorisationRequestARunAndTheBusyFlagEndsEitherWay) {
    struct Case {
        const char* status;
        const char* answer;
        size_t requests;
        bool registered;
    } cases[] = {
        {"authorised", "authorised", 0, true},      {"notDetermined", "authorised", 1, true},
        {"notDetermined", "notDetermined", 1, false}, {"shouldExplain", "shouldExplain", 1, false},
        {"notDetermined", "denied", 1, false},      {"denied", "authorised", 0, false},
    };
    for (const auto& c : cases) {
        Consented dev(Player::Adult, [&](rt::platform::DeviceProfile& d) {
            d.push.status = c.status;
            d.push.answer = c.answer;
        });
        auto p = dev.ask();
        EXPECT_EQ(dev.busy(), c.requests > 0) << c.status << " " << c.answer;  // the system's dialog
        dev.waitMs(1000);
        auto second = dev.ask();  // another object in the same run asks nothing more
        dev.waitMs(1000);
        EXPECT_EQ(dev.count("@push authorisation request"), c.requests) << c.status << " " << c.answer;
        EXPECT_EQ(push().registered(), c.registered) << c.status << " " << c.answer;
        EXPECT_FALSE(dev.busy()) << c.status << " " << c.answer;
        EXPECT_EQ(dev.holders(), 0) << c.status << " " << c.answer;
    }
}

TEST(NPushNotification, OnlyAnHttpsLinkToAStoreOrThePublisherIsOpened) {
    Device dev;  // the publisher's host of the default settings is 127.0.0.1
    struct Case {
        const char* payload;
        bool opens;
    } cases[] = {
        {R"({"market_url": "https://play.google.com/store/apps/details?id=air.com.vorelune.ponyparlour"})", true},
        {R"({"market_url": "HTTPS://Apps.Apple.com/app/id1"})", true},
        {R"({"market_url": "https://127.0.0.1/games"})", true},
        {R"({"market_url": "http://play.google.com/store"})", false},
        {R"({"market_url": "market://details?id=a.b"})", false},
        {R"j({"market_url": "javascript:alert(1)"})j", false},
        {R"({"market_url": "https://play.google.com.evil.example/x"})", false},
        {R"({"market_url": "https://play.google.com@evil.example/x"})", false},
        {R"({"market_url": "https://play.google.com:8443/x"})", false},
        {R"({"market_url": "https://play.google.com/a b"})", false},
        {R"({"market_url": "https://"})", false},
        {R"({"market_url": null})", false},
        {R"({"market_url": 7})", false},
        {R"({"title": "hello"})", false},
        {R"(["https://play.google.com/x"])", false},
    };
    for (const auto& c : cases) {
        rt::Value json = rt::Value::fromJson(c.payload);
        EXPECT_EQ(NPushNotification::storeLink(json).has_value(), c.opens) << c.payload;
    }
}

// A received notification opens nothing; selecting one with a store link brings the parental
// task first, and only a right answer opens the link.
TEST(NPushNotification, ASelectedLinkOpensOnlyAfterTheParentalTask) {
    Consented dev(Player::Adult, [](rt::platform::DeviceProfile& d) { d.push.status = "authorised"; });
    auto p = dev.ask();
    dev.waitMs(500);
    const std::string link = "https://play.google.com/store/apps/details?id=air.com.vorelune.royalbakery";
    const std::string payload = R"({"market_url": ")" + link + R"("})";
    auto gate = [&] { return dev.r.stage().getChildByName(NPushNotification::GATE_NAME); };
    auto task = [&] { return rt::child<game::OrbParentsTask>(gate().get(), "task"); };
    auto pressOn = [&](const rt::Ref<rt::DisplayObject>& o) {
        auto b = o->getBounds(&dev.r.stage());
        dev.r.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        dev.r.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    };
    // The button of the task that shows the number (or none).
    auto button = [&](int number) -> rt::Ref<rt::DisplayObject> {
        for (int i = 0; i < game::OrbParentsTask::ANSWERS; ++i) {
            auto b = rt::child(task()->mc().get(), "b" + std::to_string(i));
            if (rt::child<rt::TextField>(b.get(), "txt")->text() == std::to_string(number)) return b;
        }
        return nullptr;
    };
    push().receive(payload);
    push().receive("not json at all");
    push().select("not json at all");
    push().select(R"({"market_url": null})");
    push().select(R"({"market_url": "https://evil.example/x"})");
    push().select("{\"market_url\": \"" + std::string(5000, 'a') + "\"}");  // larger than a push carries
    dev.ticks(2);
    EXPECT_FALSE(gate());
    EXPECT_FALSE(dev.traced("@open"));

    push().select(payload);
    dev.ticks(2);
    ASSERT_TRUE(gate());
    push().select(payload);  // one task at a time
    dev.ticks(2);
    EXPECT_EQ(dev.count("a parental task is already open"), 1u);
    // Wrong answers until the task fails: nothing opens.
    for (int k = 0; gate() && k < task()->errorMax; ++k) {
        rt::Ref<rt::DisplayObject> wrong;
        for (int i = 0; i < game::OrbParentsTask::ANSWERS && !wrong; ++i) {
            auto b = rt::child(task()->mc().get(), "b" + std::to_string(i));
            if (rt::child<rt::TextField>(b.get(), "txt")->text() != std::to_string(task()->result)) wrong = b;
        }
        ASSERT_TRUE(wrong);
        pressOn(wrong);
    }
    EXPECT_FALSE(gate());
    EXPECT_FALSE(dev.traced("@open"));

    push().select(payload);
    dev.ticks(2);
    ASSERT_TRUE(gate());
    auto right = button(task()->result);
    ASSERT_TRUE(right);
    pressOn(right);
    EXPECT_FALSE(gate());
    EXPECT_EQ(dev.count("@open " + link), 1u);
}
