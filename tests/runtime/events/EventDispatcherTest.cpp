/*
 * Exercises event dispatch without a display tree: listener order and identity, phases, stopping,
 * changes made during a dispatch, owners that die, and handlers that throw. Handlers write to a
 * log or counter local to the test, which is compared after dispatchEvent returns. Where phases
 * matter, a chain of Node objects stands in for display ancestors through propagationPath. Each
 * test constructs its Runtime before any dispatcher, so the Runtime is also destroyed after them.
 */
#include <gtest/gtest.h>

#include "runtime/core/Runtime.h"
#include "runtime/events/EventDispatcher.h"

namespace {

// A dispatcher with a fixed parent chain, to test phases without the display tree.
class Node : public rt::EventDispatcher {
public:
    explicit Node(Node* parent = nullptr) : parent_(parent) {}
    // Must be set before an event reaches the node, because the handlers dereference it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void handler(rt::Event& e) {
        // Logs the phase as a number: 1 for capture, 2 for target, 3 for bubble, so "mid:3" means
        // mid heard the event bubbling.
        log->push_back(tag + ":" + std::to_string(int(e.eventPhase())));
    }
    void other(rt::Event&) { log->push_back(tag + ":other"); }

protected:
    void propagationPath(std::vector<rt::EventDispatcher*>& out) const override {
        // Lists ancestors nearest first and leaves out the node itself, the same order the display
        // tree gives.
        for (Node* p = parent_; p; p = p->parent_) out.push_back(p);
    }

private:
    // Not owned: a parent has to outlive its children. Declaring top, mid and leaf in that order
    // ensures it, as locals are destroyed in reverse.
    Node* parent_;
};

class Owner : public rt::Object {
public:
    std::vector<std::string>* log = nullptr;
    void on(rt::Event& e) { log->push_back("owner:" + e.type()); }
};

}  // namespace

TEST(EventDispatcher, PriorityThenOrderAddedAndDedupe) {
    // This variable does not hide the namespace: name lookup before :: ignores variables, so
    // rt::EventDispatcher still resolves.
    rt::Runtime rt;
    rt::EventDispatcher d;
    std::vector<std::string> log;
    d.addEventListener("x", rt::ListenerId::keyed("a"), [&](rt::Event&) { log.push_back("a"); });
    d.addEventListener("x", rt::ListenerId::keyed("b"), [&](rt::Event&) { log.push_back("b"); }, false, 5);
    d.addEventListener("x", rt::ListenerId::keyed("c"), [&](rt::Event&) { log.push_back("c"); });
    // The key "a" is already registered for "x", so this call changes neither handler nor
    // priority. Had it replaced the first, "a2" at priority 9 would lead the log.
    d.addEventListener("x", rt::ListenerId::keyed("a"), [&](rt::Event&) { log.push_back("a2"); }, false, 9);
    d.dispatchEvent(rt::Event("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(EventDispatcher, MemberListenersAreIdentifiedByOwnerAndHandler) {
    rt::Runtime rt;
    std::vector<std::string> log;
    Node n;
    n.log = &log;
    n.tag = "n";
    n.on("x", &n, &Node::handler);
    // The same owner and handler again adds nothing, so "n:2" is logged once and a single off is
    // enough to remove it.
    n.on("x", &n, &Node::handler);
    n.on("x", &n, &Node::other);
    n.dispatchEvent(rt::Event("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"n:2", "n:other"}));
    n.off("x", &n, &Node::handler);
    log.clear();
    n.dispatchEvent(rt::Event("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"n:other"}));
    EXPECT_TRUE(n.hasEventListener("x"));
    n.removeListenersOf(&n);
    EXPECT_FALSE(n.hasEventListener("x"));
}

TEST(EventDispatcher, ListenerStopsWhenItsOwnerDies) {
    rt::Runtime rt;
    std::vector<std::string> log;
    rt::EventDispatcher d;
    {
        Owner o;
        o.log = &log;
        d.on("x", &o, &Owner::on);
        EXPECT_TRUE(d.hasEventListener("x"));
    }
    // The registration is already gone before any further dispatch. Were it still live, the next
    // line would call a method on a destroyed object.
    EXPECT_FALSE(d.hasEventListener("x"));
    d.dispatchEvent(rt::Event("x"));
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, RemovalDuringDispatchSkipsAndAddWaits) {
    rt::Runtime rt;
    rt::EventDispatcher d;
    std::vector<std::string> log;
    d.addEventListener("x", rt::ListenerId::keyed("first"), [&](rt::Event&) {
        log.push_back("first");
        // "second" was registered when the dispatch began, but is skipped because it is removed
        // before its turn. "third" waits for the next dispatch.
        d.off("x", "second");
        d.on("x", "third", [&](rt::Event&) { log.push_back("third"); });
    });
    d.on("x", "second", [&](rt::Event&) { log.push_back("second"); });
    d.dispatchEvent(rt::Event("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    d.dispatchEvent(rt::Event("x"));
    // The first handler adds "third" again in this round, but the key is already present, so it is
    // logged once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST(EventDispatcher, CaptureTargetBubbleAndStopping) {
    rt::Runtime rt;
    std::vector<std::string> log;
    Node top, mid(&top), leaf(&mid);
    for (auto* n : {&top, &mid, &leaf}) n->log = &log;
    top.tag = "top";
    mid.tag = "mid";
    leaf.tag = "leaf";
    top.addEventListener("b", &top, &Node::handler, true);
    // Capture is part of a listener's identity: the same owner and handler register twice on top,
    // giving both "top:1" and "top:3".
    top.addEventListener("b", &top, &Node::handler);
    mid.addEventListener("b", &mid, &Node::handler);
    leaf.addEventListener("b", &leaf, &Node::handler);
    leaf.addEventListener("b", &leaf, &Node::handler, true);  // capture at the target never runs
    leaf.dispatchEvent(rt::Event("b", true));
    EXPECT_EQ(log, (std::vector<std::string>{"top:1", "leaf:2", "mid:3", "top:3"}));

    log.clear();
    leaf.dispatchEvent(rt::Event("b", false));
    // An event that does not bubble still passes through the capture phase.
    EXPECT_EQ(log, (std::vector<std::string>{"top:1", "leaf:2"}));

    log.clear();
    mid.addEventListener("b", rt::ListenerId::keyed("stop"), [&](rt::Event& e) { e.stopPropagation(); });
    leaf.dispatchEvent(rt::Event("b", true));
    EXPECT_EQ(log, (std::vector<std::string>{"top:1", "leaf:2", "mid:3"}));  // the rest of mid still runs

    log.clear();
    // Priority 10 puts this ahead of leaf's own handler, so "leaf:2" is silenced too. Only the
    // capture on top has already happened.
    leaf.addEventListener("b", rt::ListenerId::keyed("now"), [&](rt::Event& e) { e.stopImmediatePropagation(); },
                          false, 10);
    leaf.dispatchEvent(rt::Event("b", true));
    EXPECT_EQ(log, (std::vector<std::string>{"top:1"}));
    EXPECT_TRUE(leaf.willTrigger("b"));
    EXPECT_FALSE(leaf.willTrigger("nothing"));
}

TEST(EventDispatcher, HandlerFailureIsTracedAndOthersStillRun) {
    std::vector<std::string> lines;
    rt::RuntimeOptions opt;
    // The view is copied into a string so that the line can be read after the call.
    opt.traceSink = [&](std::string_view l) { lines.emplace_back(l); };
    rt::Runtime rt(opt);
    rt::EventDispatcher d;
    int ran = 0;
    d.on("x", "bad", [](rt::Event&) { throw rt::TypeError("no child"); });
    d.on("x", "good", [&](rt::Event&) { ++ran; });
    rt::Event cancel("x", false, true);
    d.on("x", "prevent", [](rt::Event& e) { e.preventDefault(); });
    // False means that a handler prevented the default, which needs the event to be cancelable,
    // the third constructor argument. The exception from "bad" does not escape or stop the later
    // handlers.
    EXPECT_FALSE(d.dispatchEvent(cancel));
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "@error TypeError: no child");
}

TEST(EventDispatcher, TypedHandlerGetsItsEventClass) {
    rt::Runtime rt;
    struct K : rt::Object {
        unsigned code = 0;
        void key(rt::KeyboardEvent& e) { code = e.keyCode; }
    } k;
    rt::EventDispatcher d;
    // The handler takes the derived event class, so the dispatcher must hand over the original
    // object for keyCode to arrive.
    d.on(rt::KeyboardEvent::KEY_DOWN, &k, &K::key);
    rt::KeyboardEvent e(rt::KeyboardEvent::KEY_DOWN, true, true);
    e.keyCode = rt::Keyboard::BACK;
    d.dispatchEvent(e);
    EXPECT_EQ(k.code, rt::Keyboard::BACK);
}
