// Headless delivery: a headless tick waits for the answers in flight, so an answer always comes
// on the tick after its request; answers a script holds wait for their release; a dropped
// request ends without an answer; a server that never answers costs one bounded wait.
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/URLLoader.h"
#include "tests/runtime/net/NetSupport.h"

namespace {

using nettest::Heard;
using Seen = std::vector<std::string>;
using namespace std::chrono_literals;

struct DeliveryTest : nettest::NetTest {
    rt::HttpClient& client() { return rt->state<rt::HttpClient>(); }

    rt::Ref<rt::URLLoader> request(const std::string& path, Heard& heard, const std::string& body = "") {
        auto loader = rt::make<rt::URLLoader>();
        listen(*loader, heard);
        rt::URLRequest r(server.url(path));
        if (!body.empty()) {
            r.method = rt::URLRequestMethod::POST;
            r.data = body;
        }
        loader->load(r);
        return loader;
    }

    // A fresh runtime in place of the fixture's.
    void restart(bool headless, int waitMs) {
        rt.reset();
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.headless = headless;
        o.deliveryWaitMs = waitMs;
        o.traceSink = [](std::string_view) {};
        rt = std::make_unique<rt::Runtime>(o);
    }
};

TEST_F(DeliveryTest, EveryAnswerArrivesOnTheTickAfterItsRequest) {
    nettest::RawServer hangsUp("");  // takes the request and closes without a word
    std::string gone = "http://127.0.0.1:" + std::to_string(hangsUp.port) + "/";
    struct Case {
        std::string url;
        Seen events;
    } cases[] = {
        {server.url("/text"), {"httpStatus 200", "complete"}},
        {server.url("/status/500"), {"httpStatus 500", "ioError"}},
        {server.url("/redirect"), {"httpStatus 200", "complete"}},
        {gone, {"httpStatus 0", "ioError"}},
    };
    for (int run = 0; run < 20; ++run) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.url + ", run " + std::to_string(run));
            Heard heard;
            auto loader = rt::make<rt::URLLoader>();
            listen(*loader, heard);
            loader->load(rt::URLRequest(c.url));
            tick();
            EXPECT_EQ(heard.seen, c.events);
            EXPECT_FALSE(heard.offThread);
        }
    }
    // A request made inside a tick (by the answer of another) is answered on the next one.
    Heard first, second;
    rt::Ref<rt::URLLoader> next;
    auto loader = request("/text", first);
    loader->on(rt::Event::COMPLETE, "chain", [&](rt::Event&) { next = request("/vars", second); });
    tick();
    EXPECT_EQ(first.seen, (Seen{"httpStatus 200", "complete"}));
    EXPECT_TRUE(second.seen.empty());
    tick();
    EXPECT_EQ(second.seen, (Seen{"httpStatus 200", "complete"}));
    // Pictures come the same way.
    Heard picture;
    auto pictureLoader = rt::make<rt::Loader>();
    listen(*pictureLoader->contentLoaderInfo(), picture);
    pictureLoader->load(rt::URLRequest(server.url("/status/404")));
    tick();
    EXPECT_EQ(picture.seen, (Seen{"httpStatus 404", "ioError"}));
}

TEST_F(DeliveryTest, AHeldAnswerComesOnlyAfterItsRelease) {
    for (bool heldBeforeTheRequest : {true, false}) {
        SCOPED_TRACE(heldBeforeTheRequest ? "held before the request" : "held while in flight");
        Heard heard, other;
        int before = server.arrived.load();
        if (heldBeforeTheRequest) client().hold("/text");
        auto loader = request("/text?n=1", heard);
        if (!heldBeforeTheRequest) client().hold("xt?n=");  // any part of the address
        auto unheld = request("/vars", other);
        ticks(300);
        EXPECT_TRUE(heard.seen.empty());
        EXPECT_TRUE(loader->loading());
        EXPECT_EQ(other.seen, (Seen{"httpStatus 200", "complete"}));
        // Nothing waits for a held request, so on a busy machine it may reach the server late.
        EXPECT_TRUE(nettest::waitFor([&] { return server.arrived.load() == before + 2; }))
            << "the held request went out";
        client().release(heldBeforeTheRequest ? "/text" : "xt?n=");
        tick();
        EXPECT_EQ(heard.seen, (Seen{"httpStatus 200", "complete"}));
        EXPECT_EQ(loader->data().str(), "hello, world");
    }
    // Released before the server has answered: the next tick waits for it as for any other.
    Heard late;
    client().hold("/hold");
    auto loader = request("/hold", late);
    ASSERT_TRUE(nettest::waitFor([&] { return server.held() == 1; }));
    tick();
    EXPECT_TRUE(late.seen.empty());
    client().release("/hold");
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        server.openGate();
    });
    tick();
    opener.join();
    EXPECT_EQ(late.seen, (Seen{"httpStatus 200", "complete"}));
}

TEST_F(DeliveryTest, ADroppedRequestReachesTheServerAndEndsWithoutAnAnswer) {
    client().drop("/echo");
    Heard heard;
    auto loader = request("/echo", heard, "id_game=7&creative_id=3");
    tick();
    EXPECT_EQ(heard.seen, (Seen{"httpStatus 0", "ioError"}));
    EXPECT_NE(heard.errorText.find(rt::HttpClient::DROPPED), std::string::npos) << heard.errorText;
    EXPECT_TRUE(loader->data().isUndefined());
    EXPECT_EQ(server.last().body, "id_game=7&creative_id=3");
    // After the release the same address answers again.
    client().release("/echo");
    Heard again;
    auto second = request("/echo", again, "x=1");
    tick();
    EXPECT_EQ(again.seen, (Seen{"httpStatus 200", "complete"}));
    // A drop ends a request already in flight at once, here one the server never answers.
    Heard waiting;
    auto third = request("/hold", waiting);
    ASSERT_TRUE(nettest::waitFor([&] { return server.held() == 1; }));
    client().drop("/hold");
    tick();
    EXPECT_EQ(waiting.seen, (Seen{"httpStatus 0", "ioError"}));
    EXPECT_NE(waiting.errorText.find(rt::HttpClient::DROPPED), std::string::npos) << waiting.errorText;
}

TEST_F(DeliveryTest, AServerThatNeverAnswersCostsOneBoundedWait) {
    struct Case {
        std::string name;
        bool headless;
        bool firstTickWaits;
    } cases[] = {{"headless", true, true}, {"on the wall clock", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.headless, 400);
        server.closeGate();
        int before = server.held();
        Heard heard;
        auto loader = request("/hold", heard);
        ASSERT_TRUE(nettest::waitFor([&] { return server.held() > before; }));
        auto started = std::chrono::steady_clock::now();
        tick();
        auto first = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(first >= 400ms, c.firstTickWaits);
        EXPECT_TRUE(heard.seen.empty());
        // Later ticks do not wait for it again: the request goes on as it would in the window.
        started = std::chrono::steady_clock::now();
        ticks(10);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 400ms);
        server.openGate();
        ASSERT_TRUE(tickUntil([&] { return heard.finished(); }));
        EXPECT_EQ(heard.seen, (Seen{"httpStatus 200", "complete"}));
    }
}

}  // namespace
