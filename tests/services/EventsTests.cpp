/*
 * Checks EventMap, which records the listeners it registers so that they can be removed together,
 * and ParamEvent, which carries a value and a tag. A record is told apart by dispatcher, type,
 * listener and capture flag, and adding an equal one changes nothing. The tests compare the map's
 * size with what the dispatcher really calls, as the two could drift apart.
 */
#include <gtest/gtest.h>

#include "BusSupport.h"
#include "services/events/EventMap.h"
#include "services/events/ParamEvent.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

// Offers one handler that takes the event and one that takes nothing, since the map accepts both
// forms.
class Counter : public rt::Object {
  public:
    int clicks = 0, downs = 0;
    void onClick(rt::Event&) { ++clicks; }
    void onDown() { ++downs; }
};

class EventMapTest : public ServicesTest {
  protected:
    rt::Ref<rt::Sprite> btn = box("btn", 0, 0, 50, 50);
    rt::Ref<Counter> counter = rt::make<Counter>();
    EventMap map;
    // Dispatches straight on the button, so no pointer position or hit test is involved.
    void click() { btn->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK, true)); }
};

TEST_F(EventMapTest, TheSameListenerTwiceIsOneRecordAndOneRegistration) {
    map.addListener(btn, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick);
    map.addListener(btn, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick);
    EXPECT_EQ(map.size(), 1u);
    // One click must count once. A doubled registration would give 2 even if the map showed a
    // single record.
    click();
    EXPECT_EQ(counter->clicks, 1);
    map.removeAllListener();
    EXPECT_EQ(map.size(), 0u);
    click();
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(btn->hasEventListener(rt::MouseEvent::CLICK));
}

TEST_F(EventMapTest, RecordsDifferByDispatcherTypeListenerAndCapture) {
    auto other = box("other", 100, 0, 50, 50);
    map.addListener(btn, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick, true);
    map.addListener(btn, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick, false);
    map.addListener(btn, rt::MouseEvent::MOUSE_DOWN, counter.get(), &Counter::onClick);
    map.addListener(btn, rt::MouseEvent::MOUSE_DOWN, counter.get(), &Counter::onDown);
    map.addListener(other, rt::MouseEvent::MOUSE_DOWN, counter.get(), &Counter::onDown);
    map.addListener(btn, "keyed", rt::ListenerId::keyed("a"), [](rt::Event&) {});
    // The two lambdas are different objects, but the key "a" identifies the listener, so this call
    // adds nothing. Seven calls therefore leave six records.
    map.addListener(btn, "keyed", rt::ListenerId::keyed("a"), [](rt::Event&) {});
    EXPECT_EQ(map.size(), 6u);
    // The capture flag is part of the identity: this takes away the capturing record and leaves
    // the other CLICK record in place.
    map.removeListener(btn, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick, true);
    EXPECT_EQ(map.size(), 5u);
    map.removeAllListener();
    for (auto* d : {btn.get(), other.get()})
        for (auto type : {rt::MouseEvent::CLICK, rt::MouseEvent::MOUSE_DOWN, std::string("keyed")})
            EXPECT_FALSE(d->hasEventListener(type)) << type;
}

TEST_F(EventMapTest, RemovingAnUnrecordedListenerStillUnregistersIt) {
    btn->addEventListener(rt::MouseEvent::CLICK, counter.get(), &Counter::onClick);
    map.addListener(btn, rt::MouseEvent::MOUSE_DOWN, counter.get(), &Counter::onDown);
    // This listener was registered on the button directly, so the map has no record of it. The
    // call must still reach the dispatcher, and the unrelated record stays.
    map.removeListener(btn, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick);
    EXPECT_EQ(map.size(), 1u);
    click();
    EXPECT_EQ(counter->clicks, 0);
}

TEST_F(EventMapTest, ADispatcherThatDiedIsSkipped) {
    {
        // The clip has to die at the end of this block, so the map may not own its dispatchers.
        // The dead record still counts until removeAllListener passes over it and goes on to the
        // live button.
        auto gone = box("gone", 0, 0, 5, 5, false);
        map.addListener(gone, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick);
    }
    map.addListener(btn, rt::MouseEvent::CLICK, counter.get(), &Counter::onClick);
    EXPECT_EQ(map.size(), 2u);
    map.removeAllListener();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_FALSE(btn->hasEventListener(rt::MouseEvent::CLICK));
}

TEST(ParamEventTest, CarriesItsValueAndTag) {
    ParamEvent plain;
    EXPECT_EQ(plain.type(), "PARAM_EVENT");
    EXPECT_TRUE(plain.data.isNull());
    EXPECT_EQ(plain.dataType(), "");
    EXPECT_FALSE(plain.bubbles());
    EXPECT_FALSE(plain.cancelable());
    // An integer is stored as the event's value and read back with toInt, while the tag stays a
    // separate string.
    ParamEvent dress(ParamEvent::PARAM_EVENT, 26, "p1");
    EXPECT_EQ(dress.data.toInt(), 26);
    EXPECT_EQ(dress.dataType(), "p1");
}

}  // namespace
