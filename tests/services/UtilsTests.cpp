/*
 * Checks the small helpers for numbers, lists and the device layer. The random helpers are tested
 * by drawing many times and looking at ranges and counts, so their tolerances must leave room for
 * chance. List helpers that take items out change the caller's list, so those tests compare the
 * list before and after as well as the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "BusSupport.h"
#include "services/utils/ArrayUtils.h"
#include "services/utils/MathUtils.h"
#include "services/utils/SkyUtil.h"

using namespace game;
using rt::Value;
using servicestest::ServicesTest;

namespace {

using UtilsTest = ServicesTest;

TEST_F(UtilsTest, DegUsesTheShortenedFactor) {
    // 57.29578 is slightly more than 180 / pi, so half a turn gives about 180.0000015 degrees; the
    // two bounds below keep a more exact factor from slipping in.
    EXPECT_DOUBLE_EQ(MathUtils::deg(M_PI), M_PI * 57.29578);
    EXPECT_GT(MathUtils::deg(M_PI), 180.0);
    EXPECT_LT(MathUtils::deg(M_PI), 180.00001);
}

TEST_F(UtilsTest, GetRandomReachesBothEndsAtHalfTheInnerRate) {
    EXPECT_EQ(MathUtils::getRandom(3, 3), 3);
    std::map<int, int> seen;
    const int draws = 180000;
    for (int i = 0; i < draws; ++i) ++seen[MathUtils::getRandom(1, 19)];
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 19);
    EXPECT_EQ(seen.size(), 19u);
    // 180000 / 18 gives 10000 hits for an inner value and 5000 for 1 and for 19: 17 * 10000 + 2 *
    // 5000 adds up to all draws. The 8 percent margin is 400 hits at the ends, several times the
    // usual scatter of about 70.
    double inner = draws / 18.0;  // each end counts as half a value
    for (auto& [v, n] : seen) {
        double expected = (v == 1 || v == 19) ? inner / 2 : inner;
        EXPECT_NEAR(n, expected, expected * 0.08) << v;
    }
}

TEST_F(UtilsTest, GetBetweenStaysBelowItsEnd) {
    for (int i = 0; i < 1000; ++i) {
        double r = MathUtils::getBetween(2, 5);
        EXPECT_GE(r, 2);
        EXPECT_LT(r, 5);
    }
}

TEST_F(UtilsTest, ListLookupsUseLooseEquality) {
    std::vector<Value> list;
    for (Value v : {Value("1"), Value(2), Value("two"), Value(rt::null)}) list.push_back(v);
    // Loose equality matches across types: the number 1 finds the text "1", the text "2" finds the
    // number 2, and undefined finds null.
    EXPECT_EQ(ArrayUtils::getIndex(list, Value(1)), 0);
    EXPECT_EQ(ArrayUtils::container(list, Value("2")), 1);
    EXPECT_EQ(ArrayUtils::getIndex(list, Value(rt::undefined)), 3);
    EXPECT_EQ(ArrayUtils::getIndex(list, Value("three")), -1);
    auto removed = ArrayUtils::deleteItem(list, Value(2));
    ASSERT_TRUE(removed);
    ASSERT_EQ(removed->size(), 1u);
    EXPECT_EQ((*removed)[0].toInt(), 2);
    EXPECT_EQ(list.size(), 3u);
    // With no match the result tests as false and the list keeps its length.
    EXPECT_FALSE(ArrayUtils::deleteItem(list, Value(42)));
    EXPECT_EQ(list.size(), 3u);
    std::vector<int> ints{4, 5, 4};
    EXPECT_EQ(ArrayUtils::getIndex(ints, 4), 0);
    // Only the first match goes: the second 4 stays in the list.
    EXPECT_EQ(*ArrayUtils::deleteItem(ints, 4), std::vector<int>{4});
    EXPECT_EQ(ints, (std::vector<int>{5, 4}));
}

TEST_F(UtilsTest, RandomListsTakeDistinctItemsOutOfTheList) {
    struct Case {
        int size, len;
    };
    for (auto c : {Case{5, 3}, Case{3, 3}, Case{4, 1}, Case{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.len) + " of " + std::to_string(c.size));
        std::vector<int> list;
        for (int i = 0; i < c.size; ++i) list.push_back(10 + i);
        auto before = list;
        auto picked = ArrayUtils::getRandomList(list, c.len);
        ASSERT_EQ(int(picked.size()), c.len);
        // Asking for the whole list is a case of its own: nothing is shuffled and nothing is taken
        // out.
        if (c.len == c.size) {
            EXPECT_EQ(picked, before);  // a copy in its own order
            EXPECT_EQ(list, before);
            continue;
        }
        std::set<int> all(picked.begin(), picked.end());
        EXPECT_EQ(int(all.size()), c.len);
        // The numbers are all different, so picked and remaining items together must give the
        // original set; a lost or invented item would show here.
        all.insert(list.begin(), list.end());
        EXPECT_EQ(all, std::set<int>(before.begin(), before.end()));
        EXPECT_EQ(int(list.size()), c.size - c.len);
    }
}

TEST_F(UtilsTest, RandomListsCanPickEveryItemAndRefuseTooFew) {
    std::set<int> firstPicks;
    // With even picks the chance that one of four items never comes first in 400 runs is 0.75 to
    // the power 400, practically zero.
    for (int i = 0; i < 400; ++i) {
        std::vector<int> list{1, 2, 3, 4};
        firstPicks.insert(ArrayUtils::getRandomList(list, 3)[0]);
    }
    EXPECT_EQ(firstPicks, (std::set<int>{1, 2, 3, 4}));  // the last item too
    // Asking for 3 of 2 throws, and the list must still be whole afterwards.
    std::vector<int> two{1, 2};
    try {
        ArrayUtils::getRandomList(two, 3);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "不能超出范围");
    }
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
}

TEST_F(UtilsTest, SequencesAppendInOrder) {
    std::vector<int> from{1, 2};
    std::vector<Value> to;
    to.push_back(Value(true));
    // Items are added behind those already in the target and converted to its element type, here
    // int to Value and below int to double.
    ArrayUtils::vectToArr(from, to);
    ASSERT_EQ(to.size(), 3u);
    EXPECT_EQ(to[2].toInt(), 2);
    std::vector<double> back{0.5};
    ArrayUtils::arrToVect(from, back);
    EXPECT_EQ(back, (std::vector<double>{0.5, 1, 2}));
}

TEST_F(UtilsTest, TheDeviceLayerAnswersAtOnce) {
    SkyUtil::activeInput(Value("x"));
    SkyUtil::updateScreen();
    SkyUtil::lcdSleep(true);
    SkyUtil::srand(5);
    for (int i = 0; i < 200; ++i) {
        int n = SkyUtil::rand();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 99);
    }
    // One traced line for each of the 200 rand() calls.
    EXPECT_EQ(tracedCount("sdfsa:: "), 200);
    int got = -1;
    EXPECT_TRUE(SkyUtil::startBrowser("https://example.org", [&](int code) { got = code; }));
    // The callback has already run when startBrowser() returns; a later call would leave -1 here.
    EXPECT_EQ(got, 0);
}

}  // namespace
