/*
 * Checks how a display tree changes and what it announces on the way: the order of added and
 * removed events, child list operations, the errors for bad arguments, and the parent, root and
 * stage links. The event tests mostly attach recorders to named objects, change the tree and
 * compare the fixture's shared log in order. An entry reads "C:added" when C is the target and
 * "P:added<-C" when P hears C's event bubble. The log accumulates, so tests clear it between
 * steps.
 */
#include <algorithm>

#include "DisplaySupport.h"
#include "runtime/core/Error.h"

using namespace rt;
using displaytest::DisplayTest;
using Strings = std::vector<std::string>;

namespace {
const Strings kTreeEvents = {Event::ADDED, Event::REMOVED, Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE};
}

TEST_F(DisplayTest, AddingSendsAddedThatBubblesThenAddedToStageToEveryDescendant) {
    auto p = named("P"), c = named("C"), g = named("G");
    stage.addChild(p);
    // G hangs under C before C joins P, so a single addChild has to reach a whole subtree.
    c->addChild(g);
    for (auto* o : {p.get(), c.get(), g.get()}) recordAll(*o, kTreeEvents);
    log.clear();

    p->addChild(c);
    // G has no "added" entry because its own parent did not change, and P has no "addedToStage<-C"
    // because that event does not bubble.
    EXPECT_EQ(log, (Strings{"C:added", "P:added<-C", "C:addedToStage", "G:addedToStage"}));

    log.clear();
    bool stillInPlace = false;
    // Parent and stage are sampled inside the handler, since both links are gone once removeChild
    // returns.
    c->on(Event::REMOVED_FROM_STAGE, "check", [&](Event&) { stillInPlace = c->parent() == p.get() && c->onStage(); });
    p->removeChild(c);
    EXPECT_EQ(log, (Strings{"C:removed", "P:removed<-C", "C:removedFromStage", "G:removedFromStage"}));
    EXPECT_TRUE(stillInPlace) << "removal events go out before the child leaves";
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_FALSE(g->onStage());
}

TEST_F(DisplayTest, OffStageTreeHearsAddedToStageOnlyWhenItsTopJoins) {
    auto p = named("P"), c = named("C");
    recordAll(*p, kTreeEvents);
    recordAll(*c, kTreeEvents);
    p->addChild(c);
    EXPECT_EQ(log, (Strings{"C:added", "P:added<-C"}));
    log.clear();
    stage.addChild(p);
    // C hears only the stage event here: it was added to P earlier, and joining the stage does not
    // repeat that. The parent is told before its child.
    EXPECT_EQ(log, (Strings{"P:added", "P:addedToStage", "C:addedToStage"}));
}

TEST_F(DisplayTest, ReAddingToTheSameParentMovesToTopAndSendsAddedAgain) {
    auto a = named("A"), b = named("B"), c = named("C");
    for (auto& o : {a, b, c}) stage.addChild(o);
    recordAll(*a, kTreeEvents);
    stage.addChild(a);
    // The order goes from a b c to b c a, so A moves from index 0 to 2. No removal events are sent
    // for such a move.
    EXPECT_EQ(stage.getChildIndex(a.get()), 2);
    EXPECT_EQ(stage.getChildAt(0), b);
    EXPECT_EQ(log, (Strings{"A:added", "A:addedToStage"}));
    EXPECT_EQ(stage.numChildren(), 3);
}

TEST_F(DisplayTest, ReparentingRemovesFromTheOldParentFirst) {
    auto a = named("A"), b = named("B"), c = named("C");
    stage.addChild(a);
    stage.addChild(b);
    a->addChild(c);
    recordAll(*a, kTreeEvents);
    recordAll(*b, kTreeEvents);
    recordAll(*c, kTreeEvents);
    log.clear();
    b->addChildAt(c, 0);
    // The removal from A completes before B's add starts, so each parent hears only its own half.
    // C also leaves and rejoins the stage, although both parents are on it throughout.
    EXPECT_EQ(log, (Strings{"C:removed", "A:removed<-C", "C:removedFromStage", "C:added", "B:added<-C",
                            "C:addedToStage"}));
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(c->parent(), b.get());
}

TEST_F(DisplayTest, HandlersThatChangeTheTreeMidBroadcastAreRespected) {
    auto p = named("P"), c = named("C"), g = named("G");
    p->addChild(c);
    c->addChild(g);
    recordAll(*g, kTreeEvents);
    // The child's own handler takes the grandchild away before it hears ADDED_TO_STAGE.
    c->on(Event::ADDED_TO_STAGE, "drop", [&](Event& e) {
        if (e.target() == c.get()) c->removeChild(g);
    });
    stage.addChild(p);
    // G was in the subtree when P joined but had left before its turn came. The single "removed"
    // entry below proves that the handler did run.
    EXPECT_EQ(std::count(log.begin(), log.end(), "G:addedToStage"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "G:removed"), 1);
    EXPECT_EQ(g->parent(), nullptr);

    // A REMOVED handler that destroys the last outside reference must not crash the removal.
    auto d = named("D");
    stage.addChild(d);
    // The capture must be by reference: a copy held in the handler would keep the object alive,
    // and the reset would no longer drop the last outside reference.
    d->on(Event::REMOVED, "forget", [&](Event&) { d.reset(); });
    // The stage holds P and D, so this removes index 1. Going by index needs no pointer from d,
    // which the handler empties midway.
    stage.removeChildAt(stage.numChildren() - 1);
    EXPECT_EQ(stage.numChildren(), 1);
}

TEST_F(DisplayTest, ChildListOperations) {
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    stage.addChild(a);
    stage.addChild(b);
    stage.addChildAt(c, 0);  // c a b
    EXPECT_EQ(stage.getChildByName("b"), b);
    EXPECT_EQ(stage.getChildByName("zz"), nullptr);
    stage.setChildIndex(c, 2);  // a b c
    EXPECT_EQ(stage.getChildAt(2), c);
    stage.swapChildren(a, c);  // c b a
    EXPECT_EQ(stage.getChildAt(0), c);
    EXPECT_EQ(stage.getChildAt(2), a);
    stage.swapChildrenAt(0, 1);  // b c a
    EXPECT_EQ(stage.getChildAt(0), b);
    b->addChild(d);
    EXPECT_TRUE(stage.contains(d.get()));
    // An object counts as containing itself.
    EXPECT_TRUE(b->contains(b.get()));
    EXPECT_FALSE(c->contains(d.get()));
    stage.removeChildren(1);  // b
    EXPECT_EQ(stage.numChildren(), 1);
    EXPECT_EQ(a->parent(), nullptr);
    stage.removeChildren();
    EXPECT_EQ(stage.numChildren(), 0);
    stage.removeChildren();  // nothing left: no error
}

TEST_F(DisplayTest, ChildListErrors) {
    auto a = named("a"), b = named("b"), stray = named("stray");
    stage.addChild(a);
    a->addChild(b);
    EXPECT_THROW(stage.addChild(nullptr), TypeError);
    EXPECT_THROW(a->addChild(a), ArgumentError);
    EXPECT_THROW(b->addChild(a), ArgumentError) << "an ancestor cannot become a child";
    // With one child, positions 0 and 1 are valid for an insert, 1 meaning the end; 2 would leave
    // a gap. Moving or reading an existing child allows only 0.
    EXPECT_THROW(a->addChildAt(stray, 2), RangeError);
    EXPECT_THROW(a->addChildAt(stray, -1), RangeError);
    EXPECT_THROW(a->removeChild(stray), ArgumentError);
    EXPECT_THROW(a->removeChild(stray.get()), ArgumentError);
    EXPECT_THROW(a->removeChildAt(1), RangeError);
    EXPECT_THROW(a->getChildAt(1), RangeError);
    EXPECT_THROW(a->getChildIndex(stray.get()), ArgumentError);
    EXPECT_THROW(a->setChildIndex(b, 1), RangeError);
    EXPECT_THROW(a->removeChildren(0, 3), RangeError);
    EXPECT_EQ(stray->parent(), nullptr) << "a failed add leaves the object alone";
    // B is still there, so removeChildren(0, 3) checked its range before it took anything out.
    EXPECT_EQ(a->numChildren(), 1);
}

TEST_F(DisplayTest, StageRootAndPropagationPath) {
    auto root = named("root"), mid = named("mid"), leaf = named("leaf");
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_EQ(leaf->root(), nullptr);
    EXPECT_EQ(leaf->stage(), nullptr);
    stage.addChild(root);
    // The root is the topmost object below the stage, so it is its own root, and there is none
    // while the tree is off stage.
    EXPECT_EQ(leaf->root(), root.get());
    EXPECT_EQ(root->root(), root.get());
    EXPECT_EQ(leaf->stage(), &stage);
    std::vector<EventDispatcher*> path;
    leaf->propagationPath(path);
    // The path runs from the nearest ancestor up to the stage and leaves out the object itself.
    EXPECT_EQ(path, (std::vector<EventDispatcher*>{mid.get(), root.get(), &stage}));
    EXPECT_EQ(need<Sprite>(root, "mid"), mid);
    // A missing name makes need throw, while child returns null.
    EXPECT_THROW(need(root, "nope"), TypeError);
    EXPECT_EQ(child(root, "nope"), nullptr);
}

TEST_F(DisplayTest, ChildrenOutliveAParentThatCodeDropped) {
    auto keep = named("keep");
    {
        auto p = named("P");
        p->addChild(keep);
    }
    // P died at the end of the block, so its destruction has to clear the child's parent link or
    // this would be a dangling pointer.
    EXPECT_EQ(keep->parent(), nullptr);
    EXPECT_EQ(keep->root(), nullptr);
}
