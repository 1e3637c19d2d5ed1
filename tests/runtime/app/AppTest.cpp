// The whole run of the executable, in-process: options, library, root, script, host, status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/app/App.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/ScriptCommands.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/MovieClip.h"

namespace fs = std::filesystem;
using namespace rt;

namespace {

const std::string kE2eLibrary = std::string(GLIM_TEST_DIR) + "/e2e/library.json";

// The test's name and the process id keep parallel test processes apart. Within one test each call
// gives the same path and wipes it, so two App objects must not be in use at once: the second
// would delete the first one's script and trace.
fs::path freshDir() {
    const char* base = std::getenv("GLIM_TEST_TMP");
    fs::path root = base ? fs::path(base) : fs::temp_directory_path();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = root / ("app-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The temporary stream is closed at the end of the statement, so the text is on disk before runApp
// opens the file.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A file that cannot be opened gives an empty string, not an error, so a run that wrote no trace
// shows up as failed text checks.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test library's stage with behaviour: its play button sends the lamp to "on", each
// frame traces a random number, and it asks to exit at a given frame.
class TestStage : public MovieClip {
public:
    TestStage() {
        // The button is looked up when the frame script runs, not while the constructor does.
        addFrameScript(1, [this] {
            need(this, "play_btn")->addEventListener(MouseEvent::CLICK, this, &TestStage::onPlay);
            rt::trace("[TestStage] ready");
        });
        addEventListener(Event::ENTER_FRAME, this, &TestStage::onFrame);
    }
    // The runtime makes the clip from its registered class, so a test cannot hand the frame to a
    // constructor. App::run sets it before each run. At 0 no exit is asked for, as the counter is
    // already 1 at the first comparison.
    static inline int exitAt = 0;

private:
    void onPlay() {
        rt::trace("[TestStage] play");
        need<MovieClip>(this, "lamp")->gotoAndStop("on");
    }
    void onFrame() {
        ++frames_;
        // One random number is drawn per frame, which ties the trace to the seed and to the number
        // of frames run.
        rt::trace("[TestStage] frame " + std::to_string(frames_) + " " +
                  numberToString(Runtime::current().randomNumber()));
        if (frames_ == exitAt) Runtime::current().requestExit(4);
    }
    int frames_ = 0;
};

struct Result {
    int status;
    std::string err;
    std::string trace;
};

// A ready-made set of options for one run. Tests change `o`, `rootSymbol` or `withGame` first and
// then call run().
struct App {
    fs::path dir = freshDir();
    AppOptions o;
    bool withGame = true;

    App() {
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.tracePath = (dir / "trace.txt").string();
        o.libraries = {kE2eLibrary};
        // This is the same name run() registers TestStage under, which is how the library's symbol
        // gets its behaviour.
        o.root = "E2E_Stage";
    }
    std::string rootSymbol = "Main";  // what the game names as its root (hooks.rootSymbol)
    // Returns the object so that run() can be chained; a second call replaces the script.
    App& script(const std::string& text) {
        write(dir / "t.play", text);
        o.scriptPath = (dir / "t.play").string();
        return *this;
    }
    // The default of 0 also clears an exit frame left by an earlier run, since the static outlives
    // the App.
    Result run(int exitAt = 0) {
        std::ostringstream err;
        AppHooks hooks;
        hooks.err = &err;
        hooks.rootSymbol = rootSymbol;
        if (withGame) hooks.registerGame = [](Runtime& rt) { rt.classes().registerClass<TestStage>("E2E_Stage"); };
        TestStage::exitAt = exitAt;
        int status = runApp(o, hooks);
        // The trace is read only after runApp has returned.
        return {status, err.str(), read(o.tracePath)};
    }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(App, TapOnAButtonSendsAClipToALabel) {
    App app;
    auto r = app.script(
                    "frames 1\n"
                    "expect root.lamp frame off\n"
                    "tap root.play_btn\n"
                    "expect root.lamp frame on\n"
                    "expect trace \"[TestStage] play\"\n"
                    "wait 500\n"
                    "expect root.lamp frame on\n")
                 .run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Game lines as they are, in order.
    EXPECT_TRUE(has(r.trace, "[TestStage] ready\n")) << r.trace;
    // A missing "play" line would give npos and pass this comparison; the script's own `expect
    // trace` rules that out.
    EXPECT_LT(r.trace.find("[TestStage] ready"), r.trace.find("[TestStage] play"));
    // `frames 1` gives one tick and `wait 500` fifteen more, about 33 ms each; the tap and the
    // expects add none. Together with the next check this pins the count at exactly 16.
    EXPECT_TRUE(has(r.trace, "[TestStage] frame 16 "));  // 1 + 15 ticks
    EXPECT_FALSE(has(r.trace, "[TestStage] frame 17 "));
}

TEST(App, ExitStatusesAndMessages) {
    struct Case {
        const char* script;
        int status;
        const char* err;
    };
    // Status 0 is a script that passed, 1 an expectation that failed, and 2 a script with a
    // command or argument that cannot be read.
    const Case cases[] = {
        {"expect root exists\n", 0, ""},
        {"frames 2\nexpect root.lamp frame on\nexpect root exists\n", 1,
         ":2: expect failed: root.lamp is at frame 2 (label \"off\"), expected on"},
        {"expect root exists\nwiggle\n", 2, ":2: unknown command \"wiggle\""},
        {"expect root exists\nwait forever\n", 2, ":2: wait: expected a number, got \"forever\""},
    };
    for (const auto& c : cases) {
        App app;
        auto r = app.script(c.script).run();
        EXPECT_EQ(r.status, c.status) << c.script << r.err;
        // An empty message means that nothing at all may be printed.
        if (*c.err) {
            EXPECT_TRUE(has(r.err, "script " + app.o.scriptPath + c.err)) << r.err;
            // The failure is in the trace as a runtime line too.
            EXPECT_TRUE(has(r.trace, "@script " + app.o.scriptPath + c.err)) << r.trace;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(App, BadInputStopsBeforeTheGameWithStatusTwo) {
    struct Case {
        std::function<void(App&)> setup;
        const char* err;
    };
    // Each setup spoils the working App in its own way. The expected text is only a fragment,
    // because the full messages may hold the temporary directory's path.
    const Case cases[] = {
        {[](App& a) {
             write(a.dir / "bad.json", R"({"symbols": {"Broken": {"kind": "clip", "totalFrames": "many"}}})");
             a.o.libraries.push_back((a.dir / "bad.json").string());
         },
         "bad.json: symbol \"Broken\": totalFrames"},
        {[](App& a) {
             // Well-formed JSON whose only fault is a child that names a symbol found nowhere.
             write(a.dir / "bad.json", R"({"symbols": {"Dangling": {"children": [{"symbol": "Nowhere"}]}}})");
             a.o.libraries.push_back((a.dir / "bad.json").string());
         },
         "symbol \"Dangling\": children[0].symbol: unknown symbol \"Nowhere\""},
        {[](App& a) {
             write(a.dir / "bad.json", "{\"symbols\": ");
             a.o.libraries.push_back((a.dir / "bad.json").string());
         },
         "bad.json"},
        {[](App& a) { a.o.libraries.push_back((a.dir / "none.json").string()); }, "--library "},
        // A symbol that contains itself would overflow the stack when made.
        {[](App& a) {
             write(a.dir / "cycle.json", R"({"symbols": {"A": {"children": [{"symbol": "A"}]}}})");
             a.o.libraries.push_back((a.dir / "cycle.json").string());
             a.o.root = "A";
         },
         "cycle.json: symbol \"A\": children[0].symbol: symbol cycle A -> A"},
        {[](App& a) {
             // The brackets balance, so the nesting of over 100000 levels is the fault here, not
             // the syntax.
             write(a.dir / "deep.json",
                   R"({"symbols": {"A": {"extra": )" + std::string(100000, '[') + std::string(100000, ']') + "}}}");
             a.o.libraries.push_back((a.dir / "deep.json").string());
         },
         "deep.json: JSON nested deeper than 512 levels"},
        // A FIFO never opens as a file (opening it would wait for a writer).
        {[](App& a) {
             ::mkfifo((a.dir / "fifo.json").c_str(), 0600);
             // The name exists, so this is a different case from none.json above.
             a.o.libraries.push_back((a.dir / "fifo.json").string());
         },
         "fifo.json: not a regular file"},
        {[](App& a) { a.o.devicePath = (a.dir / "none.json").string(); }, "--device "},
        {[](App& a) { a.o.scriptPath = (a.dir / "none.play").string(); }, "--script "},
        {[](App& a) { a.o.root = "NoSuchSymbol"; }, "--root NoSuchSymbol: "},
        {[](App& a) { a.o.tracePath = (a.dir / "no" / "such" / "trace.txt").string(); }, "--trace "},
        {[](App& a) {
             a.o.root.clear();
             a.withGame = false;
         },
         "glimmerfoal: no root clip: the game's root symbol \"Main\" is not registered; use --root SYMBOL"},
        {[](App& a) {
             // The game is still registered here; only the name of its root is empty, which has a
             // message of its own.
             a.o.root.clear();
             a.rootSymbol.clear();
         },
         "glimmerfoal: no root clip: the game names no root symbol; use --root SYMBOL"},
    };
    for (const auto& c : cases) {
        App app;
        c.setup(app);
        // runApp is called directly, without App::run, since only the status and the error text
        // matter here.
        std::ostringstream err;
        AppHooks hooks;
        hooks.err = &err;
        hooks.rootSymbol = app.rootSymbol;
        if (app.withGame) hooks.registerGame = [](Runtime& rt) { rt.classes().registerClass<TestStage>("E2E_Stage"); };
        EXPECT_EQ(runApp(app.o, hooks), 2) << c.err;
        EXPECT_TRUE(has(err.str(), c.err)) << err.str();
    }
}

TEST(App, FrameLimitGameExitAndScreenshotWithoutRenderer) {
    {
        App app;  // no script: the frame limit ends the run
        app.o.frames = 5;
        auto r = app.run();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(has(r.trace, "[TestStage] frame 5 "));
        // Frame 5 present and frame 6 absent show that the limit is exact. The space after the
        // number keeps "frame 5 " from matching "frame 50".
        EXPECT_FALSE(has(r.trace, "[TestStage] frame 6 "));
    }
    {
        App app;  // no --root: the game's own root symbol goes on the stage
        app.o.root.clear();
        app.rootSymbol = "E2E_Stage";
        app.o.frames = 2;
        auto r = app.run();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(has(r.trace, "[TestStage] frame 2 "));
    }
    {
        App app;  // the game asks to exit: its code is the status
        // The exit asked for at frame 3 ends the run long before the wait does: at the rate seen
        // above, 10000 ms would be 300 ticks. The status 4 is the code TestStage passes to
        // requestExit.
        auto r = app.script("wait 10000\n").run(3);
        EXPECT_EQ(r.status, 4);
        EXPECT_FALSE(has(r.trace, "[TestStage] frame 4 "));
    }
    // Checked only where no `screenshot` command is registered; otherwise the option may work and
    // this message would not be due.
    if (!findScriptCommand("screenshot")) {
        App app;
        app.o.frames = 1;
        app.o.screenshotPath = (app.dir / "shot.png").string();
        auto r = app.run();
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(has(r.err, "--screenshot " + app.o.screenshotPath + ": not available yet")) << r.err;
    }
}

TEST(App, SameScriptSeedAndDataGiveTheSameTrace) {
    const std::string script = "frames 3\ntap root.play_btn\nwait 300\ndump root\n";
    // Returns the trace as a string, because the next call wipes the directory it was read from.
    // All runs share the same paths, so paths cannot make two traces differ.
    auto once = [&](uint64_t seed) {
        App app;
        app.o.seed = seed;
        auto r = app.script(script).run();
        EXPECT_EQ(r.status, 0) << r.err;
        return r.trace;
    };
    // The three runs go strictly left to right, one finished before the next begins.
    std::string a = once(7), b = once(7), c = once(8);
    // Two empty traces would be equal as well, so this first shows that the script ran to its last
    // command.
    EXPECT_TRUE(has(a, "@dump root: E2E_Stage"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);  // the random numbers in the trace follow the seed
}
