/*
 * Runs short play scripts on a real headless Runtime and checks their effect, their messages and
 * their status: 0 for a script that ends well, 1 for a check that failed, 2 for a command that
 * could not do its work. A script is parsed whole when its ScriptDriver is built, then FrameLoop
 * and HeadlessHost carry it out. The Driven fixture keeps one runtime over several runs, so ticks,
 * trace lines and display changes add up from run to run. The other tests call the tokenizer and
 * the path lookup directly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "runtime/app/Host.h"
#include "runtime/app/ScriptDriver.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/core/Trace.h"
#include "runtime/time/Clock.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

using namespace rt;

namespace {

// Many numbers expected below come from here. The children of T_Root have the indexes lamp 0,
// title 1, the unnamed box 2 and hidden_box 3. The glow is in the lamp only from frame 10, the
// first frame of the label "warm", so root.lamp.glow is absent at the start.
const char* kLibrary = R"({"symbols": {
  "T_Root": {"kind": "clip", "actions": {"1": ["stop"]}, "children": [
    {"name": "lamp", "symbol": "T_Lamp", "x": 100, "y": 50},
    {"name": "title", "symbol": "T_Title", "x": 10, "y": 10},
    {"symbol": "T_Box", "x": 300, "y": 300},
    {"name": "hidden_box", "symbol": "T_Box", "x": 500, "y": 300, "visible": false}]},
  "T_Lamp": {"kind": "clip", "totalFrames": 40, "labels": {"off": 1, "warm": 10, "on": 30},
    "actions": {"30": ["stop"]},
    "art": [{"rect": [0, 0, 20, 20]}],
    "children": [{"name": "glow", "symbol": "T_Box", "first": 10, "last": 40}]},
  "T_Box": {"kind": "sprite", "art": [{"rect": [0, 0, 80, 60]}]},
  "T_Title": {"kind": "text", "text": {"text": "Hello", "width": 200, "height": 30}}
}})";

// A fresh runtime with the test library's root on the stage; scripts run through the headless host.
struct Driven {
    // A lambda called on the spot builds the options, so the member can start with a sink that
    // prints nothing. The runtime still keeps the lines itself, which is what traced() searches.
    Runtime rt{[] {
        RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};
    // Holds the last message a driver reported. run() does not clear it but compares it with the
    // failure of its own new driver, so a test that goes from a failing run to a passing one must
    // clear it in between.
    std::string reported;

    // The library has to be loaded before create() can find T_Root, and the clip has to be child 0
    // of the stage for root() to reach it.
    Driven() {
        rt.library().loadJson(kLibrary, "test.json");
        rt.stage().addChild(rt.library().create("T_Root"));
    }
    // A cast to a reference throws std::bad_cast if child 0 is not a MovieClip, so a wrong setup
    // shows here and not as a null pointer later.
    MovieClip& root() { return dynamic_cast<MovieClip&>(*rt.stage().getChildAt(0)); }

    // Builds a new driver for each call but uses the same runtime, and returns the driver's
    // status. maxFrames keeps a script that never ends from hanging the test.
    int run(const std::string& script, uint64_t maxFrames = 100000) {
        ScriptDriver d(rt, "t.play", script);
        d.report = [this](const std::string& m) { reported = m; };
        FrameLoop loop(rt, maxFrames, &d);
        HeadlessHost().run(loop);
        // The loop may stop for two reasons only: the script came to its end, or the frame limit
        // was used up.
        EXPECT_TRUE(d.finished() || loop.frames() == maxFrames);
        EXPECT_EQ(d.failure(), reported);
        return d.status();
    }
    // Looks for the text anywhere in a kept line, and lines from earlier runs on the same Driven
    // count too.
    bool traced(const std::string& text) const {
        for (auto& l : rt.traceLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(ScriptWords, QuotesCommentsAndRest) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        std::string rest;
    };
    // The rest is what follows the first word, without outer blanks and comment but with its
    // quotes and escapes as written. A quote opens a quoted part only at the start of a word: in
    // the push line {"title": keeps its quotes, while "Hi there"} loses them and becomes Hi
    // there}. JSON therefore comes through whole only in the rest, or in single quotes as in the
    // store line.
    const Case cases[] = {
        {"  tap root.btn  ", {"tap", "root.btn"}, "root.btn"},
        {"expect root.t text \"a # b\"  # why", {"expect", "root.t", "text", "a # b"}, "root.t text \"a # b\""},
        {"expect root.t text \"say \\\"hi\\\"\\n\"", {"expect", "root.t", "text", "say \"hi\"\n"}, ""},
        {"expect store s k '{\"a\": 1}'", {"expect", "store", "s", "k", "{\"a\": 1}"}, ""},
        {"push {\"title\": \"Hi there\"}", {"push", "{\"title\":", "Hi there}"}, "{\"title\": \"Hi there\"}"},
        {"# only a comment", {}, ""},
        {"quit", {"quit"}, ""},
        {"expect root.t text \"\"", {"expect", "root.t", "text", ""}, ""},
    };
    for (const auto& c : cases) {
        ScriptLine l = tokenizeScriptLine(c.line);
        EXPECT_EQ(l.words, c.words) << c.line;
        // An empty rest in the table means "not compared", not "must be empty": the line with the
        // escaped quotes does have a rest.
        if (!c.rest.empty()) {
            EXPECT_EQ(l.rest, c.rest) << c.line;
        }
    }
    // A quote left open is an error; the tokenizer does not close it silently at the end of the
    // line.
    EXPECT_THROW(tokenizeScriptLine("expect root.t text \"open"), Error);
}

TEST(ScriptParse, MalformedLinesNameFileLineAndProblem) {
    RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    // This runtime has no library loaded and an empty stage, so the messages below can come only
    // from the text of the script.
    Runtime rt(o);
    // Each pair is a line and a part of its message. Paths are checked for their form here, such
    // as an empty step or an open bracket, but whether the object exists is left to the run. Too
    // many words give the usage text, while a word of the wrong kind in the right place is named,
    // as with "wait soon".
    const std::pair<const char*, const char*> cases[] = {
        {"wiggle", "unknown command \"wiggle\""},
        {"wait", "wait: expected \"wait MS\""},
        {"wait soon", "wait: expected a number, got \"soon\""},
        {"wait -5", "must not be negative"},
        {"frames 2.5", "frames: expected a whole number"},
        {"until root.a visible soon", "until: expected a number"},
        {"until root.a 10 20", "until: expected"},
        {"tap", "tap: expected \"tap PATH\""},
        {"tap root..btn", "empty step"},
        {"tap root.list[x]", "bad index [x]"},
        {"tap root.list[2", "unclosed ["},
        {"down 10", "down: expected \"down X Y\""},
        {"move 1 two", "move: expected a number"},
        {"drag root.a 1", "drag: expected \"drag PATH X Y\""},
        {"key jump", "key: unknown key \"jump\""},
        {"expect root.a", "expect: expected \"expect PATH CHECK ...\""},
        {"expect root.a exists now", "\"exists\" takes nothing after it"},
        {"expect root.a frame", "expect PATH frame VALUE"},
        {"expect root.a frame 2x", "bad frame"},
        {"expect root.a x", "expect PATH x VALUE"},
        {"expect root.t text \"open", "unclosed quote"},
        {"until trace", "until: expected \"until trace TEXT [TIMEOUT_MS]\""},
        {"until trace ready soon", "until: expected a number"},
        {"until trace ready 10 20", "until: expected \"until trace TEXT [TIMEOUT_MS]\""},
        {"expect served", "expect: expected \"expect PATH CHECK ...\""},
        {"http", "usage: http hold|release|drop URLPART"},
        {"http fetch consent:consent.php", "usage: http"},
        {"http hold", "usage: http"},
        {"http hold a b", "usage: http"},
        {"http get", "usage: http"},
        {"http post consent:x a=1 b=2", "usage: http"},
    };
    for (const auto& [line, message] : cases) {
        std::string script = "# first\nexpect root exists\n" + std::string(line) + "\n";
        try {
            // Building the driver has to throw, without any run. A typo near the end of a script
            // is thus found before its first command acts.
            ScriptDriver d(rt, "dir/t.play", script);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const Error& e) {
            std::string what = e.what();
            // rfind with position 0 tests for a prefix: the message must begin with file and line,
            // not just contain them.
            EXPECT_EQ(what.rfind("script dir/t.play:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(message), std::string::npos) << line << " -> " << what;
        }
    }
}

TEST(ScriptPaths, NamesIndexesRootAndStage) {
    Driven t;
    Stage& s = t.rt.stage();
    MovieClip& root = t.root();
    EXPECT_EQ(resolvePath(s, "stage").get(), &s);
    EXPECT_EQ(resolvePath(s, "root").get(), &root);
    EXPECT_EQ(resolvePath(s, "[0]").get(), &root);
    EXPECT_EQ(resolvePath(s, "root.lamp").get(), root.getChildByName("lamp").get());
    // An index can be a step of its own after a dot or follow a name directly; both reach the
    // unnamed box, which no name could.
    EXPECT_EQ(resolvePath(s, "root.[2]").get(), root.getChildAt(2).get());
    EXPECT_EQ(resolvePath(s, "root[2]").get(), root.getChildAt(2).get());
    EXPECT_EQ(resolvePath(s, "stage.[0].lamp").get(), root.getChildByName("lamp").get());
    // On failure resolvePath returns null and puts the reason here. The reason names the path as
    // far as it could be followed, then the step that was not found.
    std::string why;
    EXPECT_EQ(resolvePath(s, "root.lamp.glow", &why), nullptr);
    EXPECT_EQ(why, "root.lamp has no child \"glow\"");
    EXPECT_EQ(resolvePath(s, "root[9]", &why), nullptr);
    EXPECT_EQ(why, "root has no child [9]");
    // A text field cannot have children, so "x" is refused as a step below it, and the message
    // adds the symbol name to show what the object is.
    EXPECT_EQ(resolvePath(s, "root.title.x", &why), nullptr);
    EXPECT_EQ(why, "root.title (T_Title) has no children");
    // This comes last because the lookups above need the root clip on the stage, and the reference
    // taken to it is not used again.
    s.removeChildAt(0);
    EXPECT_EQ(resolvePath(s, "root.lamp", &why), nullptr);
    EXPECT_EQ(why, "the stage has no root clip");
}

TEST(ScriptTime, WaitFramesAndUntilRunTicksOnTheClock) {
    {
        Driven t;
        // Waiting for nothing costs no tick; the script goes on within the same step.
        EXPECT_EQ(t.run("wait 0\nframes 0\n"), 0);
        EXPECT_EQ(t.rt.tickCount(), 0u);
        EXPECT_EQ(t.run("wait 1000\n"), 0);  // thirty frames of 1000/30 ms
        EXPECT_EQ(t.rt.tickCount(), 30u);
        // One frame lasts 33.3 ms, so 50 ms are not over after one tick and take two: 30 + 5 + 2 =
        // 37.
        EXPECT_EQ(t.run("frames 5\nwait 50\n"), 0);
        EXPECT_EQ(t.rt.tickCount(), 37u);
    }
    {
        // The glow joins the lamp at frame 10: ten ticks in, as a new clip holds frame 1 for its first tick.
        Driven t;
        EXPECT_EQ(t.run("until root.lamp.glow\nexpect root.lamp frame warm\n"), 0) << t.reported;
        EXPECT_EQ(t.rt.tickCount(), 10u);
        EXPECT_EQ(t.run("until root.lamp.glow\n"), 0);  // already there: no tick
        EXPECT_EQ(t.rt.tickCount(), 10u);
    }
    {
        Driven t;
        EXPECT_EQ(t.run("until root.nothing 100\nexpect root exists\n"), 1);
        EXPECT_EQ(t.reported, "script t.play:1: until failed: root.nothing does not exist after 100 ms");
        EXPECT_EQ(t.rt.tickCount(), 3u);
        // The failure goes to the trace too, marked with @script, besides being handed to report.
        EXPECT_TRUE(t.traced("@script t.play:1: until failed"));
    }
    {
        Driven t;
        // The box exists from the start, so only its visibility can keep the script waiting, and
        // the message says so.
        EXPECT_EQ(t.run("until root.hidden_box visible 200\n"), 1);
        EXPECT_NE(t.reported.find("root.hidden_box is not visible after 200 ms"), std::string::npos);
    }
    {
        Driven t;  // the frame limit ends a script that waits longer
        // The status is left unread since the script is cut off in mid-wait; run() accepts this
        // because the loop reached its limit.
        t.run("wait 10000\n", 12);
        EXPECT_EQ(t.rt.tickCount(), 12u);
    }
    {
        // until trace: a line written on the sixth tick (200 ms) ends it there; one already written at once.
        Driven t;
        // Written before any script starts, so that "until trace early" must find a line older
        // than the script itself.
        t.rt.trace("[Test] early");
        t.rt.clock().setTimeout([] { trace("[Test] late line"); }, 200);
        EXPECT_EQ(t.run("until trace \"late line\"\n"), 0) << t.reported;
        EXPECT_EQ(t.rt.tickCount(), 6u);
        // The trace is searched before time is counted: even a timeout of 0 passes when the line
        // is already there, and the tick count stays at 6.
        EXPECT_EQ(t.run("until trace early\nuntil trace \"late line\" 0\n"), 0) << t.reported;
        EXPECT_EQ(t.rt.tickCount(), 6u);
        // Three more ticks pass before 100 ms are over, which makes 6 + 3 = 9.
        EXPECT_EQ(t.run("until trace never 100\n"), 1);
        EXPECT_EQ(t.reported, "script t.play:1: until failed: no trace line contains \"never\" after 100 ms");
        EXPECT_EQ(t.rt.tickCount(), 9u);
    }
}

TEST(ScriptExpect, EachFormPassesAndFailsWithItsMessage) {
    struct Case {
        const char* line;
        const char* failure;  // nullptr: passes
    };
    // A frame can be given by number or by label; the lamp is on frame 1, where "off" begins.
    // Numbers compare with a small tolerance: 100.009 passes for 100, 100.02 does not. Any other
    // word is read as a member of the object, so the unknown visible_ish is no syntax error but a
    // value that is undefined.
    const Case cases[] = {
        {"expect root exists", nullptr},
        {"expect root.lamp.glow exists", "expect failed: root.lamp.glow does not exist (root.lamp has no child \"glow\")"},
        {"expect root.lamp.glow absent", nullptr},
        {"expect root.lamp absent", "expect failed: root.lamp exists"},
        {"expect root.lamp visible", nullptr},
        {"expect root.hidden_box visible", "expect failed: root.hidden_box is not visible (hidden: itself)"},
        {"expect root.hidden_box hidden", nullptr},
        {"expect root.lamp hidden", "expect failed: root.lamp is visible"},
        {"expect root.lamp frame 1", nullptr},
        {"expect root.lamp frame off", nullptr},
        {"expect root.lamp frame on", "expect failed: root.lamp is at frame 1 (label \"off\"), expected on"},
        {"expect root.lamp frame 2", "expect failed: root.lamp is at frame 1 (label \"off\"), expected 2"},
        {"expect root.title frame 1", "expect failed: root.title is a T_Title, not a clip"},
        {"expect root.title text \"Hello\"", nullptr},
        {"expect root.title text Hell", "expect failed: root.title text is \"Hello\", expected \"Hell\""},
        {"expect root.lamp text \"x\"", "not a text field"},
        {"expect root.lamp x 100", nullptr},
        {"expect root.lamp x 100.009", nullptr},
        {"expect root.lamp x 100.02", "expect failed: root.lamp.x is 100, expected 100.02"},
        {"expect root.lamp y 50.0", nullptr},
        {"expect root.lamp alpha 1", nullptr},
        {"expect root.lamp visible_ish 1", "expect failed: root.lamp.visible_ish is undefined, expected 1"},
        {"expect root.lamp name lamp", nullptr},
        {"expect root.lamp totalFrames 40", nullptr},
        {"expect root.lamp isPlaying true", nullptr},
        {"expect root.lamp isPlaying false", "expect failed: root.lamp.isPlaying is true, expected false"},
        {"expect root.missing x 1", "expect failed: root.missing does not exist"},
        {"expect trace \"[Test] ready\"", nullptr},
        {"expect trace \"[Test] gone\"", "expect failed: no trace line contains \"[Test] gone\""},
        {"expect trace not \"[Test] gone\"", nullptr},
        {"expect trace not ready", "expect failed: a trace line contains \"ready\": \"[Test] ready\""},
    };
    for (const auto& c : cases) {
        // Each case gets a new runtime, so no failure message left in the trace by one case can
        // satisfy or spoil the trace checks of another.
        Driven t;
        t.rt.trace("[Test] ready");
        // The third line always fails, so the status is 1 in every case and the line number in the
        // report tells the outcome: 3 means the tested line passed, 2 means it failed.
        int status = t.run(std::string("# check\n") + c.line + "\nexpect trace \"never there\"\n");
        if (!c.failure) {
            // The line passed, so the script failed at the next one.
            EXPECT_EQ(status, 1) << c.line;
            EXPECT_NE(t.reported.find("t.play:3:"), std::string::npos) << c.line << " -> " << t.reported;
        } else {
            EXPECT_EQ(status, 1) << c.line;
            EXPECT_NE(t.reported.find("script t.play:2: "), std::string::npos) << c.line << " -> " << t.reported;
            EXPECT_NE(t.reported.find(c.failure), std::string::npos) << c.line << " -> " << t.reported;
        }
    }
}

// expect served reads the request log of the fake services, named by GLIM_SERVICES_LOG.
TEST(ScriptExpect, ServedLooksAtTheServicesRequestLog) {
    // The variable is removed right after this, so a value set outside the test cannot change the
    // first result.
    Driven t;
    ::unsetenv("GLIM_SERVICES_LOG");
    // Without a log the question cannot be answered, which gives 2; a log that lacks the text
    // gives 1 further down.
    EXPECT_EQ(t.run("expect served \"r=getAuth/index\"\n"), 2);
    EXPECT_NE(t.reported.find("expect served: no request log (GLIM_SERVICES_LOG is not set"), std::string::npos)
        << t.reported;
    // The process id keeps test processes that run side by side from sharing one file.
    std::string log = std::string(::testing::TempDir()) + "/served-" + std::to_string(::getpid()) + ".log";
    ::setenv("GLIM_SERVICES_LOG", log.c_str(), 1);
    // The variable now names a file that has not been written yet, which has a message of its own.
    EXPECT_EQ(t.run("expect served x\n"), 2);
    EXPECT_NE(t.reported.find("cannot be read"), std::string::npos) << t.reported;
    // The next run passes, and run() would otherwise compare its empty failure with the message
    // left from this one.
    t.reported.clear();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the script reads the file. The body of the POST stands on the same line as its address, so a
    // search finds form fields too.
    std::ofstream(log) << "200 GET /index.php?r=getAuth/index&key=k\n"
                          "200 POST /index.php?r=sendData/click& id_game=12&creative_id=3\n";
    EXPECT_EQ(t.run("expect served \"r=getAuth/index\"\nexpect served \"id_game=12&creative_id=3\"\n"
                    "expect served not udid=\n"),
              0)
        << t.reported;
    EXPECT_EQ(t.run("expect served viewMoreapps\n"), 1);
    EXPECT_NE(t.reported.find("expect failed: no served request contains \"viewMoreapps\""), std::string::npos)
        << t.reported;
    EXPECT_EQ(t.run("expect served not key=k\n"), 1);
    EXPECT_NE(t.reported.find("expect failed: a served request contains \"key=k\""), std::string::npos)
        << t.reported;
    ::unsetenv("GLIM_SERVICES_LOG");
    std::remove(log.c_str());
}

TEST(ScriptExpect, DynamicMembersCompareLoosely) {
    Driven t;
    auto lamp = t.root().getChildByName("lamp");
    // The script's words are plain text, so the comparison has to bridge types: 3.004 is close
    // enough to 3, the string "7" equals 7.0 as a number, and a member that was never set matches
    // the word undefined.
    lamp->set("score", 3.004);
    lamp->set("label", "gold");
    lamp->set("count", "7");
    lamp->set("on", true);
    EXPECT_EQ(t.run("expect root.lamp score 3\nexpect root.lamp label gold\nexpect root.lamp count 7.0\n"
                    "expect root.lamp on true\nexpect root.lamp unset undefined\n"),
              0)
        << t.reported;
    EXPECT_EQ(t.run("expect root.lamp label silver\n"), 1);
    EXPECT_NE(t.reported.find("root.lamp.label is \"gold\", expected silver"), std::string::npos) << t.reported;
}

TEST(ScriptExpect, StoresCompareInJsonForm) {
    Driven t;
    // The script finds the same store by its name; the test calls nothing to save it first.
    auto so = SharedObject::getLocal("save");
    so->data().set("coins", 12);
    so->data().set("name", "Bella");
    so->data().set("items", Value::array({1, "a"}));
    // A string matches both bare and in its JSON form. The single quotes keep the inner double
    // quotes, so '"Bella"' arrives as "Bella" with quotes and '[1,"a"]' as JSON text.
    EXPECT_EQ(t.run("expect store save coins 12\nexpect store save name Bella\nexpect store save name '\"Bella\"'\n"
                    "expect store save items '[1,\"a\"]'\nexpect store save nothing undefined\n"),
              0)
        << t.reported;
    EXPECT_EQ(t.run("expect store save coins 13\n"), 1);
    EXPECT_NE(t.reported.find("expect failed: store save coins is 12, expected 13"), std::string::npos) << t.reported;
}

TEST(ScriptInput, TapPressesAndReleasesAtTheCentre) {
    Driven t;
    auto button = make<Sprite>();
    button->setName("btn");
    // The rectangle of 100 x 40 at (200, 100) has its centre at (250, 120), the point expected in
    // the three events below.
    button->graphics().beginFill(0xff0000);
    button->graphics().drawRect(0, 0, 100, 40);
    button->setX(200);
    button->setY(100);
    t.root().addChild(button);
    std::vector<std::string> seen;
    // The cast needs no check because the listener is added only for the three mouse event types
    // below.
    auto record = [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        seen.push_back(e.type() + " " + numberToString(m.stageX) + "," + numberToString(m.stageY));
    };
    // The type is part of the key, so the three listeners have three different ids.
    for (const auto& type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
        button->addEventListener(type, ListenerId::keyed("probe-" + type), record);
    EXPECT_EQ(t.run("tap root.btn\n"), 0) << t.reported;
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown 250,120", "mouseUp 250,120", "click 250,120"}));
    // Press, release and click all happen without the clock moving on.
    EXPECT_EQ(t.rt.tickCount(), 0u);

    // The path is well formed, so it passes the parser and fails only when the tap looks for its
    // target: status 1, not an exception.
    EXPECT_EQ(t.run("tap root.nope\n"), 1);
    EXPECT_NE(t.reported.find("root.nope does not exist"), std::string::npos) << t.reported;
}

TEST(ScriptInput, DragMovesInStepsOneTickEach) {
    Driven t;
    std::vector<std::pair<double, double>> moves;
    std::string last;
    t.rt.stage().addEventListener(MouseEvent::MOUSE_MOVE, ListenerId::keyed("moves"), [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        moves.push_back({m.stageX, m.stageY});
    });
    t.rt.stage().addEventListener(MouseEvent::MOUSE_UP, ListenerId::keyed("up"), [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        last = numberToString(m.stageX) + "," + numberToString(m.stageY);
    });
    // root.lamp's art is 20 x 20 at (100, 50): the press is at (110, 60).
    EXPECT_EQ(t.run("drag root.lamp 210 160\n"), 0) << t.reported;
    // This has to be an ASSERT, since front() and back() on an empty vector would be undefined
    // behaviour.
    ASSERT_EQ(moves.size(), 10u);
    // From (110, 60) to (210, 160) in ten steps makes 10 pixels a step, so the first move is
    // already at (120, 70) and the tenth at the target. The start itself sends no move.
    EXPECT_DOUBLE_EQ(moves.front().first, 120);
    EXPECT_DOUBLE_EQ(moves.front().second, 70);
    EXPECT_DOUBLE_EQ(moves.back().first, 210);
    EXPECT_EQ(last, "210,160");
    EXPECT_EQ(t.rt.tickCount(), 10u);
}

TEST(ScriptInput, KeysReachTheStageAndBackQuitsUnlessPrevented) {
    {
        Driven t;
        std::vector<unsigned> codes;
        // Preventing the default of the key press is what keeps the back key from ending the
        // program here.
        t.rt.stage().addEventListener(KeyboardEvent::KEY_DOWN, ListenerId::keyed("keys"), [&](Event& e) {
            codes.push_back(static_cast<KeyboardEvent&>(e).keyCode);
            e.preventDefault();
        });
        // A key can be given by name or by its number, as with 65. The expect after "key back"
        // shows that the script goes on when the key was handled.
        EXPECT_EQ(t.run("key menu\nkey search\nkey 65\nkey enter\nkey back\nexpect root exists\n"), 0);
        EXPECT_EQ(codes, (std::vector<unsigned>{Keyboard::MENU, Keyboard::SEARCH, 65, Keyboard::ENTER, Keyboard::BACK}));
        EXPECT_FALSE(t.rt.exitRequested());
    }
    {
        Driven t;
        // The second line would fail if it were reached, so status 0 proves that the exit ends the
        // script there, and ends it well.
        EXPECT_EQ(t.run("key back\nexpect root absent\n"), 0);  // the second line never runs
        EXPECT_TRUE(t.rt.exitRequested());
    }
}

TEST(ScriptCommands, RegisteredCommandsGetTheirWordsAndFailCleanly) {
    std::vector<std::string> got;
    std::string rest;
    // The command gets its words without its own name, and besides them the raw text with quotes
    // but without the comment. The lambda holds references to locals of this test, so it has to be
    // unregistered before the test returns.
    registerScriptCommand("t_probe", [&](ScriptContext& ctx, const std::vector<std::string>& args,
                                         const std::string& raw) {
        got = args;
        rest = raw;
        EXPECT_EQ(ctx.line(), 1);
        EXPECT_EQ(ctx.file(), "t.play");
        EXPECT_NE(ctx.find("root.lamp"), nullptr);
        // A command can let time pass; the three ticks show up in the runtime's count below.
        ctx.runTicks(3);
    });
    // An Error thrown by a command ends the script with status 2, and the driver puts file and
    // line in front of its text.
    registerScriptCommand("t_boom", [](ScriptContext&, const std::vector<std::string>&, const std::string&) {
        throw Error("boom");
    });
    // need() reports a missing object as a failed check, status 1, unlike the Error thrown above.
    registerScriptCommand("t_check", [](ScriptContext& ctx, const std::vector<std::string>&, const std::string&) {
        ctx.need("root.none");
    });
    {
        Driven t;
        EXPECT_EQ(t.run("t_probe a \"b c\" # note\n"), 0) << t.reported;
        EXPECT_EQ(got, (std::vector<std::string>{"a", "b c"}));
        EXPECT_EQ(rest, "a \"b c\"");
        EXPECT_EQ(t.rt.tickCount(), 3u);
    }
    {
        Driven t;
        EXPECT_EQ(t.run("expect root exists\nt_boom\nexpect root absent\n"), 2);
        EXPECT_EQ(t.reported, "script t.play:2: boom");
    }
    {
        Driven t;
        EXPECT_EQ(t.run("t_check\n"), 1);
    }
    // Commands of folders that registered nothing yet.
    for (const char* name : {"ad", "push", "network", "deactivate", "activate", "quit", "screenshot"}) {
        // Which of these commands exist depends on what else has registered itself in the process,
        // so those that are present are skipped.
        if (findScriptCommand(name)) continue;
        Driven t;
        // The names are known to the parser, so the script loads, unlike one with an unknown word,
        // and fails with status 2 only when the line runs.
        EXPECT_EQ(t.run(std::string(name) + " x\n"), 2);
        EXPECT_EQ(t.reported, std::string("script t.play:1: ") + name + ": not available yet");
    }
    // Registering a null function removes the command. The registry outlives the Driven fixtures,
    // and the stored lambda would refer to got and rest after they are gone.
    registerScriptCommand("t_probe", nullptr);
    EXPECT_EQ(findScriptCommand("t_probe"), nullptr);
}

TEST(ScriptDump, PrintsTheSubtreeToTheTrace) {
    Driven t;
    // Ten frames bring the lamp to "warm" and the glow into it, so the dump has a second level to
    // show.
    EXPECT_EQ(t.run("frames 10\ndump root\n"), 0);
    std::vector<std::string> dump;
    for (auto& l : t.rt.traceLines())
        if (l.rfind("@dump", 0) == 0) dump.push_back(l);
    // Two blanks are added for each level, children come in index order, and one without a name is
    // shown by its index. Only clips have a frame, and a hidden object is listed as well.
    EXPECT_EQ(dump, (std::vector<std::string>{
                        "@dump root: T_Root frame 1/1 stopped",
                        "@dump   lamp: T_Lamp frame 10/40 label=warm",
                        "@dump     glow: T_Box",
                        "@dump   title: T_Title text=\"Hello\"",
                        "@dump   [2]: T_Box",
                        "@dump   hidden_box: T_Box hidden",
                    }));
    // Dumping a path that does not exist is no failure: the status stays 0 and the reason goes to
    // the trace.
    EXPECT_EQ(t.run("dump root.none\n"), 0);
    EXPECT_TRUE(t.traced("@dump root.none: absent (root has no child \"none\")"));
}
