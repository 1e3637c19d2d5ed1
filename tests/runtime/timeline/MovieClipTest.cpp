#include "TimelineTestSupport.h"

#include "runtime/core/Error.h"
#include "runtime/display/Sprite.h"

using namespace timeline_test;
using rt::Event;
using rt::MovieClip;
using rt::Ref;

namespace {

// Root: a over the whole timeline, b on frame 2 only (below a), c from frame 4 (above a).
const char* kLibrary = R"({"symbols": {
  "Root": {"totalFrames": 4, "labels": {"intro": 1, "middle": 3, "end": 4},
           "children": [
             {"name": "a", "symbol": "Kid", "depth": 2},
             {"name": "b", "symbol": "Kid", "first": 2, "last": 2, "depth": 1},
             {"name": "c", "symbol": "Kid", "first": 4, "depth": 3}]},
  "Kid": {"totalFrames": 3},
  "Chime": {"kind": "sound", "sound": {"notes": [[880, 40]]}},
  "Plain": {"totalFrames": 4, "labels": {"intro": 1, "middle": 3, "end": 4}},
  "Stopper": {"totalFrames": 3, "actions": {"1": ["stop"]}},
  "Mover": {"totalFrames": 5,
            "children": [{"name": "m", "symbol": "Sprite", "x": 10,
                          "keys": [{"frame": 3, "x": 30}, {"frame": 5, "y": 7}]}]},
  "Actor": {"totalFrames": 5, "labels": {"loop": 2},
            "actions": {
              "2": [{"call": "reached", "target": "root", "args": [2]}, {"sound": "Chime"}],
              "3": [{"call": "missing"}, {"call": "reached", "target": "parent", "args": [3]}],
              "4": [{"gotoAndPlay": "loop"}, {"call": "reached", "args": [99]}],
              "5": [{"call": "ping", "target": "stage"}, {"call": "ping", "target": "root.actor"},
                    {"call": "reached", "target": "this.parent", "args": [5]}]}}
}})";

class MovieClipTest : public TimelineTest {
protected:
    void SetUp() override {
        load(kLibrary);
        runtime.library().validate();
        runtime.classes().registerClass<Scripted>("Root");
        runtime.classes().registerClass<Scripted>("Kid");
    }
    Ref<MovieClip> onStage(const std::string& symbol, const std::string& name) {
        auto clip = create(symbol, name);
        runtime.stage().addChild(clip);
        return clip;
    }
};

TEST_F(MovieClipTest, TickRunsScriptsAfterEnterFrameParentFirstAndKeepsSpans) {
    auto root = onStage("Root", "root");
    root->on(Event::ENTER_FRAME, std::string("enter"), [](Event&) { log().push_back("enter"); });
    root->on(Event::EXIT_FRAME, std::string("exit"), [](Event&) { log().push_back("exit"); });

    runtime.tick();  // nothing advances before its frame 1 ran
    EXPECT_EQ(takeLog(), Lines({"enter", "root:1", "a:1", "exit"}));
    auto a = kid(root, "a");
    ASSERT_TRUE(a);
    root->off(Event::ENTER_FRAME, std::string("enter"));
    root->off(Event::EXIT_FRAME, std::string("exit"));

    runtime.tick();  // b is constructed below a; its frame 1 follows the entered frames' scripts
    EXPECT_EQ(takeLog(), Lines({"root:2", "a:2", "b:1"}));
    auto b = kid(root, "b");
    ASSERT_TRUE(b);
    EXPECT_EQ(root->getChildAt(0), b);
    EXPECT_EQ(root->getChildAt(1), a);
    EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<Scripted>(b)->nameInConstructor, "b");

    runtime.tick();  // b's span ended
    EXPECT_EQ(takeLog(), Lines({"root:3", "a:3"}));
    EXPECT_FALSE(kid(root, "b"));
    EXPECT_EQ(b->parent(), nullptr);

    runtime.tick();
    EXPECT_EQ(takeLog(), Lines({"root:4", "a:1", "c:1"}));
    EXPECT_EQ(root->getChildAt(1), kid(root, "c"));

    runtime.tick();  // wrap: c leaves, a spans the loop and keeps its object
    EXPECT_EQ(takeLog(), Lines({"root:1", "a:2"}));
    EXPECT_FALSE(kid(root, "c"));
    EXPECT_EQ(kid(root, "a"), a);

    runtime.tick();  // back in b's span: a new object with the same name
    EXPECT_EQ(takeLog(), Lines({"root:2", "a:3", "b:1"}));
    ASSERT_TRUE(kid(root, "b"));
    EXPECT_NE(kid(root, "b"), b);
}

TEST_F(MovieClipTest, GotoInsideFrameScriptRunsNestedAndDropsAbandonedFrameOne) {
    auto root = onStage("Root", "root");
    MovieClip* r = root.get();
    root->addFrameScript(2, [r] {
        log().push_back("2 begin");
        r->gotoAndStop(4);
        log().push_back("2 end");
    });
    runtime.tick();
    takeLog();
    runtime.tick();
    // b was built on frame 2 but left with the go-to: its frame 1 never runs. c was built by
    // the go-to: its frame 1 runs inside it. a's script follows root's.
    EXPECT_EQ(takeLog(), Lines({"2 begin", "root:4", "c:1", "2 end", "a:2"}));
    EXPECT_EQ(root->currentFrame(), 4);
    EXPECT_FALSE(root->isPlaying());
    runtime.tick();
    EXPECT_EQ(takeLog(), Lines({"a:3", "c:2"}));
}

TEST_F(MovieClipTest, GotoFromCodeIsSynchronous) {
    auto root = onStage("Root", "root");
    takeLog();
    root->gotoAndStop("middle");  // root's own frame 1 is dropped; a's still waits
    EXPECT_EQ(takeLog(), Lines({"root:3"}));
    root->gotoAndStop(3);
    EXPECT_EQ(takeLog(), Lines{});
    root->gotoAndPlay(4);
    EXPECT_EQ(takeLog(), Lines({"root:4", "c:1"}));
    EXPECT_TRUE(root->isPlaying());
    runtime.tick();  // a's frame 1 runs at the first frame-script phase; c had its own already
    EXPECT_EQ(takeLog(), Lines({"root:1", "a:1"}));
}

TEST_F(MovieClipTest, CodeMadeClipRunsFrameOneOnceWhereverItIs) {
    struct Case {
        const char* what;
        std::function<void(MovieClip&)> before;
        Lines atOnce, afterTick, atEnd;  // atEnd: currentFrame as text after a second tick
    };
    std::vector<Case> cases = {
        {"untouched", [](MovieClip&) {}, {}, {"k:1"}, {"1"}},
        {"go-to frame 1", [](MovieClip& k) { k.gotoAndStop(1); }, {"k:1"}, {}, {"1"}},
        {"go-to frame 2", [](MovieClip& k) { k.gotoAndStop(2); }, {"k:2"}, {}, {"2"}},
        {"go-to frame 1 twice", [](MovieClip& k) { k.gotoAndPlay(1); k.gotoAndPlay(1); }, {"k:1"}, {}, {"1"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto k = create("Kid", "k");  // off the stage: never advances
        takeLog();
        c.before(*k);
        EXPECT_EQ(takeLog(), c.atOnce);
        runtime.tick();
        EXPECT_EQ(takeLog(), c.afterTick);
        runtime.tick();
        EXPECT_EQ(takeLog(), Lines{});
        EXPECT_EQ(Lines{std::to_string(k->currentFrame())}, c.atEnd);
    }
    // On the stage it shows frame 1 for one tick, then plays.
    auto k = onStage("Kid", "k");
    takeLog();
    runtime.tick();
    runtime.tick();
    EXPECT_EQ(takeLog(), Lines({"k:1", "k:2"}));
}

TEST_F(MovieClipTest, FrameOneCanStopANewClip) {
    auto byAction = onStage("Stopper", "s");
    auto byScript = onStage("Kid", "k");
    MovieClip* k = byScript.get();
    byScript->addFrameScript(1, [k] { k->stop(); });
    for (int i = 0; i < 3; ++i) runtime.tick();
    EXPECT_EQ(byAction->currentFrame(), 1);
    EXPECT_FALSE(byAction->isPlaying());
    EXPECT_EQ(byScript->currentFrame(), 1);
    byAction->play();
    runtime.tick();
    EXPECT_EQ(byAction->currentFrame(), 2);
}

TEST_F(MovieClipTest, LabelsRangesAndStepping) {
    auto clip = create("Plain");
    EXPECT_EQ(clip->currentLabel(), "intro");
    EXPECT_EQ(clip->currentFrameLabel(), "intro");
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->currentLabel(), "intro");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    auto labels = clip->currentLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].name, "intro");
    EXPECT_EQ(labels[1].name, "middle");
    EXPECT_EQ(labels[2].frame, 4);

    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(clip->currentLabel(), "end");
    clip->gotoAndStop(rt::Value("2"));  // a number as text names that frame
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_THROW(clip->gotoAndStop(0), rt::ArgumentError);
    EXPECT_THROW(clip->gotoAndPlay(-3), rt::ArgumentError);
    EXPECT_THROW(clip->gotoAndStop("nope"), rt::ArgumentError);
    EXPECT_THROW(clip->gotoAndPlay(rt::Value()), rt::ArgumentError);
    EXPECT_EQ(clip->currentFrame(), 2);

    clip->gotoAndPlay("end");
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    clip->gotoAndPlay(2);
    clip->prevFrame();
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());

    rt::Value v;
    ASSERT_TRUE(clip->getProperty("currentFrame", v));
    EXPECT_EQ(v.toInt(), 1);
    ASSERT_TRUE(clip->getProperty("currentLabel", v));
    EXPECT_EQ(v.toString(), "intro");
}

TEST_F(MovieClipTest, AddFrameScriptReplacesAndEmptyRemoves) {
    auto clip = create("Plain");
    clip->addFrameScript(2, [] { log().push_back("first"); });
    clip->addFrameScript(2, [] { log().push_back("second"); });
    clip->gotoAndStop(2);
    clip->addFrameScript(3, [] { log().push_back("three"); });
    clip->addFrameScript(3, nullptr);
    clip->gotoAndStop(3);
    EXPECT_EQ(takeLog(), Lines({"second"}));
}

TEST_F(MovieClipTest, FrameActionsCallStepAndSkipMissingSounds) {
    auto holder = onStage("Plain", "holder");
    holder->stop();
    auto actor = create("Actor", "actor");
    holder->addChild(actor);
    auto reached = [](const std::string& who) {
        return [who](const std::vector<rt::Value>& args) {
            log().push_back(who + (args.empty() ? "" : " " + args[0].toString()));
            return rt::Value();
        };
    };
    holder->defineMember("reached", reached("reached"));
    holder->defineMember("ping", reached("holder ping"));
    actor->defineMember("ping", reached("actor ping"));
    runtime.stage().defineMember("ping", reached("stage ping"));

    runtime.tick();  // frame 1
    runtime.tick();  // 2: the root's member, then the sound
    EXPECT_EQ(takeLog(), Lines({"reached 2"}));
    EXPECT_FALSE(traced("@error"));
    runtime.tick();  // 3: the missing member is traced and the next action still runs
    EXPECT_EQ(takeLog(), Lines({"reached 3"}));
    EXPECT_TRUE(traced("@error"));
    EXPECT_TRUE(traced("missing"));
    runtime.tick();  // 4: the go-to runs frame 2 nested and the rest of frame 4 is skipped
    EXPECT_EQ(takeLog(), Lines({"reached 2"}));
    EXPECT_EQ(actor->currentFrame(), 2);
    actor->gotoAndStop(5);
    EXPECT_EQ(takeLog(), Lines({"stage ping", "actor ping", "reached 5"}));
}

TEST_F(MovieClipTest, KeyframesApplyWhenReachedAndCodeChildrenStay) {
    auto mover = onStage("Mover", "mover");
    auto m = kid<rt::DisplayObject>(mover, "m");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->x(), 10);
    runtime.tick();  // frame 1
    runtime.tick();  // frame 2: no key here, code may move it
    m->setX(99);
    runtime.tick();  // frame 3: its key
    EXPECT_EQ(m->x(), 30);
    m->setX(5);
    runtime.tick();  // frame 4: still the key of frame 3, which was applied already
    EXPECT_EQ(m->x(), 5);
    runtime.tick();  // frame 5: keys carry what they do not name
    EXPECT_EQ(m->x(), 30);
    EXPECT_EQ(m->y(), 7);
    mover->gotoAndStop(1);
    EXPECT_EQ(m->x(), 10);
    EXPECT_EQ(m->y(), 0);
    EXPECT_EQ(kid<rt::DisplayObject>(mover, "m"), m);

    // Code's children are never removed, and timeline children are placed below them.
    auto root = onStage("Root", "root");
    auto mine = rt::make<rt::Sprite>();
    root->addChild(mine);
    for (int i = 0; i < 4; ++i) runtime.tick();
    auto c = kid(root, "c");
    ASSERT_TRUE(c);
    EXPECT_LT(root->getChildIndex(c.get()), root->getChildIndex(mine.get()));
    for (int i = 0; i < 4; ++i) runtime.tick();
    EXPECT_EQ(mine->parent(), root.get());
}

TEST_F(MovieClipTest, ChildRemovedByCodeIsNotRebuiltWithinItsSpan) {
    auto root = onStage("Root", "root");
    auto a = kid(root, "a");
    root->removeChild(a);
    runtime.tick();
    runtime.tick();
    EXPECT_FALSE(kid(root, "a"));
    root->gotoAndStop(1);  // a's span holds frame 1 too: still not rebuilt
    EXPECT_FALSE(kid(root, "a"));
}

TEST_F(MovieClipTest, ArrivalHookAndAbsorbedScriptFailures) {
    auto clip = onStage("Plain", "p");
    std::vector<int> arrived;
    clip->onFrameArrived = [&arrived](int f) { arrived.push_back(f); };
    clip->addFrameScript(1, [] { throw rt::TypeError("boom"); });
    MovieClip* p = clip.get();
    clip->addFrameScript(2, [p] { log().push_back("two " + std::to_string(p->currentFrame())); });
    runtime.tick();  // frame 1 (constructed, not arrived): its failure is traced only
    EXPECT_TRUE(traced("boom"));
    runtime.tick();
    clip->gotoAndStop(2);  // already there: no arrival, no script
    clip->gotoAndStop("end");
    EXPECT_EQ(arrived, (std::vector<int>{2, 4}));
    EXPECT_EQ(takeLog(), Lines({"two 2"}));
}

TEST_F(TimelineTest, ChildrenEnterInDepthOrderAboveCaptionsAndBelowCodeChildren) {
    load(R"({"symbols": {"Depths": {"totalFrames": 3, "art": [{"caption": "T", "box": [0, 0, 10, 10]}],
      "children": [{"name": "hi", "symbol": "Shape", "depth": 10},
                   {"name": "mid", "symbol": "Shape", "depth": 5, "first": 2},
                   {"name": "lo", "symbol": "Shape", "depth": 1, "first": 3},
                   {"name": "eq", "symbol": "Shape", "depth": 5, "first": 3}]}}})");
    auto clip = create("Depths");
    auto names = [&] {
        Lines out;
        for (int i = 0; i < clip->numChildren(); ++i) out.push_back(clip->getChildAt(i)->name());
        return out;
    };
    auto mine = rt::make<rt::Sprite>();
    mine->setName("mine");
    clip->addChild(mine);
    EXPECT_EQ(names(), Lines({"caption", "hi", "mine"}));
    clip->gotoAndStop(2);  // below a deeper child
    EXPECT_EQ(names(), Lines({"caption", "mid", "hi", "mine"}));
    clip->gotoAndStop(3);  // lowest just above the caption; an equal depth above the earlier one
    EXPECT_EQ(names(), Lines({"caption", "lo", "mid", "eq", "hi", "mine"}));
}

TEST_F(TimelineTest, FramesThatGoToEachOtherStopWithOneError) {
    load(R"({"symbols": {
      "Numbers": {"totalFrames": 2, "actions": {"1": [{"gotoAndStop": 2}], "2": [{"gotoAndStop": 1}]}},
      "Labels": {"totalFrames": 3, "labels": {"a": 1, "b": 3},
                 "actions": {"1": [{"gotoAndPlay": "b"}, {"gotoAndPlay": "b"}], "3": [{"gotoAndPlay": "a"}]}},
      "Coded": {"totalFrames": 2}
    }})");
    auto errors = [&] {
        int n = 0;
        for (auto& l : runtime.traceLines()) n += l.find("@error RangeError: go-tos nested deeper than") == 0;
        return n;
    };
    for (const char* symbol : {"Numbers", "Labels", "Coded"}) {
        SCOPED_TRACE(symbol);
        int before = errors();
        auto clip = create(symbol);
        MovieClip* c = clip.get();
        if (std::string(symbol) == "Coded") {
            clip->addFrameScript(1, [c] { c->gotoAndStop(2); });
            clip->addFrameScript(2, [c] { c->gotoAndStop(1); });
        }
        runtime.stage().addChild(clip);
        runtime.tick();  // the pending frame-1 script starts the chain
        EXPECT_EQ(errors(), before + 1);
        runtime.stage().removeChild(clip);
    }
}

// --- construction order: placed, then frame 1, then added

using Where = std::pair<double, double>;
Where at(const rt::DisplayObject* o) { return o ? Where{o->x(), o->y()} : Where{-1, -1}; }

// Records where it stands as its constructor and its frame-1 script see it.
class PlacedClip : public MovieClip {
public:
    PlacedClip() : inConstructor(at(this)) {
        addFrameScript(1, [this] { inFrameOne = at(this); });
    }
    Where inConstructor, inFrameOne{-1, -1};
};
class PlacedSprite : public rt::Sprite {
public:
    PlacedSprite() : inConstructor(at(this)) {}
    Where inConstructor;
};
// Records where its new parent stands when it is added (as game clips note a home position).
class Probe : public rt::Sprite {
public:
    Probe() {
        on(Event::ADDED, std::string("probe"), [this](Event& e) {
            if (e.target() == this) parentAtAdded = at(parent());
        });
    }
    Where parentAtAdded{-1, -1};
};

TEST_F(TimelineTest, TimelineChildIsPlacedBeforeItsConstructorAndFrameOneRun) {
    load(R"({"symbols": {
      "Scene": {"children": [{"name": "horse", "symbol": "Horse", "x": 120, "y": 40},
                             {"name": "tray", "symbol": "Tray", "x": 5, "y": 6},
                             {"name": "late", "symbol": "Horse", "first": 2, "x": 7,
                              "keys": [{"frame": 3, "x": 8}]}],
                "totalFrames": 3},
      "Horse": {"children": [{"name": "probe", "symbol": "Probe"}]},
      "Tray": {"kind": "sprite", "children": [{"name": "tool", "symbol": "Tool", "x": 300, "y": 200}]},
      "Tool": {"kind": "sprite", "children": [{"name": "probe", "symbol": "Probe"}]}
    }})");
    runtime.classes().registerClass<PlacedClip>("Horse");
    runtime.classes().registerClass<PlacedSprite>("Tool");
    runtime.classes().registerClass<Probe>("Probe");
    runtime.library().validate();
    auto scene = create("Scene", "scene");
    runtime.stage().addChild(scene);

    // A clip child: its constructor and its own frame-1 children already see the placement.
    auto horse = kid<PlacedClip>(scene, "horse");
    ASSERT_TRUE(horse);
    EXPECT_EQ(horse->inConstructor, Where(120, 40));
    EXPECT_EQ(kid<Probe>(horse, "probe")->parentAtAdded, Where(120, 40));
    runtime.tick();  // the pending frame-1 scripts
    EXPECT_EQ(horse->inFrameOne, Where(120, 40));

    // A sprite's child (the sprite path) is placed the same way.
    auto tray = std::dynamic_pointer_cast<rt::Sprite>(scene->getChildByName("tray"));
    ASSERT_TRUE(tray);
    auto tool = std::dynamic_pointer_cast<PlacedSprite>(tray->getChildByName("tool"));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->inConstructor, Where(300, 200));
    auto toolProbe = std::dynamic_pointer_cast<Probe>(tool->getChildByName("probe"));
    ASSERT_TRUE(toolProbe);
    EXPECT_EQ(toolProbe->parentAtAdded, Where(300, 200));

    // A child whose span begins later gets the key in force at that frame; a go-to past it too.
    runtime.tick();
    auto late = kid<PlacedClip>(scene, "late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->inConstructor, Where(7, 0));
    scene->gotoAndStop(1);
    scene->gotoAndStop(3);
    late = kid<PlacedClip>(scene, "late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->inConstructor, Where(8, 0));
}

}  // namespace
