// The age and parental gates as a player answers them: the birth-year scroller, the age keypad,
// the age buttons and the parental task, each in a popup of its own on a device whose clock
// says 2025.
#include <gtest/gtest.h>

#include "consent/elements/OrbAge20Btn.h"
#include "consent/elements/OrbAge9Btn.h"
#include "consent/elements/OrbParentsTask.h"
#include "consent/elements/OrbScroll.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/consent/ElementTestSupport.h"

using consenttest::kYear;
using consenttest::Popups;

namespace {

std::string years(int a, const std::string& middle, int c) {
    auto y = [](int v) { return v ? std::to_string(v) : std::string(); };
    return y(a) + "\n" + middle + "\n" + y(c) + "\n";
}

}  // namespace

TEST(AgeGates, TheScrollerOffersTheAdultYearAndItsFirstStepUpOnlyCentresIt) {
    Popups p;
    p.show("scroll_a:{ x:'-450' } scroll_b:{ ageAdult:'16', x:'-150' } scroll_c:{ ageAdult:'16', x:'150' }");
    auto a = p.el<game::OrbScroll>("scroll_a"), b = p.el<game::OrbScroll>("scroll_b"),
         c = p.el<game::OrbScroll>("scroll_c");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->yearUser, kYear - 18);
    EXPECT_EQ(a->userAge(), 18);
    EXPECT_FALSE(a->yearMoved);
    EXPECT_EQ(p.text(a, "mc.txt"), years(kYear - 18, "---", kYear - 17));
    EXPECT_EQ(b->userAge(), 16);
    // The first press up keeps the year and brings it into the middle line; the next goes back.
    p.tap(*a->mc()->getChildByName("btnUp"));
    EXPECT_EQ(a->yearUser, kYear - 18);
    EXPECT_TRUE(a->yearMoved);
    EXPECT_EQ(p.text(a, "mc.txt"), years(kYear - 19, std::to_string(kYear - 18), kYear - 17));
    p.tap(*a->mc()->getChildByName("btnUp"));
    EXPECT_EQ(a->yearUser, kYear - 19);
    // The first press down moves at once.
    p.tap(*b->mc()->getChildByName("btnDown"));
    EXPECT_EQ(b->yearUser, kYear - 15);
    // Never past the current year, never more than 100 years back; the age is never below 0.
    for (int i = 0; i < 30; ++i) p.tap(*c->mc()->getChildByName("btnDown"));
    EXPECT_EQ(c->yearUser, kYear);
    EXPECT_EQ(c->userAge(), 0);
    EXPECT_EQ(p.text(c, "mc.txt"), years(kYear - 1, std::to_string(kYear), 0));
    p.engine->runCommands("scroll_c.yearUser=1800;");
    EXPECT_EQ(c->yearUser, kYear - 100);
    EXPECT_EQ(p.text(c, "mc.txt"), years(0, std::to_string(kYear - 100), kYear - 99));
    // The adult age is bounded.
    p.engine->runCommands("scroll_a.ageAdult=5; int_young=scroll_a.userAge; scroll_b.ageAdult=40;");
    EXPECT_EQ(p.engine->getVal("int_young").toInt(), 13);
    EXPECT_EQ(b->userAge(), 21);
}

TEST(AgeGates, AHeldArrowStepsEveryEightTicksAndADragStepsByDistance) {
    Popups p;
    p.show("scroll_a:{ onPress:'int_pressed=1;' }");
    auto a = p.el<game::OrbScroll>("scroll_a");
    p.press(*a->mc()->getChildByName("btnDown"));  // held
    EXPECT_EQ(a->yearUser, kYear - 17);
    p.t.ticks(7);
    EXPECT_EQ(a->yearUser, kYear - 17);
    p.t.ticks(1);  // 8 x 3 = 24 > 21
    EXPECT_EQ(a->yearUser, kYear - 16);
    p.t.ticks(8);
    EXPECT_EQ(a->yearUser, kYear - 15);
    p.release();
    p.t.ticks(20);
    EXPECT_EQ(a->yearUser, kYear - 15);
    EXPECT_EQ(p.engine->getVal("int_pressed").toInt(), 1);  // the element's own list ran too

    // A drag on the drum: held 10 units above the anchor, the sum passes 21 on the third tick.
    auto txt = a->mc()->getChildByName("txt");
    rt::Rectangle box = txt->getBounds(&p.stage());
    double x = box.x + box.width / 2, y = box.y + box.height / 2;
    p.stage().pointerDown(x, y);
    p.stage().pointerMove(x, y - 10);
    p.t.ticks(2);
    EXPECT_EQ(a->yearUser, kYear - 15);
    p.t.ticks(1);
    EXPECT_EQ(a->yearUser, kYear - 16);  // upwards: an earlier year
    p.t.ticks(2);                        // anchored afresh where the pointer is: no more steps
    EXPECT_EQ(a->yearUser, kYear - 16);
    p.stage().pointerMove(x, y + 30);  // downwards: a later year
    p.t.ticks(1);
    EXPECT_EQ(a->yearUser, kYear - 15);
    p.stage().pointerUp(x, y + 30);
    p.t.ticks(5);
    EXPECT_EQ(a->yearUser, kYear - 15);
}

TEST(AgeGates, TheKeypadTakesTwoDigitsAndChecksTheAge) {
    struct Case {
        std::vector<std::string> presses;
        const char* shown;
        bool red;
        int correct, age;
    } cases[] = {
        {{"b0", "b7"}, "07", false, 1, 7},
        {{"b0"}, "0", true, 0, 0},
        {{"b0", "b0"}, "00", true, 0, 0},
        {{"b9", "b9", "b9"}, "99", false, 1, 99},
        {{"b1", "b2", "bb"}, "1", false, 1, 1},
        {{"bb"}, "", false, 0, 0},
        {{"b4", "bb", "bb", "b2"}, "2", false, 1, 2},
    };
    for (const auto& c : cases) {
        Popups p;
        p.show("agebtns9_age:{ ageAdult:'16' }");
        auto pad = p.el<game::OrbAge9Btn>("agebtns9_age");
        ASSERT_TRUE(pad);
        EXPECT_EQ(p.text(pad, "mc.b7.txt"), "7");
        EXPECT_EQ(p.text(pad, "mc.bb.txt"), "\u2190");
        for (const auto& b : c.presses) p.tap(*pad->mc()->getChildByName(b));
        auto display = std::dynamic_pointer_cast<rt::TextField>(p.at(pad, "mc.txt_age"));
        EXPECT_EQ(display->text(), c.shown) << c.shown;
        EXPECT_EQ(display->textColor(), c.red ? 0xFF0000u : 0xCBCBCBu) << c.shown;
        EXPECT_EQ(pad->correctValue, c.correct) << c.shown;
        EXPECT_EQ(pad->userAge(), c.age) << c.shown;
        p.engine->runCommands("agebtns9_age.ageAdult=99; int_age=agebtns9_age.userAge;");
        EXPECT_EQ(p.engine->getVal("int_age").toInt(), c.age);  // the entry stays
    }
}

TEST(AgeGates, TheAgeButtonsOfferEighteenPlusDownToOne) {
    Popups p;
    p.show("agebtns20_age:{}");
    auto ages = p.el<game::OrbAge20Btn>("agebtns20_age");
    ASSERT_TRUE(ages);
    EXPECT_EQ(p.text(ages, "mc.b1.txt"), "18+");
    EXPECT_EQ(p.text(ages, "mc.b18.txt"), "1");
    EXPECT_EQ(p.text(ages, "mc.b10.txt"), "9");
    p.tap(*ages->mc()->getChildByName("b1"));
    EXPECT_EQ(ages->userAge(), 18);
    EXPECT_EQ(ages->correctValue, 1);
    EXPECT_EQ(p.text(ages, "mc.txt_age"), "18+");
    p.tap(*ages->mc()->getChildByName("b12"));  // one button is the whole entry
    EXPECT_EQ(ages->userAge(), 7);
    EXPECT_EQ(p.text(ages, "mc.txt_age"), "7");
    p.tap(*ages->mc()->getChildByName("bb"));
    EXPECT_EQ(ages->userAge(), 0);
    EXPECT_EQ(ages->correctValue, 0);
    EXPECT_EQ(p.text(ages, "mc.txt_age"), "");
}

namespace {

// An answer button of the gate showing (or, with right false, not showing) its result.
rt::Ref<rt::DisplayObject> answerButton(const Popups& p, const rt::Ref<game::OrbParentsTask>& gate,
                                        bool right) {
    for (int i = 0; i < game::OrbParentsTask::ANSWERS; ++i) {
        std::string name = "b" + std::to_string(i);
        if ((p.text(gate, "mc." + name + ".txt") == std::to_string(gate->result)) == right)
            return gate->mc()->getChildByName(name);
    }
    return nullptr;
}

}  // namespace

TEST(ParentalGate, WrongAnswersFailItForGoodAndARightOneSolvesIt) {
    struct Case {
        const char* keys;
        std::vector<bool> answers;  // right or wrong, in order
        std::vector<int> states;    // the state after each
    } cases[] = {
        {"", {true}, {1}},
        {"", {true, false}, {1, 1}},  // solved stays solved
        {"", {false, true}, {2, 1}},
        {"", {false, false, true}, {2, 3, 3}},  // failed stays failed
        {"errorMax:'1'", {false, true}, {3, 3}},
        {"errorMax:'0'", {false}, {3}},                                // at least one wrong answer
        {"errorMax:'50'", {false, false, false, true}, {2, 2, 3, 3}},  // at most three
        {"version:'2'", {false, true}, {2, 1}},
    };
    for (const auto& c : cases) {
        Popups p;
        p.show(std::string("prtask_gate:{ ") + c.keys + " }");
        auto gate = p.el<game::OrbParentsTask>("prtask_gate");
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->state, -1);
        EXPECT_FALSE(p.at(gate, "mc.txt_wrong")->visible());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            auto button = answerButton(p, gate, c.answers[i]);
            ASSERT_TRUE(button) << c.keys;
            p.tap(*button);
            EXPECT_EQ(gate->state, c.states[i]) << c.keys << " answer " << i;
            EXPECT_EQ(p.at(gate, "mc.txt_wrong")->visible(), gate->errorK > 0);
        }
        p.engine->runCommands("int_state=prtask_gate.state;");
        EXPECT_EQ(p.engine->getVal("int_state").toInt(), c.states.back());
    }
}

TEST(ParentalGate, TheTasksAndTheirAnswers) {
    Popups p;
    p.show("prtask_a:{} prtask_b:{ version:'2' } prtask_c:{ version:'7' }");
    for (int round = 0; round < 20; ++round) {
        auto a = p.el<game::OrbParentsTask>("prtask_a"), b = p.el<game::OrbParentsTask>("prtask_b");
        // Multiplication: "L x R = ", factors 1 to 9; answers 0 to 99.
        int l = 0, r = 0;
        ASSERT_EQ(sscanf(p.text(a, "mc.txt_task").c_str(), "%d x %d = ", &l, &r), 2);
        EXPECT_TRUE(l >= 1 && l <= 9 && r >= 1 && r <= 9);
        EXPECT_EQ(a->result, l * r);
        EXPECT_EQ(p.text(a, "mc.txt_X"), "");
        EXPECT_DOUBLE_EQ(p.at(a, "mc.txt_task")->y(), p.at(a, "mc.txt_X")->y() - 35);
        // Subtraction: "L - X = L-R", the right button shows R, 11 to 60.
        int bl = 0, diff = 0;
        ASSERT_EQ(sscanf(p.text(b, "mc.txt_task").c_str(), "%d - X = %d", &bl, &diff), 2);
        EXPECT_EQ(b->result, bl - diff);
        EXPECT_TRUE(b->result >= 11 && b->result <= 60 && bl >= b->result && bl <= b->result + 38);
        EXPECT_EQ(p.text(b, "mc.txt_X"), "X=?");
        EXPECT_DOUBLE_EQ(p.at(b, "mc.txt_task")->y(), p.at(b, "mc.txt_X")->y() - 70);
        for (int i = 0; i < game::OrbParentsTask::ANSWERS; ++i) {
            int n = std::stoi(p.text(b, "mc.b" + std::to_string(i) + ".txt"));
            EXPECT_TRUE(n >= 11 && n <= 99) << n;
        }
        EXPECT_TRUE(answerButton(p, a, true));
        EXPECT_TRUE(answerButton(p, b, true));
        p.engine->runCommands("prtask_a.version=1; prtask_b.version=2;");  // a new task each
    }
    // An unknown version keeps the kind.
    EXPECT_NE(p.text(p.el("prtask_c"), "mc.txt_task").find(" x "), std::string::npos);
}
