// URLLoader against a loopback server: data formats, request bodies, status codes,
// errors, cancelling, the two limits and the network switch.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/Error.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/URLLoader.h"
#include "runtime/platform/Network.h"
#include "tests/runtime/net/NetSupport.h"

namespace {

using nettest::Heard;
using Seen = std::vector<std::string>;

// Sends real requests through rt::URLLoader to servers on loopback and compares the events heard,
// the data kept and the trace lines written. Most tests go through run(), which attaches a Heard
// recorder, loads, and ticks the runtime until "complete" or "ioError" arrives. Tests that drop a
// request, or check when things happen, do those steps themselves and call holdTheSlowRoutes()
// first if they use /hold or /stream without wanting the answer. The recorder is captured by
// reference, so it has to outlive the events of the loader it listens to.
struct URLLoaderTest : nettest::NetTest {
    // Loads and ticks until the loader has finished.
    void run(rt::URLLoader& loader, const rt::URLRequest& request, Heard& heard) {
        // Listening starts before the load, so no event can slip by unrecorded.
        listen(loader, heard);
        loader.load(request);
        // A failed ASSERT here returns from run() alone. The calling test goes on to its own
        // checks, which then fail as well.
        ASSERT_TRUE(tickUntil([&] { return heard.finished(); })) << request.url;
        EXPECT_FALSE(heard.offThread) << "an event came outside the game thread's tick";
        // By the time the last event has been heard, the loader must already count as idle.
        EXPECT_FALSE(loader.loading());
    }
};

TEST_F(URLLoaderTest, GetReadsEachDataFormat) {
    std::string allBytes;
    // Every byte value once, including zero and those above 127, so a body cut at a zero or
    // converted as text would not compare equal.
    for (int i = 0; i < 256; ++i) allBytes += char(i);
    struct Case {
        std::string format, path;
        std::function<void(const rt::URLLoader&)> check;
    } cases[] = {
        {rt::URLLoaderDataFormat::TEXT, "/text",
         [](const rt::URLLoader& l) { EXPECT_EQ(l.data().str(), "hello, world"); }},
        {rt::URLLoaderDataFormat::BINARY, "/binary",
         [&](const rt::URLLoader& l) {
             EXPECT_EQ(std::string(l.bytes().begin(), l.bytes().end()), allBytes);
             EXPECT_EQ(l.data().str(), allBytes);
             EXPECT_EQ(l.bytesLoaded, 256u);
         }},
        {rt::URLLoaderDataFormat::VARIABLES, "/vars",
         [](const rt::URLLoader& l) {
             EXPECT_EQ(l.data().get("name").str(), "Glimmer foal");
             EXPECT_EQ(l.data().get("age").str(), "3");
             // The answer holds tag=a&tag=b, and a repeated name becomes an array in order of
             // arrival. The ASSERT keeps at(1) from being asked of something else.
             ASSERT_TRUE(l.data().get("tag").isArray());
             EXPECT_EQ(l.data().get("tag").at(1).str(), "b");
             EXPECT_EQ(l.variables().get("name").str(), "Glimmer foal");
         }},
        // A redirect is followed to its answer.
        {rt::URLLoaderDataFormat::TEXT, "/redirect",
         [](const rt::URLLoader& l) { EXPECT_EQ(l.data().str(), "hello, world"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        loader->dataFormat = c.format;
        run(*loader, rt::URLRequest(server.url(c.path)), heard);
        // The redirect case expects the same two events as the others: the 302 on the way is not
        // reported, just the status of the final answer.
        EXPECT_EQ(heard.seen, (Seen{"httpStatus 200", "complete"}));
        c.check(*loader);
        // The trace names the address that was asked for, so for /redirect it is not the one it
        // led to.
        EXPECT_TRUE(traced("@http GET " + server.url(c.path)));
    }
}

TEST_F(URLLoaderTest, RequestsCarryVariablesBodiesAndHeaders) {
    rt::URLVariables vars;
    // The values hold characters with a meaning in a query. "1 2" must become 1%202 and "x&y=z"
    // must become x%26y%3Dz, or the server would see extra variables.
    vars.set("a", "1 2");
    vars.set("b", "x&y=z");
    // A zero byte would end the body early if it were handled as a C string. In the trace it reads
    // %00, while 0xff passes through unchanged.
    std::vector<uint8_t> bytes = {'b', 0, 'i', 0xff, 'n'};
    struct Case {
        std::string name, method, url;
        std::variant<std::monostate, std::string, rt::URLVariables, std::vector<uint8_t>> data;
        std::string contentType;
        // An empty wantType or wantTrace means that the case does not check it. An empty wantQuery
        // or wantBody is compared and must really be empty.
        std::string wantQuery, wantBody, wantType, wantTrace;
    } cases[] = {
        {"variables join the query", "GET", "/echo", vars, "", "a=1%202&b=x%26y%3Dz", "", "",
         "@http GET " + server.url("/echo?a=1%202&b=x%26y%3Dz")},
        {"after a query of the address", "GET", "/echo?k=v", vars, "", "k=v&a=1%202&b=x%26y%3Dz", "", "",
         "@http GET " + server.url("/echo?k=v&a=1%202&b=x%26y%3Dz")},
        {"form body", "POST", "/echo", vars, "", "", "a=1%202&b=x%26y%3Dz",
         "application/x-www-form-urlencoded", "@http POST " + server.url("/echo") + " a=1%202&b=x%26y%3Dz"},
        {"text body", "POST", "/echo", std::string("{\"score\":3}"), "application/json", "", "{\"score\":3}",
         "application/json", "@http POST " + server.url("/echo") + " {\"score\":3}"},
        {"text of two lines", "POST", "/echo", std::string("one\ntwo"), "text/plain", "", "one\ntwo",
         "text/plain", "@http POST " + server.url("/echo") + " one%0Atwo"},
        {"bytes body", "POST", "/echo", bytes, "application/octet-stream", "", std::string("b\0i\xffn", 5),
         "application/octet-stream", "@http POST " + server.url("/echo") + " b%00i\xffn"},
        {"empty body", "POST", "/echo", std::monostate{}, "", "", "", "application/x-www-form-urlencoded",
         "@http POST " + server.url("/echo") + " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::URLRequest request(server.url(c.url));
        request.method = c.method;
        request.data = c.data;
        // Cases without a type keep the request's default, which is how the empty POST comes to
        // expect application/x-www-form-urlencoded.
        if (!c.contentType.empty()) request.contentType = c.contentType;
        request.requestHeaders.push_back({"X-Game", "foal"});
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        run(*loader, request, heard);
        EXPECT_EQ(heard.seen, (Seen{"httpStatus 200", "complete"}));
        // The handler stores what it saw before it answers, so once run() has heard the answer
        // this copy belongs to the current case.
        nettest::Seen got = server.last();
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.path, "/echo");
        EXPECT_EQ(got.query, c.wantQuery);
        EXPECT_EQ(got.body, c.wantBody);
        if (!c.wantType.empty()) {
            EXPECT_EQ(got.contentType, c.wantType);
        }
        // Indexing adds an empty string for a missing header, so a header that was not sent fails
        // the comparison rather than the lookup.
        EXPECT_EQ(got.headers["X-Game"], "foal");
        if (!c.wantTrace.empty()) {
            EXPECT_TRUE(traced(c.wantTrace)) << c.wantTrace;
        }
    }
}

TEST_F(URLLoaderTest, HeadersThatCouldSplitTheRequestAreRefused) {
    // One case for each way to break a header: a line break in the value, a zero byte in the
    // value, a space in the name, no name, and a colon in the name.
    for (auto [name, value] : {std::pair<std::string, std::string>{"X-A", "1\r\nX-Evil: 1"},
                               {"X-B", std::string("a\0b", 3)},
                               {"Bad Name", "v"},
                               {"", "v"},
                               {"X:C", "v"}}) {
        rt::URLRequest request(server.url("/echo"));
        request.requestHeaders.push_back({name, value});
        auto loader = rt::make<rt::URLLoader>();
        // The refusal is an exception thrown from load() itself, not an ioError in a later tick,
        // so no listener or tick is needed to see it.
        EXPECT_THROW(loader->load(request), rt::ArgumentError) << name;
    }
    rt::URLRequest request(server.url("/echo"));
    request.method = rt::URLRequestMethod::POST;
    // The content type is also sent as a header, so it has to pass the same check although it is
    // set through its own field.
    request.contentType = "text/plain\r\nX-Evil: 1";
    EXPECT_THROW(rt::make<rt::URLLoader>()->load(request), rt::ArgumentError);
    // Nothing reached the server and no @http line was written, so the check comes before both the
    // trace and the connection.
    EXPECT_EQ(server.arrived.load(), 0);
    EXPECT_FALSE(traced("@http"));
}

TEST_F(URLLoaderTest, StatusCodesComeFirstAndOnlySuccessCompletes) {
    struct Case {
        int status;
        // 204 has no body and still completes. What decides is the status, not whether there is
        // data.
        bool completes;
    } cases[] = {{200, true},  {201, true},  {204, true}, {404, false},
                 {410, false}, {500, false}, {503, false}};
    for (const auto& c : cases) {
        std::string path = "/status/" + std::to_string(c.status);
        SCOPED_TRACE(path);
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        run(*loader, rt::URLRequest(server.url(path)), heard);
        std::string status = "httpStatus " + std::to_string(c.status);
        if (c.completes) {
            EXPECT_EQ(heard.seen, (Seen{status, "complete"}));
        } else {
            // The status is heard before the error, so a listener knows the code by the time
            // ioError arrives.
            EXPECT_EQ(heard.seen, (Seen{status, "ioError"})) << heard.errorText;
            EXPECT_EQ(heard.errorId, 2032);
            EXPECT_NE(heard.errorText.find("Error #2032"), std::string::npos) << heard.errorText;
            EXPECT_NE(heard.errorText.find("status " + std::to_string(c.status)), std::string::npos);
            // The server sends a body with these statuses too, such as "status 404", but the
            // loader does not offer it as data.
            EXPECT_TRUE(loader->data().isUndefined());
        }
    }
}

TEST_F(URLLoaderTest, FailuresEndInIOError) {
    // Keeps its port bound for the whole test, so no other process can start answering there.
    nettest::ClosedPort closed;
    std::string gone = "http://127.0.0.1:" + std::to_string(closed.port) + "/text";
    std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.port) + "/";
    const std::string text = rt::URLLoaderDataFormat::TEXT, vars = rt::URLLoaderDataFormat::VARIABLES;
    const std::string stream = "Error #2032", refused = "only http and https";
    // A status of 0 reports that no answer came. Both redirect failures stop on the redirect
    // itself, so the status heard is its 302.
    const Seen noAnswer = {"httpStatus 0", "ioError"}, redirected = {"httpStatus 302", "ioError"};
    struct Case {
        std::string name, url, format;
        Seen events;
        // A piece of the error text that must be present. The /text answer "hello, world" is not a
        // list of name=value pairs, hence #2101 when it is read as variables.
        std::string why;
        bool traced;
    } cases[] = {
        {"server gone", gone, text, noAnswer, stream, true},
        {"variables that do not parse",
         server.url("/text"),
         vars,
         {"httpStatus 200", "ioError"},
         "#2101",
         true},
        {"a redirect to a file", server.url("/redirect-to-file"), text, redirected, stream, true},
        {"endless redirects", server.url("/loop"), text, redirected, stream, true},
        // Only web addresses are fetched: nothing goes out, no status.
        {"file", "file:///etc/passwd", text, {"ioError"}, refused, false},
        {"ftp", ftp, text, {"ioError"}, refused, false},
        {"javascript", "javascript:alert(1)", text, {"ioError"}, refused, false},
        {"no scheme", "text", text, {"ioError"}, refused, false},
        {"empty", "", text, {"ioError"}, refused, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        loader->dataFormat = c.format;
        size_t lines = rt->traceLines().size();
        run(*loader, rt::URLRequest(c.url), heard);
        EXPECT_EQ(heard.seen, c.events);
        EXPECT_NE(heard.errorText.find(c.why), std::string::npos) << heard.errorText;
        EXPECT_EQ(heard.errorText.find(" ms:"), std::string::npos) << heard.errorText;  // no timings
        // The index is the number of lines before the load, so it points at the first line this
        // case added. The size is compared first because a refused address may add none.
        bool tracedNow = lines < rt->traceLines().size() && rt->traceLines()[lines] == "@http GET " + c.url;
        EXPECT_EQ(tracedNow, c.traced);
        // The same failure reads the same however long it took, so traces of one run compare.
        EXPECT_EQ(heard.errorText.find(" ms"), std::string::npos) << heard.errorText;
    }
    EXPECT_FALSE(traced("root:"));  // nothing of the file came back anywhere
}

// Answers that break the protocol end in IO_ERROR; a part of a body is never taken for all of it.
TEST_F(URLLoaderTest, BrokenAnswersEndInIOError) {
    // In the cut cases the head arrived whole, so its 200 is reported before the body fails. In
    // the others no valid status line was read, and the status is 0.
    const Seen noAnswer = {"httpStatus 0", "ioError"}, cut = {"httpStatus 200", "ioError"};
    // "only ten b" is 10 bytes where the head promises 100, and "zz" is not a hexadecimal chunk
    // size. Neither may pass for a finished body.
    struct Case {
        std::string name, reply;
        Seen events;
    } cases[] = {
        {"not HTTP", "garbage\r\n\r\n", noAnswer},
        {"nothing at all", "", noAnswer},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b", cut},
        {"broken chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n", cut},
        {"a status of no number", "HTTP/1.1 abc OK\r\nContent-Length: 2\r\n\r\nhi", noAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the loader, so it is destroyed after it and its port stays open for as
        // long as the loader may use it.
        nettest::RawServer raw(c.reply);
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        run(*loader, rt::URLRequest("http://127.0.0.1:" + std::to_string(raw.port) + "/"), heard);
        EXPECT_EQ(heard.seen, c.events) << heard.errorText;
        EXPECT_TRUE(loader->data().isUndefined());
        // The bytes that did arrive before the break must not be left behind in the loader.
        EXPECT_TRUE(loader->bytes().empty());
    }
}

TEST_F(URLLoaderTest, ARuntimeEndsWithItsRequestsInFlight) {
    // Without this a tick would wait for answers that these routes hold back until the gate opens.
    holdTheSlowRoutes();
    Heard heard;
    auto loader = rt::make<rt::URLLoader>();
    listen(*loader, heard);
    loader->load(rt::URLRequest(server.url("/stream")));
    auto other = rt::make<rt::URLLoader>(rt::URLRequest(server.url("/hold")));
    // Waits until the two requests are at different stages, one in the middle of its body and one
    // with no answer yet, so that the shutdown meets both.
    ASSERT_TRUE(tickUntil([&] { return server.streaming.load() && server.held() == 1; }));
    rt.reset();  // joins the worker, which drops both transfers
    // The server sets clientGone when a write to /stream fails, which shows that the connection
    // was really closed and not just forgotten.
    EXPECT_TRUE(nettest::waitFor([&] { return server.clientGone.load(); }));
    loader->close();  // after its runtime: nothing to do, nothing breaks
    loader.reset();
    other.reset();
    // Ending the runtime drops the transfers silently: not even an ioError is sent.
    EXPECT_TRUE(heard.seen.empty());
}

// The server gets the device id; the trace, including an unheard error's line, never shows it.
TEST_F(URLLoaderTest, TheTraceHidesTheDeviceIdThatTheServerGets) {
    // Giving the request to the constructor starts the load at once. The loader is kept in a
    // variable because dropping it would cancel the request.
    auto get = rt::make<rt::URLLoader>(rt::URLRequest(server.url("/echo?key=k&udid=AB12&age=")));
    // One tick is enough here, since a tick waits for the answers of requests that are not held.
    ticks(1);
    // The server gets the real id, and the empty age= at the end is kept.
    EXPECT_EQ(server.last().query, "key=k&udid=AB12&age=");
    rt::URLRequest post(server.url("/echo?r=sendData/click&"));
    post.method = rt::URLRequestMethod::POST;
    rt::URLVariables form;
    form.set("id_game", 12);
    form.set("device_id", "CD34");
    post.data = form;
    auto sent = rt::make<rt::URLLoader>(post);
    ticks(1);
    EXPECT_EQ(server.last().body, "id_game=12&device_id=CD34");
    // Nobody listens to this loader, so its error goes to the trace as an unhandled event. That
    // line repeats the address and has to mask the id too.
    auto failing = rt::make<rt::URLLoader>(rt::URLRequest(server.url("/status/404?udid=AB12")));
    ticks(1);
    EXPECT_TRUE(traced("@http GET " + server.url("/echo?key=k&udid=***&age=")));
    EXPECT_TRUE(traced("@http POST " + server.url("/echo?r=sendData/click&") + " id_game=12&device_id=***"));
    EXPECT_TRUE(traced("Unhandled ioError: text=Error #2032: Stream Error. URL: " + server.url("/status/404?udid=***")));
    // Searches the whole trace, so an id that slipped into any other line would be found as well.
    EXPECT_FALSE(traced("AB12"));
    EXPECT_FALSE(traced("CD34"));
}

TEST_F(URLLoaderTest, AnUnheardErrorIsTraced) {
    auto loader = rt::make<rt::URLLoader>(rt::URLRequest(server.url("/status/404")));
    // With no listener there is no event to wait for, so the end is read from loading().
    ASSERT_TRUE(tickUntil([&] { return !loader->loading(); }));
    EXPECT_TRUE(traced("@error Error #2044: Unhandled ioError"));
}

TEST_F(URLLoaderTest, AnswersArriveOnlyDuringTicks) {
    Heard heard;
    auto loader = rt::make<rt::URLLoader>();
    listen(*loader, heard);
    loader->load(rt::URLRequest(server.url("/text")));
    // The server answers while the game thread does not tick: nothing is heard yet.
    ASSERT_TRUE(nettest::waitFor([&] { return server.arrived.load() == 1; }));
    // The request has reached the server without the runtime ticking. However far the answer has
    // come, it must wait for a tick, and the loader still counts as loading.
    EXPECT_TRUE(heard.seen.empty());
    EXPECT_TRUE(loader->loading());
    ASSERT_TRUE(tickUntil([&] { return heard.finished(); }));
    EXPECT_FALSE(heard.offThread);
    EXPECT_EQ(heard.seen, (Seen{"httpStatus 200", "complete"}));
}

TEST_F(URLLoaderTest, TheTraceLineComesWhenTheRequestStarts) {
    auto loader = rt::make<rt::URLLoader>();
    loader->load(rt::URLRequest(server.url("/text")));
    // No tick has run yet, so the line must have been written by load() itself.
    EXPECT_EQ(rt->traceLines().back(), "@http GET " + server.url("/text"));
}

TEST_F(URLLoaderTest, NothingIsHeardOfARequestThatWasDropped) {
    holdTheSlowRoutes();
    struct Case {
        std::string name;
        bool waitForServer;  // drop it only once the server holds it
        bool reload;         // drop it by loading again rather than by close()
    } cases[] = {
        {"closed at once", false, false},
        {"closed while the server holds it", true, false},
        {"replaced at once", false, true},
        {"replaced while the server holds it", true, true},
    };
    // Loaders and recorders are kept until the end of the test, so that a late answer would still
    // find someone to tell. Each Heard has its own allocation because the listeners hold a
    // reference to it, which a growing vector would otherwise break.
    std::vector<rt::Ref<rt::URLLoader>> loaders;
    std::vector<std::unique_ptr<Heard>> heard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& loader = loaders.emplace_back(rt::make<rt::URLLoader>());
        auto& h = *heard.emplace_back(std::make_unique<Heard>());
        listen(*loader, h);
        // held() counts every request that ever reached /hold and does not go down, so a new
        // arrival shows as a rise above this number.
        int before = server.held();
        loader->load(rt::URLRequest(server.url("/hold")));
        if (c.waitForServer) {
            ASSERT_TRUE(tickUntil([&] { return server.held() > before; }));
        }
        // The reload cases skip close() and leave it to the next load() to drop the request in
        // flight.
        if (!c.reload) {
            loader->close();
            EXPECT_FALSE(loader->loading());
        }
        // The loader's next request is heard alone.
        loader->load(rt::URLRequest(server.url("/text")));
        ASSERT_TRUE(tickUntil([&] { return h.finished(); }));
        // One status and one "complete" belong to /text. A second pair, or an ioError, would come
        // from the dropped request.
        EXPECT_EQ(h.seen, (Seen{"httpStatus 200", "complete"}));
        EXPECT_EQ(loader->data().str(), "hello, world");
    }
    // The held answers go out now, to nobody.
    server.openGate();
    // A whole request made after the gate opened, and three more ticks, give the held answers time
    // to show up if anything still listened for them.
    Heard probe;
    auto last = rt::make<rt::URLLoader>();
    run(*last, rt::URLRequest(server.url("/text")), probe);
    ticks(3);
    for (size_t i = 0; i < heard.size(); ++i)
        EXPECT_EQ(heard[i]->seen, (Seen{"httpStatus 200", "complete"})) << cases[i].name;
}

TEST_F(URLLoaderTest, CloseInsideTheStatusHandlerStopsTheRest) {
    Heard heard;
    auto loader = rt::make<rt::URLLoader>();
    listen(*loader, heard);
    // Closes the loader while it is still sending out the events of this answer, between the
    // status and "complete".
    loader->on(rt::HTTPStatusEvent::HTTP_STATUS, "closer", [&](rt::Event&) { loader->close(); });
    loader->load(rt::URLRequest(server.url("/text")));
    // Waits for the first event rather than for finished(), which would not become true after the
    // close.
    ASSERT_TRUE(tickUntil([&] { return !heard.seen.empty(); }));
    // Gives a "complete" that was merely delayed the chance to appear.
    ticks(3);
    EXPECT_EQ(heard.seen, (Seen{"httpStatus 200"}));
    EXPECT_TRUE(loader->data().isUndefined());
}

TEST_F(URLLoaderTest, CloseHangsUpOnTheServer) {
    holdTheSlowRoutes();
    Heard heard;
    auto loader = rt::make<rt::URLLoader>();
    listen(*loader, heard);
    loader->load(rt::URLRequest(server.url("/stream")));
    // The body is already flowing when the loader closes, so there is an open transfer to break
    // off.
    ASSERT_TRUE(tickUntil([&] { return server.streaming.load(); }));
    loader->close();
    // The worker drops the connection on its own, without waiting for the game to tick.
    EXPECT_TRUE(nettest::waitFor([&] { return server.clientGone.load(); }));
    ticks(3);
    EXPECT_TRUE(heard.seen.empty());
}

TEST_F(URLLoaderTest, ALoaderDroppedMidRequestIsNeverAnswered) {
    holdTheSlowRoutes();
    Heard heard;
    {
        // This is the one reference the test holds, and it goes at the end of the block with the
        // transfer still running. The recorder outside the block stays to catch a stray event.
        auto loader = rt::make<rt::URLLoader>();
        listen(*loader, heard);
        loader->load(rt::URLRequest(server.url("/stream")));
        ASSERT_TRUE(tickUntil([&] { return server.streaming.load(); }));
    }
    // Unlike the test of close(), this one keeps ticking while it waits, so an answer to the
    // dropped loader would have had its chance to be delivered.
    EXPECT_TRUE(tickUntil([&] { return server.clientGone.load(); }));
    EXPECT_TRUE(heard.seen.empty());
}

TEST_F(URLLoaderTest, ARequestPastTheTimeLimitEndsInIOError) {
    // Set before the load, so the requests below run under it.
    rt->state<rt::NetSettings>().timeoutMs = 300;
    // /hold sends nothing and /stream sends a byte every few milliseconds. Both must fail, so the
    // limit covers the whole request and not the silence between two bytes.
    for (std::string path : {"/hold", "/stream"}) {
        SCOPED_TRACE(path);
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        auto started = std::chrono::steady_clock::now();
        run(*loader, rt::URLRequest(server.url(path)), heard);
        // Catches a request that gives up too early. The upper bound is just the patience of
        // tickUntil.
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
        // Only the last event is compared, because /stream has sent its head and may have had its
        // status reported first.
        ASSERT_EQ(heard.seen.back(), "ioError");
        EXPECT_NE(heard.errorText.find("no answer within 300 ms"), std::string::npos) << heard.errorText;
        EXPECT_TRUE(loader->data().isUndefined());
    }
}

TEST_F(URLLoaderTest, AnAnswerPastTheSizeLimitEndsInIOError) {
    // The limit is inclusive: 1000 bytes pass and 1001 do not.
    rt->state<rt::NetSettings>().maxBytes = 1000;
    struct Case {
        std::string query;
        bool completes;
    } cases[] = {
        {"n=1000", true},
        {"n=1000&chunked=1", true},
        {"n=1001", false},            // told by its length
        {"n=5000&chunked=1", false},  // found while reading
        {"n=200000&text=1", false},   // small on the wire, large once unpacked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        loader->dataFormat = rt::URLLoaderDataFormat::BINARY;
        run(*loader, rt::URLRequest(server.url("/bytes?" + c.query)), heard);
        if (c.completes) {
            EXPECT_EQ(heard.seen.back(), "complete");
            // The answer of exactly the limit arrives whole, with or without a length announced.
            EXPECT_EQ(loader->bytes().size(), 1000u);
        } else {
            // An httpStatus may come before the error, so the check is on the last event.
            EXPECT_EQ(heard.seen.back(), "ioError");
            EXPECT_NE(heard.errorText.find("answer larger than 1000 bytes"), std::string::npos)
                << heard.errorText;
            // What was read up to the limit is thrown away, not handed over as a shorter answer.
            EXPECT_TRUE(loader->bytes().empty());
        }
    }
    // Waits for five logged answers, one per case, so the encoding is that of the 200000-byte
    // text. Had it gone out unpacked, its length alone would have given it away and unpacking
    // would not have been tested.
    EXPECT_FALSE(server.lastEncoding(std::size(cases)).empty())
        << "the last answer should have been sent compressed";
}

TEST_F(URLLoaderTest, NothingGoesOutWhileTheNetworkIsOff) {
    // Turned on again further down, where the last part of the test needs it.
    rt::platform::network().setReachable(false);
    for (std::string method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        Heard heard;
        auto loader = rt::make<rt::URLLoader>();
        rt::URLRequest request(server.url("/echo"));
        request.method = method;
        request.data = std::string("x=1");
        run(*loader, request, heard);
        // No httpStatus is heard at all, unlike with a server that is gone, which gives a status
        // of 0.
        EXPECT_EQ(heard.seen, (Seen{"ioError"}));
        EXPECT_NE(heard.errorText.find("the network is off"), std::string::npos) << heard.errorText;
        // The trace line is written although nothing is sent. Text data joins the address of a GET
        // as ?x=1 and is the body of a POST.
        EXPECT_TRUE(traced(method == "GET" ? "@http GET " + server.url("/echo?x=1")
                                           : "@http POST " + server.url("/echo") + " x=1"));
    }
    // Read before the network is turned on again, since the request that follows does reach the
    // server.
    EXPECT_EQ(server.arrived.load(), 0);
    rt::platform::network().setReachable(true);
    // The same runtime works again once the switch is back, with no restart.
    Heard heard;
    auto loader = rt::make<rt::URLLoader>();
    run(*loader, rt::URLRequest(server.url("/text")), heard);
    EXPECT_EQ(heard.seen, (Seen{"httpStatus 200", "complete"}));
}

// Limits come from the settings file, and values that make no sense keep the defaults.
TEST_F(URLLoaderTest, LimitsComeFromTheSettingsFile) {
    // Built without a settings file, so it holds the default limits and the cases need not repeat
    // their numbers.
    rt::NetSettings defaults;
    struct Case {
        std::string json;
        long timeoutMs;
        uint64_t maxBytes;
        // A value that is present but unusable is reported. A missing name, or a file that cannot
        // be read as JSON, falls back without an @error line.
        bool complains;
    } cases[] = {
        {R"({"httpTimeoutMs": 250, "httpMaxBytes": 64})", 250, 64, false},
        {R"({"httpTimeoutMs": 0.4, "httpMaxBytes": 0.5})", 1, 1, false},
        {R"({"httpTimeoutMs": 1e300, "httpMaxBytes": 1e300})", 3600000, uint64_t(1) << 30, false},
        {R"({"httpTimeoutMs": 0, "httpMaxBytes": -5})", defaults.timeoutMs, defaults.maxBytes, true},
        {R"({"httpTimeoutMs": "fast", "httpMaxBytes": null})", defaults.timeoutMs, defaults.maxBytes, true},
        {R"({})", defaults.timeoutMs, defaults.maxBytes, false},
        {R"(not json)", defaults.timeoutMs, defaults.maxBytes, false},
        {R"({"httpTimeoutMs": 250, "deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         defaults.timeoutMs, defaults.maxBytes, false},
        {"(a FIFO)", defaults.timeoutMs, defaults.maxBytes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto file = data / "settings.json";
        // Every case uses the same path, and mkfifo fails if something is already there.
        std::filesystem::remove(file);
        if (c.json == "(a FIFO)")
            ::mkfifo(file.c_str(), 0600);  // read blocking, it would wait for a writer
        else
            std::ofstream(file) << c.json;
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.settingsPath = file.string();
        o.traceSink = [](std::string_view) {};
        // A new runtime for each case, because the limits are read while it is being built: they
        // are checked below without a tick.
        rt::Runtime local(o);
        const auto& s = local.state<rt::NetSettings>();
        EXPECT_EQ(s.timeoutMs, c.timeoutMs);
        EXPECT_EQ(s.maxBytes, c.maxBytes);
        const auto& lines = local.traceLines();
        bool complained = std::any_of(lines.begin(), lines.end(),
                                      [](auto& l) { return l.find("@error settings") != std::string::npos; });
        EXPECT_EQ(complained, c.complains);
    }
    // A runtime started on a file with a small limit applies it.
    rt.reset();
    // The last case left a FIFO here, and opening that for writing would block until someone read
    // from it.
    std::filesystem::remove(data / "settings.json");
    std::ofstream(data / "settings.json") << R"({"httpMaxBytes": 5})";
    rt::RuntimeOptions o;
    o.dataDir = data.string();
    o.settingsPath = (data / "settings.json").string();
    o.traceSink = [](std::string_view) {};
    // Stored in the fixture's own rt, since that is the runtime the ticks in run() drive.
    rt = std::make_unique<rt::Runtime>(o);
    Heard heard;
    auto loader = rt::make<rt::URLLoader>();
    run(*loader, rt::URLRequest(server.url("/text")), heard);
    // "hello, world" is 12 bytes, so a limit of 5 refuses it where the default would let it
    // through.
    EXPECT_NE(heard.errorText.find("answer larger than 5 bytes"), std::string::npos) << heard.errorText;
}

}  // namespace
