// The fake services as the game meets them: through the runtime's loaders on a headless
// runtime, so every answer comes on the tick after its request. Then the fixtures' mistakes,
// and the project's own fixtures.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/events/Event.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/URLLoader.h"
#include "tests/fake_services/FakeServices.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every path here is requested by a test below, except /favicon.ico, which has no route and so
// gives the 404 case. The two consent routes share a path and exclude each other by
// application_id: one wants an exact value, the other wants it absent, so another game's id
// matches neither. A parameter the rule doesn't name, such as key or install, doesn't stop a
// match. {{base}} is filled in with the running server's own address.
const char* kFixture = R"({
  "about": "a bit of everything the services can do",
  "settings": {"httpTimeoutMs": 1500},
  "routes": [
    {"path": "/consent.php", "params": {"application_id": "air.com.glimmerfoal.game", "os": true},
     "file": "description.txt"},
    {"path": "/consent.php", "params": {"application_id": false}, "body": "ok"},
    {"path": "/index.php", "params": {"r": "getAuth/index"},
     "answers": [{"status": 500, "body": "busy"}, {"body": {"success": true, "icon": "{{base}}images/uploads/a.png"}}]},
    {"method": "POST", "path": "/index.php", "params": {"r": "sendData/click"}, "body": ""},
    {"path": "/index.php", "params": {"r": "campaign/view"}, "none": true},
    {"path": "/index.php", "params": {"r": "campaign/viewMoreapps"}, "drop": true},
    {"prefix": "/images/uploads/", "picture": {"width": 12, "height": 8}},
    {"path": "/red.png", "picture": {"width": 4, "height": 4, "color": "#ff0000"}}
  ]
})";

// Gives each test its own folder, server and runtime, so the position in an answer sequence and
// the request log start afresh. A test can count on the first getAuth request being the failing
// one.
struct FakeServicesTest : ::testing::Test {
    fs::path dir = testsupport::freshDir("fakes");
    std::unique_ptr<rt::Runtime> rt;
    std::unique_ptr<fakes::Services> services;

    // The order matters. The fixture names description.txt, and loading checks body files, so that
    // file is written first. The port is free-chosen and known only after the start, so the
    // settings that carry it come next, and the runtime given those settings comes last.
    void SetUp() override {
        testsupport::spit(dir / "description.txt", "onStart:' int_agree=null;', popup_group:{ }");
        testsupport::spit(dir / "fixture.json", kFixture);
        services = std::make_unique<fakes::Services>(fakes::Fixture::load((dir / "fixture.json").string()),
                                                     (dir / "served.log").string());
        services->start();
        services->writeSettings(std::string(GLIM_SOURCE_DIR) + "/config/settings.json", (dir / "settings.json").string());
        rt::RuntimeOptions o = testsupport::quiet();
        o.dataDir = (dir / "data").string();
        o.settingsPath = (dir / "settings.json").string();
        rt = std::make_unique<rt::Runtime>(o);
    }
    // The client goes before the server it talks to, so no loader is left facing a server that has
    // been torn down.
    void TearDown() override {
        rt.reset();
        services.reset();
    }

    struct Got {
        // Stays -1 when no status event came at all, which keeps that apart from the 0 the tests
        // expect for a request that ended without an HTTP answer.
        int status = -1;
        std::string body, error;
        bool done = false;
    };
    // One request and the tick after it: the answer must be there.
    Got fetch(const std::string& path, const std::string& postBody = "") {
        // The listeners below write into this local by reference, so their events have to arrive
        // before fetch returns; the single tick is what delivers them.
        Got got;
        auto loader = rt::make<rt::URLLoader>();
        loader->on(rt::HTTPStatusEvent::HTTP_STATUS, "t",
                   [&](rt::Event& e) { got.status = static_cast<rt::HTTPStatusEvent&>(e).status; });
        loader->on(rt::Event::COMPLETE, "t", [&](rt::Event&) {
            got.body = loader->data().str();
            got.done = true;
        });
        // Success and failure both set done, so the check after the tick asks only that the
        // request ended. Which way it ended is for the caller to judge from status, body and
        // error.
        loader->on(rt::IOErrorEvent::IO_ERROR, "t", [&](rt::Event& e) {
            got.error = static_cast<rt::IOErrorEvent&>(e).text;
            got.done = true;
        });
        rt::URLRequest request(services->baseUrl() + path.substr(1));
        // Without a body the request keeps its default method, which the log lines expect to be
        // GET.
        if (!postBody.empty()) {
            request.method = rt::URLRequestMethod::POST;
            request.data = postBody;
        }
        loader->load(request);
        rt->tick();
        EXPECT_TRUE(got.done) << path;
        return got;
    }
};

// The rows run in order against one server, and the three getAuth rows depend on it: the first
// takes the 500, the second the JSON answer, the third the same JSON again. Moving or adding a
// getAuth row shifts what the others receive.
TEST_F(FakeServicesTest, RoutesAnswerAsTheFixtureSaysAndEveryRequestIsLogged) {
    std::string base = services->baseUrl();
    struct Case {
        std::string path;
        int status;
        std::string body, logged;
    } cases[] = {
        {"/consent.php?&application_id=air.com.glimmerfoal.game&os=AND", 200,
         "onStart:' int_agree=null;', popup_group:{ }",
         "200 GET /consent.php?&application_id=air.com.glimmerfoal.game&os=AND"},
        // The consent callback has no application id: the second route.
        {"/consent.php?int_agree=null&int_callback=1", 200, "ok", "200 GET /consent.php?int_agree=null&int_callback=1"},
        {"/consent.php?&application_id=other.game&os=AND", 404, "", "404 GET /consent.php?&application_id=other.game&os=AND"},
        // A sequence: a failure first, then the answer, which names the server's own address.
        {"/index.php?r=getAuth/index&key=k&install=true", 500, "", "500 GET /index.php?r=getAuth/index&key=k&install=true"},
        {"/index.php?r=getAuth/index&key=k&install=false", 200,
         "{\"icon\":\"" + base + "images/uploads/a.png\",\"success\":true}", "200 GET /index.php?r=getAuth/index"},
        {"/index.php?r=getAuth/index&key=k&install=false", 200, "", "200 GET /index.php?r=getAuth/index"},  // the last repeats
        {"/favicon.ico", 404, "", "404 GET /favicon.ico"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Got got = fetch(c.path);
        EXPECT_EQ(got.status, c.status);
        // An empty expected body means unchecked, not empty: the repeated getAuth row gives ""
        // although JSON comes back.
        if (c.status == 200 && !c.body.empty()) {
            EXPECT_EQ(got.body, c.body);
        }
        // A refused request reports its status twice, as the status event and inside the error
        // text, for example "status 404".
        if (c.status != 200) {
            EXPECT_NE(got.error.find("status " + std::to_string(c.status)), std::string::npos);
        }
        // Asserted rather than expected, because back() on an empty list is undefined.
        ASSERT_FALSE(services->served().empty());
        // rfind with position 0 matches only at the start, so logged is a prefix. "200 GET
        // /index.php?r=getAuth/index" accepts the line that goes on with "&key=k&install=false".
        EXPECT_EQ(services->served().back().rfind(c.logged, 0), 0u) << services->served().back();
    }
    // The form body of a POST is in the log, in the file as in memory.
    Got click = fetch("/index.php?r=sendData/click&", "id_game=12&creative_id=7&master_id=3");
    EXPECT_EQ(click.status, 200);
    std::string line = "200 POST /index.php?r=sendData/click& id_game=12&creative_id=7&master_id=3";
    EXPECT_EQ(services->served().back(), line);
    // Read while the server is still running, so the line must have reached the file by now and
    // not only at shutdown. The newline in the search makes sure that nothing follows the body.
    std::string file = testsupport::slurp(dir / "served.log");
    EXPECT_NE(file.find(line + "\n"), std::string::npos) << file;
    // The settings written point both services here and carry the fixture's own.
    json settings = json::parse(testsupport::slurp(dir / "settings.json"));
    EXPECT_EQ(settings["consentUrl"], base);
    EXPECT_EQ(settings["publisherUrl"], base);
    // This value comes from the fixture's settings block, and the timeout test below relies on it
    // reaching the runtime.
    EXPECT_EQ(settings["httpTimeoutMs"], 1500);
    // The fixture doesn't mention gameKey, so finding it shows that the keys of the source
    // settings survive the merge.
    EXPECT_EQ(settings["gameKey"].get<std::string>().size(), 32u);
}

TEST_F(FakeServicesTest, NoAnswerAndADroppedConnectionEndInErrorsWithoutAHang) {
    // No answer: the request's own time limit (the fixture's 1500 ms) ends it, and the headless
    // tick after it waits that long rather than its 5 s bound.
    Got silent = fetch("/index.php?r=campaign/view&key=k");
    // The status is 0 and not -1: a status event does come, even though no HTTP answer did.
    EXPECT_EQ(silent.status, 0);
    EXPECT_NE(silent.error.find("no answer within 1500 ms"), std::string::npos) << silent.error;
    // With no status to log, the line starts with the word none, or drop for the closed connection
    // below.
    EXPECT_EQ(services->served().back(), "none GET /index.php?r=campaign/view&key=k");
    Got dropped = fetch("/index.php?r=campaign/viewMoreapps&key=k");
    EXPECT_EQ(dropped.status, 0);
    EXPECT_NE(dropped.error.find("Error #2032"), std::string::npos) << dropped.error;
    EXPECT_EQ(services->served().back(), "drop GET /index.php?r=campaign/viewMoreapps&key=k");
}

TEST_F(FakeServicesTest, PicturesAreDrawnForEachPathTheSameEveryTime) {
    // Takes paths without a leading slash, unlike fetch, and hands back the loader so that both
    // its content and its raw bytes can be compared.
    auto load = [&](const std::string& path) {
        auto loader = rt::make<rt::Loader>();
        loader->load(rt::URLRequest(services->baseUrl() + path));
        rt->tick();
        return loader;
    };
    auto a = load("images/uploads/a.png"), again = load("images/uploads/a.png"), b = load("images/uploads/b.png");
    // Stops the test here when nothing was decoded, before the checks that follow depend on the
    // picture.
    ASSERT_TRUE(a->content());
    EXPECT_EQ(a->contentLoaderInfo()->width, 12);
    EXPECT_EQ(a->contentLoaderInfo()->height, 8);
    // Two separate requests for one path must give identical files, so the colour can depend on
    // the path but not on the request count or the time.
    EXPECT_EQ(a->contentLoaderInfo()->bytes(), again->contentLoaderInfo()->bytes());
    ASSERT_TRUE(b->content());
    EXPECT_NE(a->contentLoaderInfo()->bytes(), b->contentLoaderInfo()->bytes()) << "each icon has a colour of its own";
    auto red = load("red.png");
    ASSERT_TRUE(red->content());
    // The middle is the light disc, the corner the dark frame: both of the named colour.
    uint32_t corner = red->content()->bitmapData()->getPixel32(0, 0);
    // The pixel is alpha, red, green, blue from the top byte down. The mask leaves red out and
    // demands full alpha with no green or blue: 0xFF800000 passes, 0xFF800001 doesn't. Black would
    // pass too, so the next line asks for some red.
    EXPECT_EQ(corner & 0xFF00FFFFu, 0xFF000000u) << std::hex << corner;
    EXPECT_GT((corner >> 16) & 0xFF, 0u);
}

// Each mistake ends the start with a message that names the file and the field.
TEST(FakeServicesFixture, MistakesAreRefusedWithWhatIsWrong) {
    fs::path dir = testsupport::freshDir("fixtures");
    // Exists so that the answers[1] row fails on its second file alone, which proves the index in
    // the message.
    testsupport::spit(dir / "there.txt", "x");
    struct Case {
        std::string text, message;
    } cases[] = {
        {"{\"routes\": [", "f.json: not valid JSON"},
        {"[]", "f.json: expected an object"},
        {"{}", "f.json: routes: expected a list of routes"},
        {R"({"routes": [{"path": "/a", "file": "missing.txt"}]})", "f.json: routes[0].file: no such file"},
        {R"({"routes": [{"path": "/a", "answers": [{"file": "there.txt"}, {"file": "gone.txt"}]}]})",
         "f.json: routes[0].answers[1].file: no such file"},
        {R"({"routes": [{"path": "/a", "staus": 500}]})", "f.json: routes[0].staus: unknown field"},
        {R"({"routes": [{"path": "/a", "prefix": "/b"}]})", "routes[0]: give one of path and prefix"},
        {R"({"routes": [{"path": "a"}]})", "routes[0].path: expected a path from \"/\""},
        {R"({"routes": [{"path": "/a", "status": 99}]})", "routes[0].status: expected a whole number from 100 to 599"},
        {R"({"routes": [{"path": "/a", "body": "x", "drop": true}]})", "give one of body, file, picture, none and drop"},
        {R"({"routes": [{"path": "/a", "method": "FETCH"}]})", "routes[0].method: unknown method"},
        {R"({"routes": [{"path": "/a", "params": {"r": 1}}]})", "routes[0].params.r: expected a text"},
        {R"({"routes": [{"path": "/a", "picture": {"color": "red"}}]})", "routes[0].picture.color: expected #rrggbb"},
        {R"({"routes": [{"path": "/a", "answers": []}]})", "routes[0].answers: expected a list of answers"},
        {R"({"routes": [{"path": "/a", "status": 500, "answers": [{}]}]})", "routes[0].status: stands in answers[]"},
        {R"({"port": 70000, "routes": []})", "f.json: port: expected a whole number from 0 to 65535"},
    };
    // Each row overwrites the same f.json, and the message needs only to contain the expected
    // text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::spit(dir / "f.json", c.text);
        try {
            fakes::Fixture::load((dir / "f.json").string());
            // Reached only when load didn't throw. It doesn't end the test, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const fakes::FixtureError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Stands apart from the table because the loop writes its fixture file each time, while this
    // one must not exist.
    try {
        fakes::Fixture::load((dir / "none.json").string());
        ADD_FAILURE() << "accepted";
    } catch (const fakes::FixtureError& e) {
        EXPECT_NE(std::string(e.what()).find("none.json: no such file"), std::string::npos) << e.what();
    }
}

TEST(FakeServicesFixture, APortInUseEndsTheStart) {
    // A port taken by a listening socket of the test's own.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one and getsockname reads it
    // back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    // The port is stored in network byte order. Unconverted on a little-endian machine, 8080
    // (0x1F90) would read as 36895 (0x901F).
    int port = ntohs(a.sin_port);
    // Parsed from text, so no busy.json exists on disk; the name serves only to appear in the
    // error message.
    auto fixture = fakes::Fixture::parse(R"({"port": )" + std::to_string(port) + R"(, "routes": []})", "busy.json", ".");
    fakes::Services services(fixture);
    try {
        services.start();
        ADD_FAILURE() << "started on a port in use";
    } catch (const fakes::FixtureError& e) {
        EXPECT_EQ(std::string(e.what()), "busy.json: port " + std::to_string(port) + " on 127.0.0.1 is in use");
    }
    ::close(fd);
}

// The project's fixtures load, and the answers they give as JSON are JSON.
TEST(FakeServicesFixture, TheProjectsFixturesLoad) {
    // Counted so that the test can't pass on a folder where no fixture was found.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(std::string(GLIM_TEST_DIR) + "/services")) {
        // Other files in the folder, such as answer bodies, are not fixtures.
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++count;
        fakes::Fixture f = fakes::Fixture::load(entry.path().string());
        EXPECT_FALSE(f.about.empty()) << "a fixture says what scenario it plays";
        for (const auto& route : f.routes)
            for (const auto& answer : route.answers)
                if (answer.type.find("json") != std::string::npos && answer.status == 200) {
                    // With exceptions off, a parse failure comes back as a discarded value, so it
                    // is reported for its route and the loop goes on.
                    EXPECT_FALSE(json::parse(answer.body, nullptr, false).is_discarded()) << route.path;
                }
    }
    EXPECT_GE(count, 4);
}

}  // namespace
