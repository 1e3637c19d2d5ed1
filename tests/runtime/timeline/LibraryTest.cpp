/*
 * Feeds JSON text to the library and compares what comes out: error messages, symbol definitions,
 * and the display objects and pixels made from them. Tests on the fixture load into its shared
 * runtime and then create symbols by name, so the names within one test must differ; the tables of
 * bad input make a new library or runtime for each case instead. The tests at the end write real
 * files into a temporary assets folder, point a runtime at it and compare reading them whole with
 * reading them lazily. Loading comes before validation throughout, because references between
 * symbols are only looked up by the latter.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TimelineTestSupport.h"
#include "runtime/app/Host.h"
#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

using namespace timeline_test;
using rt::MovieClip;

namespace {

// Turns the outcome of a call into text, so that a table can hold expected errors and expected
// success alike. "(no error)" contains none of the expected messages, so bad input that loads
// without complaint fails its case. The prefix on other exceptions makes an exact comparison fail;
// where a test only searches for a part, it shows just in the printed message.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const rt::Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("not an rt::Error: ") + e.what();
    }
    return "(no error)";
}

// Wraps one symbol body as a whole library: foo("{}") gives {"symbols": {"Foo": {}}}. The body is
// pasted in as it stands, so it has to bring its own braces and quotes.
std::string foo(const std::string& body) { return R"({"symbols": {"Foo": )" + body + "}}"; }

// Checks that a message leads to the exact place of the mistake: file, then symbol, then a path of
// fields and array indexes counted from 0, as in children[2].first for the third child.
TEST_F(TimelineTest, MalformedLibrariesNameFileSymbolAndField) {
    struct Case {
        std::string json, message;
    };
    // Each message is only a part of the full one, so many cases leave out the file and symbol.
    // Ranges follow the nearest limit: a key at frame 4 is refused with 1..2 although the symbol
    // has 5 frames, because its child ends at frame 2. Positions in a path are character offsets:
    // "M0 0 L5" has 7 characters, and the missing y of the L is reported at 7, the end of the
    // text.
    const std::vector<Case> cases = {
        {"{not json", "test.json: not valid JSON"},
        {"[]", "test.json: expected an object"},
        {R"({"symbols": 3})", "test.json: symbols: expected an object"},
        {R"({"symbol": {}})", "test.json: symbol: unknown field"},
        {foo(R"({"totalFrames": "3"})"), R"(test.json: symbol "Foo": totalFrames: expected a number)"},
        {foo(R"({"totalFrames": 0})"), R"(symbol "Foo": totalFrames: out of range)"},
        {foo(R"({"totalFrames": 2.5})"), "totalFrames: expected a whole number"},
        {foo(R"({"totalframes": 2})"), R"(symbol "Foo": totalframes: unknown field)"},
        {foo(R"({"kind": "movie"})"), R"(kind: unknown kind "movie")"},
        {foo(R"({"totalFrames": 2, "labels": {"end": 3}})"), "labels.end: out of range 1..2"},
        {foo(R"({"children": [{"symbol": "A"}, {"symbol": "A"}, {"symbol": "A", "first": "x"}]})"),
         R"(test.json: symbol "Foo": children[2].first: expected a number)"},
        {foo(R"({"children": [{"name": "a"}]})"), "children[0].symbol: missing"},
        {foo(R"({"totalFrames": 3, "children": [{"symbol": "A", "first": 3, "last": 2}]})"),
         "children[0].last: before first (3)"},
        {foo(R"({"totalFrames": 2, "children": [{"symbol": "A", "last": 5}]})"), "children[0].last: out of range 1..2"},
        {foo(R"({"totalFrames": 5, "children": [{"symbol": "A", "keys": [{"frame": 3}, {"frame": 2}]}]})"),
         "children[0].keys[1].frame: keys must be in frame order"},
        {foo(R"({"totalFrames": 5, "children": [{"symbol": "A", "last": 2, "keys": [{"frame": 4}]}]})"),
         "children[0].keys[0].frame: out of range 1..2"},
        {foo(R"({"children": [{"symbol": "A", "alpha": "half"}]})"), "children[0].alpha: expected a number"},
        {foo(R"({"art": [{"rect": [1, 2, 3]}]})"), "art[0].rect: expected 4 numbers"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "circle": [0, 0, 1]}]})"), "art[0]: more than one shape"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": "red"}]})"), "art[0].fill: expected a colour"},
        {foo(R"({"art": [{"polygon": [[0, 0], [1]]}]})"), "art[0].polygon: expected at least 3 points"},
        {foo(R"({"art": [{"fill": "#ffffff"}]})"), "art[0]: expected one of rect"},
        {foo(R"({"art": [{"path": "M0 0 L5"}]})"), "art[0].path: expected a number at 7"},
        {foo(R"({"art": [{"path": ""}]})"), "art[0].path: empty"},
        {foo(R"({"art": [{"path": 3}]})"), "art[0].path: expected a string"},
        {foo(R"({"art": [{"path": "M0 0 H9 V9 Z", "rect": [0, 0, 1, 1]}]})"), R"(art[0]: more than one shape ("path" and "rect"))"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"stops": []}}]})"), "art[0].fill: expected linear or radial"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"linear": [0, 0, 1, 0], "radial": [0, 0, 1]}}]})"),
         "art[0].fill: linear and radial are one at a time"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"linear": [0, 0, 1], "stops": []}}]})"),
         "art[0].fill.linear: expected 4 numbers"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"linear": [5, 5, 5, 5], "stops": []}}]})"),
         "art[0].fill.linear: the two points are the same"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 0]}}]})"),
         "art[0].fill.radial: expected a positive radius"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 4]}}]})"), "art[0].fill.stops: missing"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 4], "stops": [[0, "#ffffff"]]}}]})"),
         "art[0].fill.stops: expected at least 2 stops"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 4], "stops": [[0, "#fff"], [1, 0]]}}]})"),
         "art[0].fill.stops[0][1]: expected a colour"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 4], "stops": [[0.5, 0], [0.2, 0]]}}]})"),
         "art[0].fill.stops[1][0]: stops must be in offset order"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 4], "stops": [[0, 0, 2], [1, 0]]}}]})"),
         "art[0].fill.stops[0][2]: out of range 0..1"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 4], "stops": [0, [1, 0]]}}]})"),
         "art[0].fill.stops[0]: expected [offset, colour] or [offset, colour, alpha]"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "fill": {"radial": [0, 0, 4], "stops": [[0, 0], [1, 0]], "spread": 1}}]})"),
         "art[0].fill.spread: unknown field"},
        {foo(R"({"art": [{"line": [[0, 0], [1, 1]], "lineJoin": "sharp"}]})"), "art[0].lineJoin: expected round, miter or bevel"},
        {foo(R"({"art": [{"line": [[0, 0], [1, 1]], "lineCap": "flat"}]})"), "art[0].lineCap: expected round, butt or square"},
        {foo(R"({"art": [{"rect": [0, 0, 1, 1], "opacity": 1.5}]})"), "art[0].opacity: out of range 0..1"},
        {foo(R"({"frameArt": {"2": []}})"), "frameArt.2: frame out of range 1..1"},
        {foo(R"({"actions": {"x": ["stop"]}})"), "actions.x: expected a frame number as the key"},
        {foo(R"({"actions": {"1": ["jump"]}})"), R"(actions.1[0]: unknown action "jump")"},
        {foo(R"({"actions": {"1": [{"gotoAndPlay": "nope"}]}})"), R"(actions.1[0].gotoAndPlay: unknown label "nope")"},
        {foo(R"({"actions": {"1": [{"gotoAndStop": 4}]}})"), "actions.1[0].gotoAndStop: out of range 1..1"},
        {foo(R"({"actions": {"1": [{"sound": "S", "target": "root"}]}})"), "actions.1[0]: target and args belong to call"},
        {foo(R"({"kind": "sound"})"), "sound: a sound symbol needs its sound definition"},
        {foo(R"({"kind": "sound", "sound": {"notes": [[440]]}})"), "sound.notes[0]: expected [frequency Hz, length ms]"},
        {foo(R"({"kind": "sound", "sound": {"notes": [[440, 100]], "wave": "organ"}})"), R"(sound.wave: unknown wave "organ")"},
        {foo(R"({"kind": "text", "text": {"size": -1}})"), "text.size: expected a positive size"},
        {foo(R"({"kind": "text", "text": {"color": "#12345"}})"), "text.color: expected a colour"},
        // Nesting that would exhaust the stack while the file is read, wherever it sits.
        {foo(R"({"extra": )" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         "test.json: JSON nested deeper than 512 levels"},
        {foo(R"({"actions": {"1": [{"call": "f", "args": [)" + std::string(100000, '{') + "}]}]}}"),
         "test.json: JSON nested deeper than 512 levels"},
    };
    // A new library for each case keeps one that wrongly loads from leaving a Foo behind, which
    // would make the following cases fail as already defined.
    for (auto& c : cases) {
        std::string message = errorOf([&] {
            rt::Library lib;
            lib.loadJson(c.json, "test.json");
        });
        EXPECT_NE(message.find(c.message), std::string::npos) << "input: " << c.json << "\nmessage: " << message;
    }
}

// Does for sounds made of parts what the test above does for symbols in general. The rules differ
// by part: a part picks exactly one of instrument, drums or wave, and fields such as attack or
// filter go only with wave.
TEST_F(TimelineTest, BadNoteSequencesNameTheirField) {
    // Wraps twice: the body becomes the sound field of a sound symbol, and that symbol becomes
    // Foo, so the paths in the messages start at "sound".
    auto sound = [](const std::string& body) { return foo(R"({"kind": "sound", "sound": )" + body + "}"); };
    // One valid notes field without braces, ready to be joined after other fields. With good notes
    // in place, the mistake a case is about is the only one the reader can report.
    const std::string note = R"("notes": [[0, 60, 100]])";
    struct Case {
        std::string json, message;
    };
    // Times and lengths of notes are in beats, which the tempo turns into milliseconds. At tempo
    // 60 a beat lasts 1000 ms, so a note of 700 beats runs for 700000 ms and passes the limit of
    // 600000. With a length of 100, a note at 100 is refused too: the last allowed start lies
    // before the end, not on it.
    const std::vector<Case> cases = {
        {sound(R"({"parts": []})"), "sound.parts: expected at least one part"},
        {sound(R"({"notes": [[440, 10]], "parts": [{"wave": "sine", )" + note + "}]}"),
         "sound: tones (notes, wave) and a note sequence (parts) are one at a time"},
        {sound(R"({"parts": [{)" + note + "}]}"), "sound.parts[0]: expected one of instrument, drums or wave"},
        {sound(R"({"parts": [{"instrument": 1, "wave": "sine", )" + note + "}]}"),
         "sound.parts[0]: instrument, drums and wave are one at a time"},
        {sound(R"({"parts": [{"instrument": 128, )" + note + "}]}"), "sound.parts[0].instrument: out of range 0..127"},
        {sound(R"({"parts": [{"drums": true, )" + note + R"(}, {"drums": true, )" + note + "}]}"),
         "sound.parts[1]: one drums part at most"},
        {sound(R"({"parts": [{"instrument": 0, "attack": 5, )" + note + "}]}"),
         "sound.parts[0].attack: belongs to a synthesised part (wave)"},
        {sound(R"({"parts": [{"wave": "sine", "filter": "notch", )" + note + "}]}"),
         "sound.parts[0].filter: expected lowpass, bandpass or highpass"},
        {sound(R"({"parts": [{"wave": "sine", "vibrato": [60, 1], )" + note + "}]}"),
         "sound.parts[0].vibrato: expected a rate of 0..50 Hz and a depth of 0..12 semitones"},
        {sound(R"({"parts": [{"instrument": 0, "notes": [[0, 60]]}]})"),
         "sound.parts[0].notes[0]: expected [time, key, length] or [time, key, length, velocity]"},
        {sound(R"({"parts": [{"instrument": 0, "notes": [[0, 60.5, 10]]}]})"),
         "sound.parts[0].notes[0][1]: expected a whole key of 0..127"},
        {sound(R"({"parts": [{"wave": "noise", "notes": [[0, 60, 10, 0]]}]})"),
         "sound.parts[0].notes[0][3]: expected a velocity of 1..127"},
        {sound(R"({"parts": [{"wave": "noise", "notes": [[0, 60, 0]]}]})"),
         "sound.parts[0].notes[0][2]: expected a length of more than 0"},
        {sound(R"({"length": 100, "parts": [{"wave": "sine", "notes": [[100, 60, 10]]}]})"),
         "sound.parts[0].notes[0]: the note starts at or after the sound's length"},
        {sound(R"({"tempo": 60, "parts": [{"wave": "sine", "notes": [[0, 60, 700]]}]})"),
         "sound.parts: the sound lasts more than 600000 ms"},
        {sound(R"({"tempo": 0, "parts": [{"wave": "sine", )" + note + "}]}"), "sound.tempo: out of range 1..1000"},
        {sound(R"({"loop": 1, "parts": [{"wave": "sine", )" + note + "}]}"), "sound.loop: expected true or false"},
        {sound(R"({"volume": 2, "parts": [{"wave": "sine", )" + note + "}]}"), "sound.volume: out of range 0..1"},
    };
    for (auto& c : cases) {
        std::string message = errorOf([&] {
            rt::Library lib;
            lib.loadJson(c.json, "test.json");
        });
        EXPECT_NE(message.find(c.message), std::string::npos) << "input: " << c.json << "\nmessage: " << message;
    }
    // Guards against a reader that refuses too much: the fields refused above in bad combinations
    // are accepted here together, in three parts of different types.
    rt::Library lib;  // and a good one, every field given
    lib.loadJson(sound(R"({"tempo": 90, "length": 4, "loop": true, "volume": 0.4, "parts": [
        {"instrument": 73, "volume": 0.8, "notes": [[0, 72, 1, 90], [1, 74, 3]]},
        {"drums": true, "notes": [[0, 76, 0.25]]},
        {"wave": "noise", "volume": 0.5, "attack": 2, "release": 40, "decay": 30, "filter": "bandpass",
         "cutoff": 12, "q": 2, "bend": -7, "vibrato": [6, 0.5], "notes": [[2, 90.5, 1, 60]]}]})"),
                 "test.json");
    const rt::SoundDef* def = lib.findSound("Foo");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->parts.size(), 3u);
    // Four beats at 90 a minute: 4 * 60000 / 90 is about 2666.7 ms.
    EXPECT_DOUBLE_EQ(def->lengthMs(), 4 * 60000.0 / 90);
    EXPECT_TRUE(def->loop);
    // A part with a wave may sit between two keys, so the key has to be kept as a fraction; an
    // instrument part was refused for 60.5 above.
    EXPECT_DOUBLE_EQ(def->parts[2].notes[0].key, 90.5);
    // The second note, [1, 74, 3], gives no velocity, while the first one gives 90. Reading the
    // second shows that the default is used and that the first note's value is not carried over.
    EXPECT_DOUBLE_EQ(def->parts[0].notes[1].velocity, 100);  // the default
}

// A file is taken whole or not at all. Good is valid and comes before the broken Zbad, so a reader
// that added symbols as it went would already have stored it when the error came.
TEST_F(TimelineTest, BadFileAddsNothingAndNamesAreUnique) {
    rt::Library lib;
    EXPECT_NE(errorOf([&] { lib.loadJson(R"({"symbols": {"Good": {}, "Zbad": {"kind": 1}}})", "one.json"); }), "(no error)");
    EXPECT_FALSE(lib.has("Good"));
    // Loading Good again under the same file name also proves that the failed attempt left no
    // claim on the name.
    lib.loadJson(R"({"symbols": {"Good": {}}})", "one.json");
    // The refusal names both files, the one being read and the one that holds the name already, so
    // the reader of the message can find the two definitions.
    EXPECT_NE(errorOf([&] { lib.loadJson(R"({"symbols": {"Good": {}}})", "two.json"); })
                  .find(R"(two.json: symbol "Good": already defined in one.json)"),
              std::string::npos);
}

// Of repeated keys only the last holds, as for any JSON reader that keeps one value a key.
TEST_F(TimelineTest, RepeatedKeysKeepTheLast) {
    rt::Library lib;
    // Each value that is dropped would be an error or give another result if it were used: a kind
    // that is a number, a label at frame 9 of 3, and an action list with two entries. The load
    // succeeds only if repeats are settled before the values are checked.
    lib.loadJson(R"({"symbols": {
        "Foo": {"kind": 1},
        "Foo": {"totalFrames": 3, "labels": {"a": 9, "a": 2},
                "actions": {"1": ["stop", "play"], "1": ["stop"]}}}})",
                 "test.json");
    const rt::SymbolDef* foo = lib.find("Foo");
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(foo->labels.at("a"), 2);
    // The size is asserted before the element is read. It also shows that the second list for
    // frame 1 replaced the first instead of being added to it.
    ASSERT_EQ(foo->actions.at(1).size(), 1u);
    EXPECT_EQ(foo->actions.at(1)[0].kind, "stop");
}

// Validation gathers its complaints instead of stopping at the first: a single message has to name
// faults in Foo, Bar and Noisy together.
TEST_F(TimelineTest, ValidateNamesEveryUnknownChildSymbol) {
    // The load itself accepts unknown names, since a file loaded later may still define them. Beep
    // and Kid each appear both where they fit and where they do not: a sound cannot be a child,
    // and a clip cannot be played as a sound.
    load(R"({"symbols": {
      "Foo": {"children": [{"symbol": "Kid"}, {"symbol": "Ghost"}, {"symbol": "Sprite"}, {"symbol": "Beep"}]},
      "Bar": {"children": [{"symbol": "Phantom"}]},
      "Kid": {}, "Beep": {"kind": "sound", "sound": {"notes": [[440, 50]]}},
      "Noisy": {"totalFrames": 2, "actions": {"2": [{"sound": "Beep"}, {"sound": "Kid"}, {"sound": "Bep"}]}}}})");
    std::string message = errorOf([&] { runtime.library().validate(); });
    EXPECT_NE(message.find(R"(test.json: symbol "Foo": children[1].symbol: unknown symbol "Ghost")"), std::string::npos)
        << message;
    EXPECT_NE(message.find(R"(symbol "Bar": children[0].symbol: unknown symbol "Phantom")"), std::string::npos);
    EXPECT_NE(message.find(R"(children[3].symbol: "Beep" is a sound)"), std::string::npos);
    // In actions.2[1] the 2 is the frame number, counted from 1, and the [1] is the second action
    // of that frame, counted from 0.
    EXPECT_NE(message.find(R"(symbol "Noisy": actions.2[1].sound: "Kid" is not a sound)"), std::string::npos);
    EXPECT_NE(message.find(R"(symbol "Noisy": actions.2[2].sound: unknown sound "Bep")"), std::string::npos);
    // The valid references, Beep as a sound and Kid as a child, must not be reported along with
    // the bad ones beside them.
    EXPECT_EQ(message.find("actions.2[0]"), std::string::npos);
    EXPECT_EQ(message.find(R"(symbol "Foo": children[0])"), std::string::npos);
    // A class registered for the name is enough.
    runtime.classes().registerClass<Scripted>("Ghost");
    runtime.classes().registerClass<Scripted>("Phantom");
    // Validation still fails here because of Beep, Kid and Bep in the wrong places, so the test
    // looks for the absence of the name and not for "(no error)".
    message = errorOf([&] { runtime.library().validate(); });
    EXPECT_EQ(message.find("Ghost"), std::string::npos);
}

// Children are made along with their parent, so a symbol that contains itself, directly or through
// others, would have no end. Validation finds this from the definitions, before an object is made.
TEST_F(TimelineTest, ValidateRefusesSymbolsThatContainThemselves) {
    struct Case {
        std::string json, message;
    };
    // These messages are compared in full. The error is placed on the symbol whose child closes
    // the circle, while the circle is spelled from where the walk entered it: from A through B
    // back to A, the fault is at B's children[0] and reads A -> B -> A. Kid, a sibling that leads
    // nowhere, must not show up in the path.
    const std::vector<Case> cases = {
        {R"({"symbols": {"A": {"children": [{"symbol": "A"}]}}})",
         R"(test.json: symbol "A": children[0].symbol: symbol cycle A -> A)"},
        {R"({"symbols": {"A": {"children": [{"symbol": "Kid"}, {"symbol": "B", "first": 1}]},
                         "B": {"kind": "button", "children": [{"symbol": "A"}]}, "Kid": {}}})",
         R"(test.json: symbol "B": children[0].symbol: symbol cycle A -> B -> A)"},
        {R"({"symbols": {"S": {"kind": "sprite", "children": [{"symbol": "T"}]},
                         "T": {"kind": "bitmap", "children": [{"symbol": "U"}]},
                         "U": {"kind": "sprite", "children": [{"symbol": "S"}]}}})",
         R"(test.json: symbol "U": children[0].symbol: symbol cycle S -> T -> U -> S)"},
        // A text symbol makes no children, so its own name among them is harmless.
        {R"({"symbols": {"L": {"kind": "text", "children": [{"symbol": "L"}]}}})", "(no error)"},
    };
    for (auto& c : cases) {
        // Validation covers all the symbols a library holds, so each case needs its own runtime;
        // in a shared one the circles of earlier cases would be reported again, and A could not be
        // defined twice.
        rt::Runtime local{testsupport::quiet()};
        local.library().loadJson(c.json, "test.json");
        EXPECT_EQ(errorOf([&] { local.library().validate(); }), c.message) << c.json;
    }

    // A chain of distinct symbols is refused past the nesting limit, and allowed up to it.
    auto chain = [](size_t n) {
        // Builds a chain of n links: chain(2) gives S0 holding S1, S1 holding S2, and S2 empty,
        // which makes n + 1 symbols.
        std::string j = R"({"symbols": {)";
        for (size_t i = 0; i < n; ++i)
            j += "\"S" + std::to_string(i) + R"(": {"children": [{"symbol": "S)" + std::to_string(i + 1) + "\"}]}, ";
        // The empty last symbol closes the chain. Without it the final child would name an unknown
        // symbol and validation would fail for that reason instead of for the depth.
        return j + "\"S" + std::to_string(n) + "\": {}}}";
    };
    // The limit counts links, not symbols: exactly kMaxNesting links pass and one more is refused.
    // The expected message below spells the limit out as 100, so it has to change together with
    // the constant.
    load(chain(rt::Library::kMaxNesting));
    EXPECT_EQ(errorOf([&] { runtime.library().validate(); }), "(no error)");
    // The longer chain uses the names S0, S1 and so on again, which the fixture's library would
    // refuse as already defined.
    rt::Runtime local{testsupport::quiet()};
    local.library().loadJson(chain(rt::Library::kMaxNesting + 1), "test.json");
    EXPECT_EQ(errorOf([&] { local.library().validate(); }),
              R"(test.json: symbol "S0": children nest deeper than 100 symbols)");

    // Made without the check, a cycle stops at the making limit with one traced error.
    local.library().loadJson(R"({"symbols": {"Loop": {"children": [{"name": "again", "symbol": "Loop"}]}}})",
                             "loop.json");
    // Creation does not need a prior validation, so it must protect itself from the circle. The
    // outermost object is still returned; only the nesting is cut off.
    auto loop = local.library().create("Loop");
    ASSERT_TRUE(loop);
    int errors = 0;
    // A trace line counts only if it begins with this text: find returns 0 there, and the
    // comparison adds 1. One error is wanted for the whole cut, not one for each level on the way
    // out.
    for (auto& l : local.traceLines()) errors += l.find("@error RangeError: objects made inside one another") == 0;
    EXPECT_EQ(errors, 1);
}

// Goes through the ways a name can lead to an object: by the kind in the symbol, by a class
// registered under the symbol's name, or by a class name without a symbol.
TEST_F(TimelineTest, CreateMakesTheKindOrTheRegisteredClass) {
    load(R"({"symbols": {
      "Clip": {"totalFrames": 2},
      "Btn": {"kind": "button", "totalFrames": 3},
      "Panel": {"kind": "sprite", "totalFrames": 2, "art": [{"rect": [0, 0, 50, 20]}],
                "children": [{"name": "inner", "symbol": "Clip", "x": 5}, {"name": "later", "symbol": "Clip", "first": 2}]},
      "Label": {"kind": "text", "text": {"text": "Hello", "width": 120, "height": 30, "size": 18}},
      "Beep": {"kind": "sound", "sound": {"notes": [[440, 50]]}},
      "Coded": {"totalFrames": 2}}})");
    // The registration has to come before the creation below, which then makes a Scripted with the
    // frames of the symbol instead of a plain clip.
    runtime.classes().registerClass<Scripted>("Coded");

    auto clip = create("Clip", "c");
    EXPECT_EQ(clip->name(), "c");
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->className(), "Clip");

    // A button has frames like a clip but must not run through them by itself, hence stopped
    // although it has 3.
    auto btn = create("Btn");
    EXPECT_FALSE(btn->isPlaying());
    EXPECT_TRUE(btn->buttonMode);

    auto panel = create<rt::Sprite>("Panel", "p");
    // The sprite kind must not give a MovieClip, even though the symbol declares 2 frames. It
    // shows what belongs to frame 1, so "later", which starts at frame 2, is not made and one
    // child remains.
    EXPECT_FALSE(std::dynamic_pointer_cast<MovieClip>(panel));
    ASSERT_EQ(panel->numChildren(), 1);
    EXPECT_EQ(panel->getChildAt(0)->name(), "inner");
    EXPECT_EQ(panel->getChildAt(0)->x(), 5);
    EXPECT_FALSE(panel->graphics().empty());

    auto label = create<rt::TextField>("Label");
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->fieldWidth(), 120);

    auto coded = create<Scripted>("Coded", "named");
    // The name is already known while the constructor runs, so scripted code there can rely on it.
    EXPECT_EQ(coded->nameInConstructor, "named");
    EXPECT_EQ(coded->totalFrames(), 2);
    auto viaMake = rt::make<Scripted>();  // rt::make finds the symbol registered for the class
    EXPECT_EQ(viaMake->totalFrames(), 2);

    // No symbol called Shape is loaded; the name is found as a class.
    EXPECT_TRUE(create<rt::Shape>("Shape"));
    // Beep is a known name but a sound, which is not something to display. It ends in the same
    // error type as a name that does not exist.
    EXPECT_THROW(runtime.library().create("Beep"), rt::ArgumentError);
    EXPECT_THROW(runtime.library().create("Nowhere"), rt::ArgumentError);
}

// Art without a frame stays for the whole clip, while frameArt comes and goes with its own frame.
// The test steps through frames 1, 2 and 3 to see the extras added and then taken away.
TEST_F(TimelineTest, ArtAndCaptionsFollowTheFrame) {
    load(R"({"symbols": {"Card": {"totalFrames": 3,
      "art": [{"rect": [0, 0, 100, 40], "fill": "#ff0000", "lineColor": 0, "lineWidth": 2},
              {"caption": "PLAY", "color": "#ffffff", "size": 16}],
      "frameArt": {"2": [{"circle": [200, 20, 10]}, {"caption": "GO", "box": [180, 0, 40, 40]}]},
      "children": [{"name": "star", "symbol": "Sprite"}]}}})");
    auto card = create("Card");
    // The JSON gives the captions no names; they are found as children under names the library
    // chose.
    auto caption = kid<rt::TextField>(card, "caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "PLAY");
    EXPECT_EQ(card->getChildIndex(caption.get()), 0);  // under the timeline children
    // The rectangle is 100 wide and its line of 2 reaches half its width out on each side, so
    // about 102. The upper bound leaves room for that but not for the circle of frame 2.
    double width = card->graphics().bounds().width;
    EXPECT_GE(width, 100);
    EXPECT_LT(width, 110);

    card->gotoAndStop(2);
    // The circle of frame 2 has its centre at x 200 and a radius of 10, so the drawing must now
    // reach to 210.
    EXPECT_GE(card->graphics().bounds().right(), 210);
    ASSERT_TRUE(kid<rt::TextField>(card, "caption2"));
    EXPECT_EQ(kid<rt::TextField>(card, "caption2")->text(), "GO");

    // Later cards copy the symbol's kept drawing: the same shapes and captions, placed alike.
    auto again = create("Card");
    again->gotoAndStop(2);
    // The counts must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(again->graphics().paths().size(), card->graphics().paths().size());
    for (size_t i = 0; i < card->graphics().paths().size(); ++i)
        EXPECT_EQ(again->graphics().paths()[i].contours, card->graphics().paths()[i].contours) << i;
    for (const char* name : {"caption", "caption2"}) {
        EXPECT_EQ(kid<rt::TextField>(again, name)->x(), kid<rt::TextField>(card, name)->x()) << name;
        EXPECT_EQ(kid<rt::TextField>(again, name)->y(), kid<rt::TextField>(card, name)->y()) << name;
    }

    // Frame 3 has no art of its own, so the width falls back below 110 and the second caption is
    // removed as a child, not just left empty.
    card->gotoAndStop(3);
    EXPECT_LT(card->graphics().bounds().width, 110);
    EXPECT_FALSE(card->getChildByName("caption2"));
    EXPECT_EQ(card->numChildren(), 2);  // one caption, one star
}

// Paths, gradients, line ends and joins and opacity, each drawn alone and read at a few pixels.
TEST_F(TimelineTest, PathsGradientsAndLineStylesDrawWhatTheySay) {
    constexpr uint32_t W = 0xFFFFFFFF, K = 0xFF000000;
    // Probes often come in pairs on both sides of an edge. The quadratic curve starts at y 60 with
    // its control point at y -20, so its top is at 60/4 - 20/2 + 60/4 = 20: the pixel at y 25 is
    // filled and the one at y 15 is not.
    struct Probe {
        int x, y;
        uint32_t want;
    };
    struct Case {
        const char* art;
        // Expected colours are the result over white. Black at opacity 0.5 gives 0x80, and with a
        // fillAlpha of 0.5 as well the two multiply to 0.25, which leaves 191 of 255, close to the
        // 0xC0 given.
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {R"({"path": "M10 10 H50 V50 H10 Z", "fill": "#ff0000"})", {{30, 30, 0xFFFF0000}, {60, 60, W}}},
        // A quadratic curve peaks halfway to its control point.
        {R"({"path": "m10 60 q30 -80 60 0 z", "fill": 0})", {{40, 25, K}, {40, 15, W}, {12, 30, W}}},
        {R"({"path": "M10 10 C10 -30 90 -30 90 10 S10 90 10 10", "lineColor": 0, "lineWidth": 3})", {{50, 50, W}, {50, 55, K}}},
        // A second outline inside the first cuts a hole.
        {R"({"path": "M0 0 H60 V60 H0 Z M20 20 H40 V40 H20 Z", "fill": 0})", {{10, 10, K}, {30, 30, W}}},
        {R"({"path": "M10 50 A40 40 0 0 1 90 50 Z", "fill": 0})", {{50, 15, K}, {50, 55, W}, {15, 15, W}}},
        {R"({"rect": [0, 0, 100, 20], "fill": {"linear": [0, 0, 100, 0], "stops": [[0, "#ff0000"], [1, "#0000ff"]]}})",
         {{1, 10, 0xFFFC0003}, {98, 10, 0xFF0300FC}, {50, 10, 0xFF800080}}},
        {R"({"rect": [0, 0, 20, 100], "fill": {"linear": [0, 20, 0, 80], "stops": [[0, "#ff0000"], [1, "#0000ff"]]}})",
         {{10, 5, 0xFFFF0000}, {10, 95, 0xFF0000FF}, {10, 50, 0xFF800080}}},
        // Stops between the ends, and a stop's own alpha over white.
        {R"({"rect": [0, 0, 100, 20], "fill": {"linear": [0, 0, 100, 0], "stops": [[0, 0], [0.5, 0], [0.5, "#ffffff", 0.5], [1, "#ffffff", 0.5]]}})",
         {{25, 10, K}, {75, 10, W}}},
        {R"({"circle": [50, 50, 40], "fill": {"radial": [50, 50, 40], "stops": [[0, "#ffffff"], [1, "#000000"]]}})",
         {{50, 50, 0xFFFDFDFD}, {50, 89, 0xFF060606}, {50, 70, 0xFF808080}, {50, 95, W}}},
        {R"({"ellipse": [0, 30, 100, 40], "fill": {"radial": [50, 50, 50, 20], "stops": [[0, "#ffffff"], [1, "#000000"]]}})",
         {{25, 50, 0xFF808080}, {50, 40, 0xFF808080}}},
        {R"({"rect": [0, 0, 50, 50], "fill": 0, "opacity": 0.5})", {{25, 25, 0xFF808080}}},
        {R"({"rect": [0, 0, 50, 50], "fill": 0, "fillAlpha": 0.5, "opacity": 0.5})", {{25, 25, 0xFFC0C0C0}}},
        {R"({"rect": [0, 0, 50, 50], "fill": {"radial": [0, 0, 5], "stops": [[0, 0], [1, 0]]}, "opacity": 0.5})",
         {{25, 25, 0xFF808080}}},
        {R"({"line": [[20, 50], [80, 50]], "lineWidth": 8, "lineColor": 0, "opacity": 0.5})", {{50, 50, 0xFF808080}}},
        // Ends: butt stops at the point, square reaches on with corners, round with none.
        {R"({"line": [[20, 50], [80, 50]], "lineWidth": 20, "lineCap": "butt"})", {{15, 50, W}, {50, 50, K}}},
        {R"({"line": [[20, 50], [80, 50]], "lineWidth": 20, "lineCap": "square"})", {{14, 50, K}, {11, 41, K}}},
        {R"({"line": [[20, 50], [80, 50]], "lineWidth": 20})", {{14, 50, K}, {11, 41, W}}},
        // Joins: a miter reaches past the corner, a round join half a line, a bevel less.
        {R"({"line": [[10, 80], [50, 20], [90, 80]], "lineWidth": 10, "lineJoin": "miter"})", {{50, 13, K}}},
        {R"({"line": [[10, 80], [50, 20], [90, 80]], "lineWidth": 10})", {{50, 13, W}, {50, 16, K}}},
        {R"({"line": [[10, 80], [50, 20], [90, 80]], "lineWidth": 10, "lineJoin": "bevel"})", {{50, 16, W}, {50, 18, K}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The cases share the fixture's library, where a name may be defined only once, so each
        // gets a number of its own.
        const std::string name = "Art" + std::to_string(n++);
        load(R"({"symbols": {")" + name + R"(": {"kind": "sprite", "art": [)" + c.art + "]}}}");
        auto art = create<rt::Sprite>(name);
        ASSERT_TRUE(art);
        // An opaque white ground of 100 by 100: untouched pixels read as white, translucent art
        // mixes with a known colour, and the probes have to stay within 0 to 99.
        rt::BitmapData bd(100, 100, false, 0xFFFFFFFF);
        bd.draw(*art);
        for (const auto& p : c.probes) {
            const uint32_t got = bd.getPixel32(p.x, p.y);
            bool close = true;
            // Compares the four 8-bit channels one by one and lets each differ by up to 12, so
            // that rounding and softened edges do not fail a case. A difference taken on the whole
            // number would let a step in a high channel outweigh the rest.
            for (int s = 0; s < 32; s += 8) close = close && std::abs(int((got >> s) & 0xFF) - int((p.want >> s) & 0xFF)) <= 12;
            EXPECT_TRUE(close) << c.art << " at " << p.x << "," << p.y << std::hex << ": got 0x" << got << " want 0x" << p.want;
        }
    }
    // The hit shape is the curve, not its box.
    load(R"({"symbols": {"Dome": {"kind": "sprite", "art": [{"path": "M0 40 A40 40 0 0 1 80 40 Z", "fill": 0}]}}})");
    // The dome is half a circle around (40, 40) with radius 40. The point (40, 10) is 30 from the
    // centre and inside; (4, 4) is about 51 away and outside, yet within the bounding box.
    auto dome = create<rt::Sprite>("Dome");
    EXPECT_TRUE(dome->hitTestPoint(40, 10, true));
    EXPECT_FALSE(dome->hitTestPoint(4, 4, true));
}

// An empty assets folder with its library folder, for built-in library files.
std::filesystem::path assetsFolder(const std::string& name) {
    namespace fs = std::filesystem;
    // The environment variable lets a test run choose where the files go; without it the system's
    // temporary folder is used. The name must differ from test to test, since the folder is
    // deleted first.
    const char* tmp = std::getenv("GLIM_TEST_TMP");
    fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / name;
    // Clears what an earlier run that stopped halfway may have left, which would otherwise be
    // loaded as extra library files.
    fs::remove_all(dir);
    fs::create_directories(dir / "library");
    return dir;
}

TEST(LibraryFiles, LoadBuiltInReadsEveryFileAndValidates) {
    namespace fs = std::filesystem;
    const fs::path dir = assetsFolder("timeline-library");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a library reads it.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / "library" / name) << text; };
    // A in the first file needs B from the second, so the check of references can only come after
    // both are read. The text file is not JSON and would fail the load if it were not passed over.
    write("a.json", R"({"symbols": {"A": {"children": [{"symbol": "B"}]}}})");
    write("b.json", R"({"symbols": {"B": {}}})");
    write("notes.txt", "not a library file");

    rt::RuntimeOptions o;
    o.assetsDir = dir.string();
    o.traceSink = [](std::string_view) {};
    {
        rt::Runtime runtime(o);
        runtime.library().loadBuiltIn();
        EXPECT_EQ(runtime.library().names(), (std::vector<std::string>{"A", "B"}));
    }
    // Adds a file with a broken reference for a new runtime, to show that a plain loadBuiltIn
    // validates by itself, without a separate call.
    write("c.json", R"({"symbols": {"C": {"children": [{"symbol": "Gone"}]}}})");
    {
        rt::Runtime runtime(o);
        std::string message = errorOf([&] { runtime.library().loadBuiltIn(); });
        EXPECT_NE(message.find(R"(c.json: symbol "C": children[0].symbol: unknown symbol "Gone")"), std::string::npos)
            << message;
    }
    fs::remove_all(dir);
}

// Read lazily, a built-in file's symbols are read as they are asked for or read ahead, each
// giving what reading the file whole gives; the whole is checked once the last is read.
TEST(LibraryFiles, LazyLoadReadsSymbolsWhenAskedAndChecksTheWholeAtTheEnd) {
    namespace fs = std::filesystem;
    const fs::path dir = assetsFolder("timeline-library-lazy");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / "library" / name) << text; };
    // The first A carries an unknown field and a string with braces and an escaped quote. A scan
    // that counted braces inside strings would cut the symbol in the wrong place, and one that
    // read the first A would fail on the field.
    write("a.json", "{\"symbols\":{\n\"A\":{\"children\":[{\"symbol\":\"B\",\"name\":\"b\"}],\"extra\":{\"s\":\"} \\\" {\"}},\n"
                    "\"Bad\":{\"kind\":\"nonsense\"},\n\"A\":{\"children\":[{\"symbol\":\"B\",\"name\":\"last\"}]}}}");
    write("b.json", R"({"symbols": {"B": {"art": [{"rect": [0, 0, 10, 10], "fill": "#ff0000"}]}}})");
    // Not the plain form (an escaped name): read whole at once.
    write("c.json", R"({"symbols": {"C\u0031": {"children": [{"symbol": "Gone"}]}}})");

    rt::RuntimeOptions o;
    o.assetsDir = dir.string();
    o.traceSink = [](std::string_view) {};
    {
        rt::Runtime runtime(o);
        rt::Library& lib = runtime.library();
        lib.loadBuiltIn(rt::Library::Reading::Lazy);
        EXPECT_EQ(lib.names(), (std::vector<std::string>{"A", "B", "Bad", "C1"}));
        // A counts once although it is written twice, which with B and Bad makes 3. C1 is missing
        // from the count because its file was read at once.
        EXPECT_EQ(lib.unreadCount(), 3u);
        // The last of a repeated name holds; braces and quotes in strings do not cut the symbol.
        const rt::SymbolDef* a = lib.find("A");
        ASSERT_TRUE(a);
        ASSERT_EQ(a->children.size(), 1u);
        EXPECT_EQ(a->children[0].name, "last");
        EXPECT_EQ(lib.unreadCount(), 2u);
        ASSERT_TRUE(lib.find("B"));
        EXPECT_EQ(lib.find("B")->art.size(), 1u);
        // A symbol's own errors come when it is read.
        std::string bad = errorOf([&] { lib.find("Bad"); });
        EXPECT_NE(bad.find(R"(a.json: symbol "Bad": kind: unknown kind "nonsense")"), std::string::npos) << bad;
        // A symbol defined again in a later file is refused at once, read or not.
        fs::path extra = dir / "extra.json";
        // The extra file lies beside the library folder, not in it, so loadBuiltIn does not pick
        // it up and the test decides when it is loaded.
        std::ofstream(extra) << R"({"symbols": {"Bad": {}}})";
        std::string again = errorOf([&] { lib.loadFile(extra.string()); });
        EXPECT_NE(again.find(R"(symbol "Bad": already defined in )"), std::string::npos) << again;
    }
    // Replaces the files for the second half: Bad is gone, so the one fault left is the unknown
    // child of C, which can only come from checking references.
    write("a.json", R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "D": {}}})");
    write("c.json", R"({"symbols": {"C": {"children": [{"symbol": "Gone"}]}}})");
    {
        rt::Runtime runtime(o);
        rt::Library& lib = runtime.library();
        lib.loadBuiltIn(rt::Library::Reading::Lazy);
        // Checking an extra file reads only what it names.
        fs::path extra = dir / "extra.json";
        std::ofstream(extra) << R"({"symbols": {"E": {"children": [{"symbol": "A"}]}}})";
        lib.loadFile(extra.string());
        // Follows E to A and A to B, reading those two on the way. C is not reached, so its broken
        // child raises no error yet, and it stays unread together with D.
        lib.validateRead();
        EXPECT_EQ(lib.unreadCount(), 2u);  // C and D
        // Read ahead a symbol at a time; the last slice checks the whole.
        std::string message = errorOf([&] {
            // The loop would end when readAhead returns true, but here the call that finishes the
            // reading throws from the final check, and errorOf catches that.
            while (!lib.readAhead(1)) {
            }
        });
        EXPECT_NE(message.find(R"(c.json: symbol "C": children[0].symbol: unknown symbol "Gone")"), std::string::npos)
            << message;
        // Both symbols were read before the check failed, so the error does not leave part of the
        // library unread.
        EXPECT_EQ(lib.unreadCount(), 0u);
    }
    fs::remove_all(dir);
}

// A run in real time reads the unread symbols between its ticks; a headless run, ticking back to
// back, reads only what it makes.
TEST(LibraryFiles, OnlyARunInRealTimeReadsAheadBetweenTicks) {
    namespace fs = std::filesystem;
    const fs::path dir = assetsFolder("timeline-library-ahead");
    std::ofstream(dir / "library" / "a.json") << R"({"symbols": {"A": {}, "B": {}, "C": {}}})";
    // The same folder is run both ways with a new runtime each time, so the headless option is the
    // only difference between the two counts.
    for (bool headless : {true, false}) {
        rt::RuntimeOptions o;
        o.assetsDir = dir.string();
        o.headless = headless;
        o.traceSink = [](std::string_view) {};
        rt::Runtime runtime(o);
        runtime.library().loadBuiltIn(rt::Library::Reading::Lazy);
        rt::FrameLoop loop(runtime);
        // The ticks go through the frame loop, where the reading between ticks takes place.
        // Nothing in these ticks asks for A, B or C, so a drop in the count can only come from
        // reading ahead.
        for (int i = 0; i < 3; ++i) loop.tick();
        EXPECT_EQ(runtime.library().unreadCount(), headless ? 3u : 0u) << (headless ? "headless" : "real time");
    }
    fs::remove_all(dir);
}

}  // namespace
