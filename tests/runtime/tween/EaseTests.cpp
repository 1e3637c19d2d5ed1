/*
 * Compares the easing curves with fixed numbers and checks that curves can be looked up by name.
 * The factories in Eases each return an Ease, a callable from progress 0..1 to eased progress, so
 * the tests need neither a runtime nor a clock. The first test samples each curve with its default
 * parameters, the second passes overshoot, amplitude and period explicitly, and the third requires
 * a curve found by name to give the same values as the one its factory makes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/tween/Tween.h"

namespace {

using rt::Ease;
namespace Eases = rt::Eases;

// Expected values worked out separately from Penner's (t, b, c, d) equations with b 0, c 1, d 1.
struct Row {
    const char* name;
    Ease ease;
    std::vector<double> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// The back and elastic rows leave the range 0..1 on purpose: backIn at 0.5 is 0.25 * (2.70158 *
// 0.5 - 1.70158) = -0.0876975. The end columns are exactly 0 and 1 even where the bare equation
// misses them: the power in expoIn gives 2^-10 at t = 0, far outside the tolerance.
TEST(Eases, PennerValuesAtSamplePoints) {
    const std::vector<Row> rows = {
        {"linear", Eases::linear(), {0, 0.25, 0.5, 0.75, 1}},
        {"quadIn", Eases::quadIn(), {0, 0.0625, 0.25, 0.5625, 1}},
        {"quadOut", Eases::quadOut(), {0, 0.4375, 0.75, 0.9375, 1}},
        {"quadInOut", Eases::quadInOut(), {0, 0.125, 0.5, 0.875, 1}},
        {"cubicIn", Eases::cubicIn(), {0, 0.015625, 0.125, 0.421875, 1}},
        {"cubicOut", Eases::cubicOut(), {0, 0.578125, 0.875, 0.984375, 1}},
        {"cubicInOut", Eases::cubicInOut(), {0, 0.0625, 0.5, 0.9375, 1}},
        {"quartIn", Eases::quartIn(), {0, 0.00390625, 0.0625, 0.31640625, 1}},
        {"quartOut", Eases::quartOut(), {0, 0.68359375, 0.9375, 0.99609375, 1}},
        {"quartInOut", Eases::quartInOut(), {0, 0.03125, 0.5, 0.96875, 1}},
        {"quintIn", Eases::quintIn(), {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
        {"quintOut", Eases::quintOut(), {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
        {"quintInOut", Eases::quintInOut(), {0, 0.015625, 0.5, 0.984375, 1}},
        {"sineIn", Eases::sineIn(), {0, 0.0761204674887, 0.292893218813, 0.617316567635, 1}},
        {"sineOut", Eases::sineOut(), {0, 0.382683432365, 0.707106781187, 0.923879532511, 1}},
        {"sineInOut", Eases::sineInOut(), {0, 0.146446609407, 0.5, 0.853553390593, 1}},
        {"expoIn", Eases::expoIn(), {0, 0.00552427172802, 0.03125, 0.176776695297, 1}},
        {"expoOut", Eases::expoOut(), {0, 0.823223304703, 0.96875, 0.994475728272, 1}},
        {"expoInOut", Eases::expoInOut(), {0, 0.015625, 0.5, 0.984375, 1}},
        {"circIn", Eases::circIn(), {0, 0.0317541634481, 0.133974596216, 0.338562172234, 1}},
        {"circOut", Eases::circOut(), {0, 0.661437827766, 0.866025403784, 0.968245836552, 1}},
        {"circInOut", Eases::circInOut(), {0, 0.0669872981078, 0.5, 0.933012701892, 1}},
        {"backIn", Eases::backIn(), {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
        {"backOut", Eases::backOut(), {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
        {"backInOut", Eases::backInOut(), {0, -0.09968184375, 0.5, 1.09968184375, 1}},
        {"elasticIn", Eases::elasticIn(), {0, -0.00552427172802, -0.015625, 0.0883883476483, 1}},
        {"elasticOut", Eases::elasticOut(), {0, 0.911611652352, 1.015625, 1.00552427173, 1}},
        {"elasticInOut", Eases::elasticInOut(), {0, 0.0119694444237, 0.5, 0.988030555576, 1}},
        {"bounceIn", Eases::bounceIn(), {0, 0.02734375, 0.234375, 0.52734375, 1}},
        {"bounceOut", Eases::bounceOut(), {0, 0.47265625, 0.765625, 0.97265625, 1}},
        {"bounceInOut", Eases::bounceInOut(), {0, 0.1171875, 0.5, 0.8828125, 1}},
    };
    // Must stay in step with the order of the values in Row::at, since both are read with the same
    // index.
    const double ts[] = {0, 0.25, 0.5, 0.75, 1};
    for (const Row& row : rows)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(row.ease(ts[i]), row.at[i], 1e-9) << row.name << " at " << ts[i];
}

TEST(Eases, ParametersChangeTheCurve) {
    // Same equations with other overshoot, amplitude and period; an amplitude below 1 falls
    // back to 1 with a quarter-period phase.
    EXPECT_NEAR(Eases::backIn(0)(0.5), 0.125, 1e-12);  // plain cubic
    // With u = 0.5 - 1: u^2 * ((3 + 1) * u + 3) + 1 = 0.25 * 1 + 1.
    EXPECT_NEAR(Eases::backOut(3)(0.5), 1.25, 1e-12);
    // Amplitude 2 gives the phase 0.3 / 360 * 30 = 0.025, so the sine is taken at (0.25 - 0.025) /
    // 0.3 = 0.75 turn, which is -1: 1 - 2 * 2^-2.5 = 0.6464.
    EXPECT_NEAR(Eases::elasticOut(2, 0.3)(0.25), 0.646446609407, 1e-9);
    EXPECT_NEAR(Eases::elasticOut(2, 0.3)(0.5), 0.96875, 1e-9);
    // The amplitude counts as 1 and the phase is 0.5 / 4 = 0.125. The sine of (-0.25 - 0.125) /
    // 0.5 = -0.75 turn is 1, which leaves -2^-2.5.
    EXPECT_NEAR(Eases::elasticIn(0.5, 0.5)(0.75), -0.176776695297, 1e-9);
    // The end has to be exact: the bare equation would give 1 + 2 * 2^-10 = 1.00195 here.
    EXPECT_EQ(Eases::elasticOut(2, 0.3)(1), 1);
}

TEST(Eases, ByNameKnowsTheClassicAndCamelNames) {
    struct Name {
        const char* name;
        Ease same;
    };
    const std::vector<Name> names = {
        {"Linear.easeNone", Eases::linear()},
        {"linear", Eases::linear()},
        {"Quad.easeOut", Eases::quadOut()},
        {"quadOut", Eases::quadOut()},
        {"Regular.easeOut", Eases::quadOut()},
        {"fl.transitions.easing.Regular.easeInOut", Eases::quadInOut()},
        {"Back.easeOut", Eases::backOut()},
        {"Elastic.easeIn", Eases::elasticIn()},
        {"elasticOut", Eases::elasticOut()},
        {"Strong.easeInOut", Eases::quintInOut()},
        {"strongIn", Eases::quintIn()},
        {"Expo.easeOut", Eases::expoOut()},
        {"Sine.easeInOut", Eases::sineInOut()},
        {"Bounce.easeOut", Eases::bounceOut()},
        {"cubicInOut", Eases::cubicInOut()},
        {"Circ.easeIn", Eases::circIn()},
    };
    for (const Name& n : names) {
        Ease e = Eases::byName(n.name);
        // An unknown name yields an Ease that tests false, so stop here before calling it.
        ASSERT_TRUE(e) << n.name;
        // The samples avoid 0, 0.5 and 1: all curves agree at the ends and the InOut curves also
        // agree at the middle, so a wrong match could pass there.
        for (double t : {0.1, 0.3, 0.6, 0.9}) EXPECT_DOUBLE_EQ(e(t), n.same(t)) << n.name << " at " << t;
    }
    // A known family with an unknown suffix is refused too, and easeNone does not carry over from
    // Linear to Quad.
    for (const char* bad : {"", "Wobble.easeOut", "Quad.easeSideways", "out", "Quad.easeNone"})
        EXPECT_FALSE(Eases::byName(bad)) << bad;
}

}  // namespace
