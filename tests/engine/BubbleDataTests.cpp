// The foam-bubble tables against the rows they are drawn from: counts, telling points, the
// body every table shares, table 1's own points in the later tables, and the repeated points.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/data/BubbleData.h"
#include "runtime/core/Runtime.h"
#include "services/store/DataVo.h"
#include "tests/support/TestSupport.h"

using game::BubbleData;
using rt::Point;

namespace {

struct BubbleTables : ::testing::Test {
    // GoogleTest builds the fixture anew for each test, so no two tests share a Runtime.
    rt::Runtime runtime{testsupport::quiet()};
};

// Counts the distinct points that are listed more than once. A point is counted when its tally
// reaches exactly 2, so {A, B, A, A} gives 1, not 2.
int repeats(const std::vector<Point>& pts) {
    std::map<std::pair<double, double>, int> seen;
    int twice = 0;
    for (auto& p : pts)
        if (++seen[{p.x, p.y}] == 2) ++twice;
    return twice;
}

// Counts the entries of pts after its first 126 that also stand in from at begin or later.
// Coordinates are compared as exact doubles, and an entry that pts lists twice counts twice.
int shared(const std::vector<Point>& pts, const std::vector<Point>& from, size_t begin) {
    std::set<std::pair<double, double>> own;
    for (size_t i = begin; i < from.size(); ++i) own.insert({from[i].x, from[i].y});
    int n = 0;
    for (size_t i = 126; i < pts.size(); ++i) n += own.count({pts[i].x, pts[i].y}) ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(BubbleTables, EveryHorseHasItsCountOfPointsAndItsTellingRows) {
    struct Row {
        int horse;
        size_t points;
        int repeated;    // points listed twice
        int fromTable1;  // of table 1's 24 own points
    };
    // The counts include the 126 body points: horse 1 has 126 + 24 = 150, horse 6 has 126 + 44 =
    // 170, of which 14 are table 1's. Horse 20 repeats horse 15's row.
    const Row rows[] = {{1, 150, 0, 24}, {2, 161, 0, 24}, {3, 164, 0, 24}, {4, 160, 0, 24}, {5, 164, 0, 24},
                        {6, 170, 2, 14}, {7, 181, 2, 14}, {8, 175, 2, 14}, {9, 172, 2, 14}, {10, 169, 2, 14},
                        {11, 190, 2, 0}, {12, 215, 0, 0}, {13, 221, 0, 0}, {14, 212, 2, 0}, {15, 240, 2, 0},
                        {16, 240, 2, 0}, {20, 240, 2, 0}};
    const auto table1 = BubbleData::getPtList(1);
    const std::vector<Point> first6 = {{365, 160.45},   {306.8, 92.05},  {332, 92.05},
                                       {353.6, 110.05}, {286.4, 119.65}, {282.8, 144.85}};
    for (const Row& r : rows) {
        SCOPED_TRACE("horse " + std::to_string(r.horse));
        auto pts = BubbleData::getPtList(r.horse);
        // This must be an ASSERT: the iterators below run up to entry 126, which a shorter list
        // would not have.
        ASSERT_EQ(pts.size(), r.points);
        // Literal values pin the start of the body, since comparing with table 1 alone proves
        // nothing for horse 1.
        EXPECT_EQ(std::vector<Point>(pts.begin(), pts.begin() + 6), first6);
        // the same 126 body points open every table
        EXPECT_EQ(std::vector<Point>(pts.begin(), pts.begin() + 126),
                  std::vector<Point>(table1.begin(), table1.begin() + 126));
        EXPECT_EQ(repeats(pts), r.repeated);
        // Table 1 is left out because its entry 126 is a different point, checked after the loop.
        if (r.horse > 1) {
            EXPECT_EQ(pts[126], (Point{363.7, 86.05}));
            EXPECT_EQ(shared(pts, table1, 126), r.fromTable1);
        }
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_GE(pts[i].x, 93.2);
            EXPECT_LE(pts[i].x, 869);
            EXPECT_GE(pts[i].y, 12.45);
            EXPECT_LE(pts[i].y, 545.55);
            // The body points must also lie in a narrower box than the whole table.
            if (i < 126) {
                EXPECT_GE(pts[i].x, 276.8);
                EXPECT_LE(pts[i].x, 652.8);
                EXPECT_GE(pts[i].y, 92.05);
            }
        }
    }
    EXPECT_EQ(table1[126], (Point{681.7, 232.45}));
    for (int horse = 1; horse <= 5; ++horse)
        EXPECT_EQ(BubbleData::getPtList(horse).back(), (Point{733.3, 471.25}));
    EXPECT_EQ(BubbleData::getPtList(15).back(), (Point{255.25, 152.85}));
    // Table 1's own points stand to the right of the body: they begin at x 681.7, while the body
    // ends by 652.8.
    for (size_t i = 126; i < table1.size(); ++i) {
        EXPECT_GE(table1[i].x, 681.7);
        EXPECT_LE(table1[i].x, 756.1);
        EXPECT_GE(table1[i].y, 232.45);
        EXPECT_LE(table1[i].y, 471.25);
    }
}

TEST_F(BubbleTables, TheRangesOverAllTablesAreReached) {
    // The limits start the wrong way round, so the first point replaces all four.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int horse = 1; horse <= 15; ++horse)
        for (auto& p : BubbleData::getPtList(horse)) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    EXPECT_EQ(x0, 93.2);
    EXPECT_EQ(x1, 869);
    EXPECT_EQ(y0, 12.45);
    EXPECT_EQ(y1, 545.55);
}

TEST_F(BubbleTables, TheDefaultIsTheChosenHorseAndEveryCallGivesItsOwnList) {
    EXPECT_EQ(BubbleData::getPtList(), BubbleData::getPtList(1));  // horse 1 at start
    // petNo() gives a reference, so this assignment changes which table the call without an
    // argument returns.
    game::DataVo::petNo() = 12;
    auto a = BubbleData::getPtList();
    EXPECT_EQ(a.size(), 215u);
    auto b = BubbleData::getPtList();
    // Cutting 100 points from one list must leave the other at 215, and the fresh list fetched
    // below must still match it.
    a.erase(a.begin(), a.begin() + 100);
    EXPECT_EQ(b.size(), 215u);
    EXPECT_EQ(BubbleData::getPtList(12), b);
    for (int horse = 16; horse <= 20; ++horse)
        EXPECT_EQ(BubbleData::getPtList(horse), BubbleData::getPtList(15));
}

TEST_F(BubbleTables, TextsEndInOneSemicolonThatMakesNoPoint) {
    for (int horse = 1; horse <= 15; ++horse) {
        const std::string& t = BubbleData::tableText(horse);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.back(), ';');
        // A semicolon closes each point, the last one included, so horse 1's text holds 150 of
        // them.
        EXPECT_EQ(size_t(std::count(t.begin(), t.end(), ';')), BubbleData::getPtList(horse).size());
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(t.rfind("365,160.45;306.8,92.05;332,92.05;", 0), 0u);
    }
    // The empty piece between the two semicolons is skipped: three semicolons, two points.
    EXPECT_EQ(BubbleData::parse("1,2;;3.5,4.25;"), (std::vector<Point>{{1, 2}, {3.5, 4.25}}));
    // 0 and 21 lie just outside the accepted numbers 1 to 20 and give an empty list, not an error.
    EXPECT_TRUE(BubbleData::getPtList(0).empty());
    EXPECT_TRUE(BubbleData::getPtList(21).empty());
}
