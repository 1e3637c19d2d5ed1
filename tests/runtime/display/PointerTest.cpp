// Pointer targets, over/out order, clicks, drags, keys, lifecycle and hit tests.
#include <cmath>
#include <functional>

#include "DisplaySupport.h"
#include "runtime/display/Shape.h"
#include "runtime/events/Event.h"
#include "runtime/platform/NativeApplication.h"

using namespace displaytest;
using rt::MouseEvent;
using rt::Point;
using rt::Ref;
using rt::Sprite;
using Lines = std::vector<std::string>;

namespace {

// pointerTarget answers null when it finds no object under the point; that gets a name of its own
// here so cases can list it like the others.
std::string targetName(const Ref<rt::InteractiveObject>& t) {
    return t ? t->name() : "(stage)";
}

// back: 0..200 square. panel at 50,50: a 100 x 100 Shape as its art, button at 20,20 (40 x 40)
// holding icon at 5,5 (10 x 10) and a hidden zone at 100,100 (20 x 20, stage 170..190), and far
// at 150,150 (10 x 10), so that the panel's bounds reach over empty space.
struct Scene {
    // The references let a case's setup reach into the tree and change one part after it is built.
    Ref<Sprite> back, panel, button, icon, far, zone;
    Ref<rt::Shape> art;
};

// On the stage the art covers 50..150, the button 70..110, the icon 75..85 and far 200..210.
// Children added later lie on top, so the button has to follow the art and the panel has to follow
// back; otherwise the larger squares would take the points meant for the smaller ones.
Scene buildScene(rt::Stage& stage) {
    Scene s;
    s.back = DisplayTest::box("back", 0, 0, 200, 200);
    s.panel = DisplayTest::named("panel");
    s.panel->setX(50);
    s.panel->setY(50);
    // A Shape and not a Sprite, so that a hit on it has to be credited to the panel that contains
    // it.
    s.art = rt::make<rt::Shape>();
    s.art->graphics().beginFill(0xff0000);
    s.art->graphics().drawRect(0, 0, 100, 100);
    s.panel->addChild(s.art);
    s.button = DisplayTest::box("button", 20, 20, 40, 40);
    s.icon = DisplayTest::box("icon", 5, 5, 10, 10);
    s.button->addChild(s.icon);
    // Hidden: a hit area counts by its shape alone.
    s.zone = DisplayTest::box("zone", 100, 100, 20, 20);
    s.zone->setVisible(false);
    s.button->addChild(s.zone);
    s.panel->addChild(s.button);
    s.far = DisplayTest::box("far", 150, 150, 10, 10);
    s.panel->addChild(s.far);
    stage.addChild(s.back);
    stage.addChild(s.panel);
    return s;
}

}  // namespace

// Asks for the target at a point after one change to the scene. The point (78, 78) is (28, 28) in
// the panel, (8, 8) in the button and (3, 3) in the icon, so it lies in all three and shows who
// takes over when one steps aside. The point (60, 60) touches just the panel's art, and (170, 170)
// is within the panel's bounds but on none of its visible shapes.
TEST_F(DisplayTest, PointerTargetFollowsMouseEnabledMouseChildrenAlphaAndVisibility) {
    struct Case {
        const char* what;
        double x, y;
        std::function<void(Scene&)> setup;
        const char* target;
    };
    auto none = [](Scene&) {};
    auto turned = [](Scene& s) {
        s.panel->setX(200);
        s.panel->setY(0);
        s.panel->setRotation(90);
        s.panel->setScaleX(2);
        s.panel->setScaleY(2);
        // back would catch the points that miss the panel; hidden, a miss reads as the stage. For
        // example (140, 60) gives u = 60 / 2 = 30 and v = (200 - 140) / 2 = 30, inside the icon's
        // 25..35, while (78, 250) gives u = 125, past the art's 100.
        s.back->setVisible(false);
    };
    const std::vector<Case> cases = {
        {"innermost sprite", 78, 78, none, "icon"},
        {"a disabled child lets its parent take it", 78, 78, [](Scene& s) { s.icon->setMouseEnabled(false); },
         "button"},
        {"mouseChildren false: the container for its content", 78, 78,
         [](Scene& s) { s.button->setMouseChildren(false); }, "button"},
        {"a disabled container with closed children passes through to the art below", 78, 78,
         [](Scene& s) {
             // Closing the children hides the icon as a target, and disabling takes the button out
             // as well. The search then goes on to what lies beneath, the art, which counts for
             // the panel.
             s.button->setMouseChildren(false);
             s.button->setMouseEnabled(false);
         },
         "panel"},
        {"a shape is hit for its container", 60, 60, none, "panel"},
        {"a disabled container's shape is transparent", 60, 60,
         [](Scene& s) { s.panel->setMouseEnabled(false); }, "back"},
        {"children of a disabled container still take it", 78, 78,
         [](Scene& s) { s.panel->setMouseEnabled(false); }, "icon"},
        {"mouseChildren false on the outer container", 78, 78,
         [](Scene& s) { s.panel->setMouseChildren(false); }, "panel"},
        {"closed and disabled: the object below", 78, 78,
         [](Scene& s) {
             // With its children closed and itself disabled the panel offers no target, so even
             // the icon at this point is passed over and back is reached.
             s.panel->setMouseChildren(false);
             s.panel->setMouseEnabled(false);
         },
         "back"},
        {"alpha 0 still takes the pointer", 78, 78, [](Scene& s) { s.icon->setAlpha(0); }, "icon"},
        {"alpha 0 on the container too", 78, 78, [](Scene& s) { s.panel->setAlpha(0); }, "icon"},
        {"an invisible child does not", 78, 78, [](Scene& s) { s.icon->setVisible(false); }, "button"},
        {"an invisible container hides its whole content", 78, 78,
         [](Scene& s) { s.panel->setVisible(false); }, "back"},
        {"inside the bounds but off every shape", 170, 170, none, "back"},
        {"over nothing: the stage", 250, 250, none, "(stage)"},
        {"a hidden child is no target", 175, 175, none, "back"},
        {"a hit area takes the pointer where it lies, even hidden", 175, 175,
         [](Scene& s) { s.button->hitArea = s.zone; }, "button"},
        {"a hit area replaces the sprite's own shape", 78, 78, [](Scene& s) { s.button->hitArea = s.zone; },
         "panel"},
        {"a disabled sprite with a hit area takes nothing", 175, 175,
         [](Scene& s) {
             // The hit area changes where the button can be hit, not whether it takes the pointer,
             // so disabling it still wins.
             s.button->hitArea = s.zone;
             s.button->setMouseEnabled(false);
         },
         "back"},
        {"a squashed object takes nothing", 78, 78, [](Scene& s) { s.icon->setScaleX(0); }, "button"},
        {"a squashed container takes nothing", 60, 60, [](Scene& s) { s.panel->setScaleY(0); }, "back"},
        // Turned a quarter and doubled at (200, 0): panel (u, v) -> stage (200 - 2v, 2u).
        {"turned and scaled: the icon's centre", 140, 60, turned, "icon"},
        {"turned and scaled: the button beside the icon", 100, 100, turned, "button"},
        {"turned and scaled: the panel's art", 40, 20, turned, "panel"},
        {"turned and scaled: off the turned art", 78, 250, turned, "(stage)"},
    };
    for (const auto& c : cases) {
        // A runtime of its own for each case, so that one setup's hidden or disabled parts do not
        // carry over to the next.
        rt::Runtime fresh{quiet()};
        Scene scene = buildScene(fresh.stage());
        c.setup(scene);
        EXPECT_EQ(targetName(fresh.stage().pointerTarget(c.x, c.y)), c.target) << c.what;
    }
}

// Walks the pointer over a parent, its child and a separate box, and compares the order of events
// at each stop. Over and out bubble, so a also logs the ones that b gets, marked with "<-b". Roll
// events do not bubble and follow the whole subtree: going from a to its child b sends a mouseOut
// but no rollOut, because the pointer has not left a's tree.
TEST_F(DisplayTest, OverOutAndRollEventsInOrder) {
    auto a = box("a", 0, 0, 100, 100), b = box("b", 10, 10, 30, 30), c = box("c", 200, 0, 50, 50);
    a->addChild(b);
    stage.addChild(a);
    stage.addChild(c);
    const std::vector<std::string> types = {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT,
                                            MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT};
    for (auto* o : {a.get(), b.get(), c.get()}) recordAll(*o, types);
    struct Step {
        double x, y;
        Lines expected;
    };
    // A step starts where the one before ended, so their order matters. Moving within the same
    // target, as from (20, 20) to (25, 25), sends none of the four events.
    const std::vector<Step> steps = {
        {300, 300, {}},
        {50, 50, {"a:rollOver", "a:mouseOver"}},
        {20, 20, {"a:mouseOut", "b:rollOver", "b:mouseOver", "a:mouseOver<-b"}},
        {25, 25, {}},
        {60, 60, {"b:mouseOut", "a:mouseOut<-b", "b:rollOut", "a:mouseOver"}},
        {20, 20, {"a:mouseOut", "b:rollOver", "b:mouseOver", "a:mouseOver<-b"}},
        // To a sibling tree: out bubbles, roll-outs inner first, then the new object's roll-over and over.
        {220, 20, {"b:mouseOut", "a:mouseOut<-b", "b:rollOut", "a:rollOut", "c:rollOver", "c:mouseOver"}},
        {300, 300, {"c:mouseOut", "c:rollOut"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // The listeners append to one log, so it is emptied before the move to hold that step's
        // events alone.
        log.clear();
        stage.pointerMove(steps[i].x, steps[i].y);
        EXPECT_EQ(log, steps[i].expected) << "step " << i;
    }

    // The related object is the one on the other side of the change.
    stage.pointerMove(20, 20);
    // Null to begin with, so an event that does not arrive fails the comparison. The move to (20,
    // 20) just before made b the current target; the next one leaves it for c.
    rt::InteractiveObject *outRelated = nullptr, *overRelated = nullptr;
    b->on(MouseEvent::MOUSE_OUT, "rel",
          [&](rt::Event& e) { outRelated = static_cast<MouseEvent&>(e).relatedObject; });
    c->on(MouseEvent::MOUSE_OVER, "rel",
          [&](rt::Event& e) { overRelated = static_cast<MouseEvent&>(e).relatedObject; });
    stage.pointerMove(220, 20);
    EXPECT_EQ(outRelated, c.get());
    EXPECT_EQ(overRelated, b.get());
}

// Presses at a path's first point and releases at its last. A click follows when both ends have
// the same target, whatever lies between; otherwise the pressed object gets releaseOutside in its
// place. A parent does not count as the same object as its child, but the empty stage matches
// itself, so a press and release over nothing click the stage.
TEST_F(DisplayTest, ClickNeedsDownAndUpOnTheSameObject) {
    struct Case {
        const char* what;
        std::vector<Point> path;  // down at the first point, moves, up at the last
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"down and up on a",
         {{50, 50}, {60, 60}},
         {"stage:mouseDown<-a", "stage:mouseUp<-a", "stage:click<-a"}},
        {"moved away before the release",
         {{50, 50}, {220, 20}},
         {"stage:mouseDown<-a", "stage:mouseUp<-c", "a:releaseOutside"}},
        {"away and back again",
         {{50, 50}, {220, 20}, {50, 50}},
         {"stage:mouseDown<-a", "stage:mouseUp<-a", "stage:click<-a"}},
        {"down on a child, up on its parent",
         {{20, 20}, {80, 80}},
         {"stage:mouseDown<-b", "stage:mouseUp<-a", "b:releaseOutside"}},
        {"down and up over nothing",
         {{300, 300}, {310, 300}},
         {"stage:mouseDown", "stage:mouseUp", "stage:click"}},
        {"down over nothing, up on a", {{300, 300}, {50, 50}}, {"stage:mouseDown", "stage:mouseUp<-a"}},
    };
    for (const auto& c : cases) {
        rt::Runtime fresh{quiet()};
        auto& st = fresh.stage();
        // The log names an unnamed object by its class, so the stage gets the name that the
        // expected lines use.
        st.setName("stage");
        auto a = box("a", 0, 0, 100, 100), b = box("b", 10, 10, 30, 30), cc = box("c", 200, 0, 50, 50);
        a->addChild(b);
        st.addChild(a);
        st.addChild(cc);
        // The log belongs to the fixture and lasts over the cases, unlike the runtime, which is
        // new for each.
        log.clear();
        // Listening on the stage is enough for these three, since they bubble up to it and the log
        // shows their origin after the arrow.
        recordAll(st, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
        // Recorded on the boxes themselves. a listens as well, yet a press on b logs b's line
        // alone, which shows that releaseOutside does not bubble. The stage is not listened to, so
        // a press that starts over nothing leaves no such line.
        for (auto* o : {a.get(), b.get(), cc.get()}) record(*o, MouseEvent::RELEASE_OUTSIDE);
        st.pointerDown(c.path.front().x, c.path.front().y);
        // Covers the points between the ends, so a path of two points has no move and the release
        // itself brings the new position. Writing i + 1 < size avoids subtracting from an unsigned
        // size.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) st.pointerMove(c.path[i].x, c.path[i].y);
        st.pointerUp(c.path.back().x, c.path.back().y);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(DisplayTest, StageHearsEveryMoveAndUpWithPointerFields) {
    // a: 100 x 50 box turned a quarter and doubled at (400, 100): a (u, v) -> (400 - 2v, 100 + 2u).
    auto a = box("a", 400, 100, 100, 50);
    a->setRotation(90);
    a->setScaleX(2);
    a->setScaleY(2);
    stage.addChild(a);
    std::vector<MouseEvent> seen;
    // Stores copies of the events, so that their fields and target can be compared once the
    // pointer calls are over.
    auto keep = [&](rt::Event& e) { seen.push_back(static_cast<MouseEvent&>(e)); };
    for (const auto& type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP})
        stage.addEventListener(type, rt::ListenerId::keyed("keep"), keep);

    stage.pointerMove(900, 700);  // over nothing
    // Through the box's inverse: u = (120 - 100) / 2 = 10 and v = (400 - 380) / 2 = 10.
    stage.pointerDown(380, 120);  // a (10, 10)
    stage.pointerMove(1000, 20);  // dragged out, button held
    stage.pointerUp(1200, 760);   // released over nothing
    // An ASSERT, because the loop below indexes seen by position and a missing event would take it
    // past the end.
    ASSERT_EQ(seen.size(), 4u);
    struct Want {
        std::string type;
        double stageX, stageY, localX, localY;
        bool buttonDown;
        rt::EventDispatcher* target;
    };
    // Over nothing the stage is the target and the local coordinates equal the stage's. buttonDown
    // tells the state after the change: already true in the press, already false in the release.
    const std::vector<Want> want = {
        {MouseEvent::MOUSE_MOVE, 900, 700, 900, 700, false, &stage},
        {MouseEvent::MOUSE_DOWN, 380, 120, 10, 10, true, a.get()},
        {MouseEvent::MOUSE_MOVE, 1000, 20, 1000, 20, true, &stage},
        {MouseEvent::MOUSE_UP, 1200, 760, 1200, 760, false, &stage},
    };
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type(), want[i].type);
        EXPECT_DOUBLE_EQ(seen[i].stageX, want[i].stageX);
        EXPECT_DOUBLE_EQ(seen[i].stageY, want[i].stageY);
        // Local values come through an inverse matrix with a rotation in it and may be off in the
        // last digits.
        EXPECT_NEAR(seen[i].localX, want[i].localX, 1e-9);
        EXPECT_NEAR(seen[i].localY, want[i].localY, 1e-9);
        EXPECT_EQ(seen[i].buttonDown, want[i].buttonDown);
        EXPECT_EQ(seen[i].target(), want[i].target);
    }
    EXPECT_FALSE(stage.buttonDown());

    // Input that is not a number is ignored.
    seen.clear();
    stage.pointerMove(NAN, 10);
    stage.pointerDown(10, INFINITY);
    EXPECT_TRUE(seen.empty());
    // The whole input is dropped when one coordinate is bad: the finite 10 is not taken over
    // either, and the pointer stays at the last release.
    EXPECT_EQ(stage.pointer(), (Point{1200, 760}));
}

TEST_F(DisplayTest, DragFollowsThePointerWithinBounds) {
    struct Case {
        const char* what;
        bool lockCenter;
        // Limits for the sprite's own x and y, not for the pointer or the sprite's edges: in the
        // clamped case 400 - 10 = 390 is cut to 150, though the box then reaches to 170. A
        // negative size is turned round first, so 100 with -50 means 50..100.
        std::optional<rt::Rectangle> bounds;
        // The drag has to work in the parent's units. Grabbed at parent (105, 110), the sprite at
        // (100, 100) has the offset (5, 10); the pointer at (360, 420) is parent (155, 210), which
        // puts the sprite at (150, 200).
        bool scaledParent;  // parent at (50, 0) scaled 2: parent point = ((x - 50) / 2, y / 2)
        Point to;
        // Without lockCenter the distance at the grab is kept: (110, 120) less (100, 100) is (10,
        // 20), so the pointer at (200, 300) leaves the sprite at (190, 280).
        Point expected;  // the sprite's x, y in its parent
    };
    // The sprite starts at (100, 100) in its parent; the pointer grabs it at stage (110, 120)
    // (in the scaled parent: stage (260, 220), parent (105, 110)).
    const std::vector<Case> cases = {
        {"keeps the grab offset", false, std::nullopt, false, {200, 300}, {190, 280}},
        {"lock centre puts its origin on the pointer", true, std::nullopt, false, {200, 300}, {200, 300}},
        {"clamped to the bounds", false, rt::Rectangle{0, 0, 150, 150}, false, {400, 400}, {150, 150}},
        {"clamped on the low side", false, rt::Rectangle{0, 0, 150, 150}, false, {-50, 50}, {0, 30}},
        {"bounds of negative size are turned round",
         true,
         rt::Rectangle{100, 100, -50, -50},
         false,
         {0, 300},
         {50, 100}},
        {"in the parent's space", true, std::nullopt, true, {150, 100}, {50, 50}},
        {"offset in the parent's space", false, std::nullopt, true, {360, 420}, {150, 200}},
        {"bounds in the parent's space", true, rt::Rectangle{0, 0, 60, 60}, true, {400, 400}, {60, 60}},
    };
    for (const auto& c : cases) {
        rt::Runtime fresh{quiet()};
        auto& st = fresh.stage();
        auto parent = named("parent");
        if (c.scaledParent) {
            parent->setX(50);
            parent->setScaleX(2);
            parent->setScaleY(2);
        }
        st.addChild(parent);
        auto s = box("s", 100, 100, 20, 20);
        parent->addChild(s);
        // Has to come before startDrag, since the grab offset is measured from where the pointer
        // is at that moment.
        st.pointerMove(c.scaledParent ? 260 : 110, c.scaledParent ? 220 : 120);
        s->startDrag(c.lockCenter, c.bounds);
        st.pointerMove(c.to.x, c.to.y);
        EXPECT_NEAR(s->x(), c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(s->y(), c.expected.y, 1e-9) << c.what;
        s->stopDrag();
        // One more move after stopDrag, well away from the last point, would shift the sprite if
        // the drag still held.
        st.pointerMove(c.to.x + 33, c.to.y + 33);
        EXPECT_NEAR(s->x(), c.expected.x, 1e-9) << c.what << ": stopped";
    }
}

// A second startDrag takes the drag over, and a drag that ends leaves behind what lay beneath it
// as the drop target. lockCenter is used throughout, so a dragged sprite's x and y equal the
// pointer's and can be compared exactly.
TEST_F(DisplayTest, OneDragAtATimeAndTheDropTarget) {
    auto target = box("target", 500, 500, 100, 100);
    auto s1 = box("s1", 0, 0, 20, 20), s2 = box("s2", 100, 0, 20, 20);
    for (auto& o : {target, s1, s2}) stage.addChild(o);
    stage.pointerMove(10, 10);
    s1->startDrag(true);
    EXPECT_EQ(stage.dragging(), s1.get());
    // s1 now lies under the pointer itself, on top of target, so the search for the drop target
    // has to skip the dragged sprite.
    stage.pointerMove(550, 550);
    s2->startDrag(true);  // ends s1's drag where it is, over the target
    EXPECT_EQ(stage.dragging(), s2.get());
    EXPECT_EQ(s1->dropTarget(), target) << "the dragged object itself is not its drop target";
    stage.pointerMove(900, 50);
    // s1 stays where its drag was ended; the last move reached s2 alone.
    EXPECT_EQ(s1->x(), 550);
    EXPECT_EQ(s2->x(), 900);
    s1->stopDrag();  // not dragging: changes nothing
    EXPECT_EQ(stage.dragging(), s2.get());
    s2->stopDrag();
    EXPECT_EQ(stage.dragging(), nullptr);
    // s2 is itself at this point, so null also shows that it was not counted.
    EXPECT_EQ(s2->dropTarget(), nullptr) << "over nothing";
    // A drag goes on through presses and releases until stopDrag.
    s1->startDrag(true);
    stage.pointerDown(520, 520);
    stage.pointerUp(530, 540);
    // The press and release carry their own positions, and the drag follows them without a
    // separate move: the sprite ends at the release point.
    EXPECT_EQ(s1->x(), 530);
    EXPECT_EQ(s1->y(), 540);
    s1->stopDrag();
}

// Follows one key after another to its target: the stage without a focus, the focused object with
// one, and the stage again once the focus has left the tree. The calls answer true unless a
// listener prevented the default.
TEST_F(DisplayTest, KeysGoToTheFocusOrTheStage) {
    auto field = named("field");
    auto inner = named("inner");
    field->addChild(inner);
    stage.addChild(field);
    stage.setName("stage");
    recordAll(stage, {rt::KeyboardEvent::KEY_DOWN, rt::KeyboardEvent::KEY_UP});
    // Filled in pairs of keyCode and charCode, from key-down events alone; the key-up of 66
    // therefore leaves no trace in it.
    std::vector<unsigned> codes;
    stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerId::keyed("codes"), [&](rt::Event& e) {
        auto& k = static_cast<rt::KeyboardEvent&>(e);
        codes.push_back(k.keyCode);
        codes.push_back(k.charCode);
    });
    EXPECT_TRUE(stage.keyDown(65, 'a'));
    stage.focus = inner;
    // Sent to inner and bubbled up, which is why the stage's line ends in "<-inner".
    EXPECT_TRUE(stage.keyUp(66, 'b'));
    // inner is still a child of field, so having a parent does not make it a valid focus; what
    // counts is whether it is still connected to the stage.
    stage.removeChild(field);  // focus off the stage: keys go to the stage again
    EXPECT_TRUE(stage.keyDown(67, 'c'));
    // Compared before the Back, Menu and Search keys below, which the same listeners would add to.
    EXPECT_EQ(log, Lines({"stage:keyDown", "stage:keyUp<-inner", "stage:keyDown"}));
    EXPECT_EQ(codes, (std::vector<unsigned>{65, 'a', 67, 'c'}));

    // Back, Menu and Search have their own codes; preventing Back's default is reported.
    stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerId::keyed("no-back"), [](rt::Event& e) {
        if (static_cast<rt::KeyboardEvent&>(e).keyCode == rt::Keyboard::BACK) e.preventDefault();
    });
    // False reports the prevented default. The listener leaves Menu and Search alone, so they come
    // back true.
    EXPECT_FALSE(stage.keyDown(rt::Keyboard::BACK));
    EXPECT_TRUE(stage.keyDown(rt::Keyboard::MENU));
    EXPECT_TRUE(stage.keyDown(rt::Keyboard::SEARCH));
}

TEST_F(DisplayTest, LifecycleEventsAndTheBackKey) {
    namespace pf = rt::platform;
    Lines seen;
    for (const auto& type : {rt::Event::ACTIVATE, rt::Event::DEACTIVATE, rt::Event::EXITING})
        pf::app().addEventListener(type, rt::ListenerId::keyed("seen"),
                                   [&](rt::Event& e) { seen.push_back(e.type()); });
    // The application counts as active at the start, so the first call is a real change and sends
    // its event.
    pf::app().deactivate();
    pf::app().deactivate();  // a repeat of the state sends nothing
    pf::app().activate();
    pf::app().activate();
    EXPECT_EQ(seen, Lines({"deactivate", "activate"}));

    // Back that a listener prevents does not quit; Back that nobody stops quits after EXITING.
    auto block = [](rt::Event& e) {
        if (static_cast<rt::KeyboardEvent&>(e).keyCode == rt::Keyboard::BACK) e.preventDefault();
    };
    stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerId::keyed("block"), block);
    // deviceKey passes on the listener's refusal as false, and the exit must not be requested
    // then.
    EXPECT_FALSE(pf::deviceKey(rt::Keyboard::BACK));
    EXPECT_FALSE(runtime.exitRequested());
    // The key names the listener, so it can be removed without the function object it was added
    // with.
    stage.removeEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerId::keyed("block"));
    // Drops the activation events so that the next comparison sees what Back alone caused.
    seen.clear();
    EXPECT_TRUE(pf::deviceKey(rt::Keyboard::BACK));
    EXPECT_EQ(seen, Lines({"exiting"}));
    EXPECT_TRUE(runtime.exitRequested());
}

TEST_F(DisplayTest, HitTestPointUnderRotationScaleAndNesting) {
    // outer at (200, 100) turned a quarter and doubled; inner at (10, 0) in it holds the right
    // triangle (0,0) (40,0) (0,40). inner (u, v) -> stage (200 - 2v, 100 + 2(u + 10)).
    auto outer = named("outer"), inner = named("inner");
    inner->graphics().beginFill(0);
    inner->graphics().drawPolygon({{0, 0}, {40, 0}, {0, 40}});
    inner->graphics().endFill();
    inner->setX(10);
    outer->addChild(inner);
    outer->setX(200);
    outer->setY(100);
    outer->setRotation(90);
    outer->setScaleX(2);
    outer->setScaleY(2);
    stage.addChild(outer);
    // Restates the mapping as code, so the points can be given in the triangle's own coordinates:
    // (5, 5) becomes (190, 130).
    auto toStage = [](double u, double v) { return Point{200 - 2 * v, 100 + 2 * (u + 10)}; };
    struct Case {
        const char* what;
        Point p;
        // Two answers per point, with the shape flag and without. The triangle's box is 0..40 both
        // ways, on the stage x 120..200 and y 120..200, so (100, 150) misses both. Inside the
        // triangle u + v stays below 40: 19 + 19 = 38 is in, 21 + 21 = 42 is out.
        bool shape, box;
    };
    const std::vector<Case> cases = {
        {"inside the triangle", toStage(5, 5), true, true},
        {"in the box, off the triangle", toStage(35, 35), false, true},
        {"near the hypotenuse, inside", toStage(19, 19), true, true},
        {"near the hypotenuse, outside", toStage(21, 21), false, true},
        {"outside both", {100, 150}, false, false},
        {"where the untransformed triangle would be", {15, 5}, false, false},
    };
    for (const auto& c : cases) {
        // outer draws nothing itself, so its answers come from inner and have to agree. The boxes
        // agree as well, because a quarter turn keeps a box aligned with the axes.
        for (auto* o : {outer.get(), inner.get()}) {
            EXPECT_EQ(o->hitTestPoint(c.p.x, c.p.y, true), c.shape) << c.what << " / " << o->name();
            EXPECT_EQ(o->hitTestPoint(c.p.x, c.p.y, false), c.box) << c.what << " / " << o->name();
        }
    }
    // A flip keeps the shape test honest: mirrored, the point off the triangle comes inside.
    inner->setScaleX(-1);       // inner (u, v) -> outer (10 - u, v)
    Point p = toStage(-15, 5);  // outer (-5, 5) = inner (15, 5): inside
    EXPECT_TRUE(inner->hitTestPoint(p.x, p.y, true));
    // Hit before the flip: this point is at 15 in outer, which is now 10 - 15 = -5 in inner,
    // outside the triangle.
    EXPECT_FALSE(inner->hitTestPoint(toStage(5, 5).x, toStage(5, 5).y, true));
    // A zero scale leaves a matrix without an inverse, so a stage point cannot be brought back
    // into the shape. p was a hit until this line.
    inner->setScaleY(0);  // squashed flat: no area to hit, wherever the point is
    for (Point q : {p, Point{5, 5}, Point{190, 80}}) {
        EXPECT_FALSE(inner->hitTestPoint(q.x, q.y, true)) << q.x << "," << q.y;
        EXPECT_FALSE(outer->hitTestPoint(q.x, q.y, true)) << q.x << "," << q.y;
    }
}

// Object hits compare the axis-aligned boxes on the stage and ignore the shapes inside them. The
// diamond's box there is x 71.7..128.3 and y 100..156.6, from half the diagonal, 40 * 1.414 / 2 =
// 28.3, around x 100.
TEST_F(DisplayTest, HitTestObjectComparesStageBoxes) {
    // A diamond (a square turned 45 degrees) near a box corner: the boxes overlap, the shapes do not.
    auto diamond = box("diamond", 0, 0, 40, 40);
    auto holder = named("holder");
    holder->setX(100);
    holder->setY(100);
    holder->addChild(diamond);
    diamond->setRotation(45);  // spans x -28.3..28.3, y 0..56.6 in holder
    stage.addChild(holder);
    struct Case {
        const char* what;
        rt::Rectangle other;
        bool hit;
    };
    // Chosen close to the box's edges: 125 is inside 128.3 and 129 is not; 157 is just below
    // 156.6. In the first case the diamond gets no further than x 120 at the heights the other box
    // covers, so the shapes stay apart while the boxes meet.
    const std::vector<Case> cases = {
        {"corner to corner", {125, 100, 20, 20}, true},
        {"beside the box", {129, 100, 20, 20}, false},
        {"below", {80, 157, 10, 10}, false},
        {"inside", {95, 120, 10, 10}, true},
    };
    for (const auto& c : cases) {
        auto o = box("o", c.other.x, c.other.y, c.other.width, c.other.height);
        stage.addChild(o);
        EXPECT_EQ(diamond->hitTestObject(*o), c.hit) << c.what;
        // Asked from both sides, since the answer must not depend on which object is turned.
        EXPECT_EQ(o->hitTestObject(*diamond), c.hit) << c.what;
        stage.removeChild(o);
    }
    holder->setScaleX(0.5);               // nesting: the parent's scale counts
    auto o = box("o", 116, 100, 20, 20);  // the diamond now ends at 114.1
    // At full scale the diamond's box would reach 128.3 and overlap the one at 116; a miss
    // therefore proves that the holder's scale of 0.5 was applied.
    stage.addChild(o);
    EXPECT_FALSE(diamond->hitTestObject(*o));
}

// Places a mask in several ways and tests one point it admits and one it cuts away, through the
// pointer search and through the shape test alike. Taking the mask off at the end must bring the
// cut point back, which shows that the mask was the cause.
TEST_F(DisplayTest, MasksClipPointerAndShapeHits) {
    struct Case {
        const char* what;
        // Gets the stage because the setup decides where the mask lives: most put it on the stage,
        // one puts it inside the content.
        std::function<void(Ref<Sprite>& content, Ref<Sprite>& mask, rt::Stage&)> setup;
        Point in, out;  // a point the mask admits and one it cuts away, both on the content
    };
    // content: 200 x 200 at the origin with a child box; mask: 50 x 50 box.
    const std::vector<Case> cases = {
        {"a mask on the stage",
         [](auto& c, auto& m, auto& st) {
             st.addChild(m);
             c->setMask(m);
         },
         {25, 25},
         {75, 75}},
        {"a moved mask",
         [](auto& c, auto& m, auto& st) {
             st.addChild(m);
             m->setX(100);
             c->setMask(m);
         },
         {125, 25},
         {25, 25}},
        {"a turned and scaled mask",
         [](auto& c, auto& m, auto& st) {
             st.addChild(m);
             m->setX(100);
             m->setRotation(90);  // covers x 50..100 at scale 1
             // The scale works along the mask's own x, which points down after the turn. The point
             // (75, 90) is admitted through it, as the unscaled mask would end at y 50.
             m->setScaleX(2);     // now y 0..100, x 50..100
             c->setMask(m);
         },
         {75, 90},
         {25, 25}},
        {"a mask inside the masked object",
         [](auto& c, auto& m, auto&) {
             // As a child of the content, the mask is moved by its parent too and would be drawn
             // on top of it, yet the content remains the target at the admitted point.
             c->addChild(m);
             m->setY(100);
             c->setMask(m);
         },
         {25, 125},
         {25, 25}},
        {"an invisible mask still clips by its shape",
         [](auto& c, auto& m, auto& st) {
             st.addChild(m);
             // Hiding the mask must not open up the content, unlike an invisible sprite, which
             // takes no shape hits itself.
             m->setVisible(false);
             c->setMask(m);
         },
         {25, 25},
         {75, 75}},
        {"a mask on the parent clips the children",
         [](auto& c, auto& m, auto& st) {
             st.addChild(m);
             // The mask now covers 150..200, inside the kid's 100..200. Both points lie on the
             // kid, so the cut at (120, 120) has to come from the mask set on its parent.
             m->setX(150);
             m->setY(150);
             c->setMask(m);
         },
         {160, 160},
         {120, 120}},
    };
    for (const auto& c : cases) {
        rt::Runtime fresh{quiet()};
        auto& st = fresh.stage();
        auto content = box("content", 0, 0, 200, 200);
        auto kid = box("kid", 100, 100, 100, 100);
        content->addChild(kid);
        st.addChild(content);
        auto mask = box("mask", 0, 0, 50, 50);
        c.setup(content, mask, st);
        // The kid covers 100..200 on both axes and lies on top, so both coordinates must reach
        // 100; (125, 25) still belongs to the content.
        bool overKid = c.in.x >= 100 && c.in.y >= 100;
        EXPECT_EQ(targetName(st.pointerTarget(c.in.x, c.in.y)), overKid ? "kid" : "content") << c.what;
        // There is nothing behind the content, so a point cut away falls through to the stage.
        EXPECT_EQ(targetName(st.pointerTarget(c.out.x, c.out.y)), "(stage)") << c.what;
        EXPECT_TRUE(content->hitTestPoint(c.in.x, c.in.y, true)) << c.what;
        EXPECT_FALSE(content->hitTestPoint(c.out.x, c.out.y, true)) << c.what;
        EXPECT_TRUE(content->hitTestPoint(c.out.x, c.out.y, false)) << c.what << ": the box ignores the mask";
        content->setMask(nullptr);
        EXPECT_TRUE(content->hitTestPoint(c.out.x, c.out.y, true)) << c.what << ": unmasked";
        // Checks for not being the stage because the object uncovered differs between the cases,
        // as at (120, 120), where the kid is on top.
        EXPECT_NE(targetName(st.pointerTarget(c.out.x, c.out.y)), "(stage)") << c.what << ": unmasked";
    }
}

TEST_F(DisplayTest, HandCursorAndMouseVisibility) {
    auto button = box("button", 0, 0, 100, 100);
    auto label = box("label", 10, 10, 20, 20);
    button->addChild(label);
    stage.addChild(button);
    struct Case {
        // The hand needs both flags, and the pointer over the button or something inside it.
        bool buttonMode, useHandCursor;
        // At (15, 15) the label is the target and is no button itself, so the flags have to be
        // looked up through its parents.
        Point at;
        bool hand;
    };
    const std::vector<Case> cases = {
        {false, true, {50, 50}, false}, {true, true, {50, 50}, true},
        {true, true, {15, 15}, true},                                     // over a child of the button
        {true, false, {50, 50}, false}, {true, true, {500, 500}, false},  // over nothing
    };
    for (const auto& c : cases) {
        button->buttonMode = c.buttonMode;
        button->useHandCursor = c.useHandCursor;
        // The first two cases move to the same point with different flags, so the answer has to
        // follow the flags even when the target has not changed.
        stage.pointerMove(c.at.x, c.at.y);
        EXPECT_EQ(stage.handCursor(), c.hand) << c.buttonMode << c.useHandCursor << " at " << c.at.x;
    }
    // The cursor's state is reached through static calls and not through the stage, so the test
    // ends with it shown as it began.
    EXPECT_FALSE(rt::Mouse::hidden());
    rt::Mouse::hide();
    EXPECT_TRUE(rt::Mouse::hidden());
    rt::Mouse::show();
    EXPECT_FALSE(rt::Mouse::hidden());
}

// Handlers here remove and release the very objects whose events are being sent. The order of the
// steps matters: a is first taken off the stage but kept, then added again and finally dropped
// during its own press.
TEST_F(DisplayTest, PointerHandlersMayTearDownWhatTheyHit) {
    auto a = box("a", 0, 0, 100, 100), b = box("b", 200, 0, 100, 100);
    stage.addChild(a);
    stage.addChild(b);
    // Does not keep the object alive, so it can tell later whether the last owner has let go.
    rt::WeakRef<Sprite> gone = a;
    // The press removes and drops its own target; the roll-out takes the next target away.
    a->on(MouseEvent::MOUSE_DOWN, "drop", [&](rt::Event&) {
        // Takes away the stage's reference and then the test's own, while the event for this same
        // object is still being sent.
        stage.removeChild(a);
        a.reset();
    });
    // Puts the pointer on b first, so that the move below has something to roll out of.
    stage.pointerMove(250, 50);
    // Empties the stage between the choice of the new target and the events sent to it.
    b->on(MouseEvent::ROLL_OUT, "drop", [&](rt::Event&) { stage.removeChildren(); });
    stage.pointerMove(50, 50);  // b rolls out and takes a with it: the over goes to a, off the stage
    // The test's reference kept a alive through the removal, so it can go back on the stage for
    // the press.
    stage.addChild(a);
    stage.pointerDown(50, 50);
    // Once the press is over nothing may still hold a, neither as the hovered object nor as the
    // pressed one.
    EXPECT_TRUE(gone.expired());
    stage.pointerUp(50, 50);  // the pressed object is gone: no click, no crash
    stage.pointerMove(250, 50);
    // b was removed by its own roll-out and not added again, so its old place is empty.
    EXPECT_EQ(stage.pointerTarget(250, 50), nullptr);
}
