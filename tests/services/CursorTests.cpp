/*
 * Checks the swap between a tool that follows the pointer and the system pointer when the mouse
 * rolls over registered buttons. Buttons are kept in a static and a dynamic set, and the tool is
 * handed over as the hands item; rolling changes something only when both are present. The sets
 * don't own their buttons.
 */
#include <gtest/gtest.h>

#include "BusSupport.h"
#include "services/drag/CursorManager.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

class CursorTest : public ServicesTest {
  protected:
    CursorManager& cursor = CursorManager::getInstance();
    // The button covers x 100 to 180 and y 100 to 140, so (120, 120) is on it and (600, 600) is
    // off it. The tool lies at the origin, clear of both points.
    rt::Ref<rt::Sprite> next = box("btnNext", 100, 100, 80, 40);
    rt::Ref<rt::Sprite> tool = box("brush", 0, 0, 20, 20);
    void over() { stage.pointerMove(120, 120); }
    void out() { stage.pointerMove(600, 600); }
};

TEST_F(CursorTest, OverARegisteredButtonTheSystemPointerStandsInForTheTool) {
    cursor.addDynamic(next);
    cursor.addHandsItem(tool);
    rt::Mouse::hide();  // the step hides it when it starts the tool's drag
    over();
    EXPECT_FALSE(tool->visible());
    EXPECT_FALSE(rt::Mouse::hidden());
    out();
    EXPECT_TRUE(tool->visible());
    EXPECT_TRUE(rt::Mouse::hidden());
}

TEST_F(CursorTest, WithoutAHandsItemRollingChangesNothing) {
    cursor.addStatic(next);
    rt::Mouse::hide();
    over();
    out();
    EXPECT_TRUE(rt::Mouse::hidden());
    EXPECT_TRUE(tool->visible());
}

TEST_F(CursorTest, ClearingTheHandsItemShowsThePointerAnywhere) {
    cursor.addHandsItem(tool);
    EXPECT_EQ(cursor.handsItem(), tool);
    rt::Mouse::hide();
    cursor.addHandsItem(nullptr);
    EXPECT_FALSE(rt::Mouse::hidden());
}

TEST_F(CursorTest, ButtonsLeaveTheirSetsByRemovalClearingOrLeavingTheStage) {
    auto skip = box("skip", 300, 100, 40, 40);
    cursor.addStatic(skip);
    cursor.addDynamic(next);
    cursor.addStatic(next);
    cursor.addHandsItem(tool);
    // The button is in both sets, and clearing one leaves its entry in the other.
    cursor.clearAllDynamic();
    EXPECT_FALSE(cursor.hasDynamic(next.get()));
    EXPECT_TRUE(cursor.hasStatic(next.get()));
    cursor.removeStatic(next);
    EXPECT_FALSE(cursor.hasStatic(next.get()));
    over();
    EXPECT_TRUE(tool->visible());  // no longer listened to
    // Leaving the stage takes the button out of its set and removes its listener, without a call
    // to the manager.
    stage.removeChild(skip);
    EXPECT_FALSE(cursor.hasStatic(skip.get()));
    EXPECT_FALSE(skip->hasEventListener(rt::MouseEvent::ROLL_OVER));
    cursor.addStatic(skip);
    cursor.clearAllStatic();
    EXPECT_FALSE(skip->hasEventListener(rt::MouseEvent::ROLL_OVER));
}

TEST_F(CursorTest, TheSetsKeepNoButtonAlive) {
    rt::WeakRef<rt::Sprite> weak;
    {
        // Kept off the stage, so this variable is the only owner and the button dies with the
        // scope.
        auto temp = box("temp", 0, 0, 5, 5, false);
        weak = temp;
        cursor.addDynamic(temp);
    }
    EXPECT_TRUE(weak.expired());
    // The set may still have an entry for the dead button; clearing must cope with that, and the
    // set must work afterwards.
    cursor.clearAllDynamic();
    cursor.addDynamic(next);
    EXPECT_TRUE(cursor.hasDynamic(next.get()));
}

}  // namespace
