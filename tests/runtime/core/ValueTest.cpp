/*
 * Pins down how a Value converts, compares and shares its content, along with the free number
 * functions beside it. Most tests walk a table of inputs and expected results; the rest show that
 * copies of arrays and objects refer to the same content, and which uses of a wrong kind throw a
 * TypeError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Error.h"
#include "runtime/core/Value.h"

using rt::Value;

TEST(Value, ConversionsFollowTheOriginalRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Undefined becomes NaN but null becomes 0. An array turns into a number through its text: an
    // empty one gives "" and so 0, while {1, 2} gives "1,2" and so NaN, though both are true as a
    // bool.
    struct Case {
        Value v;
        bool b;
        double n;
        const char* s;
    } cases[] = {
        {Value(), false, nan, "undefined"},
        {Value(nullptr), false, 0, "null"},
        {Value(true), true, 1, "true"},
        {Value(0), false, 0, "0"},
        {Value(-7), true, -7, "-7"},
        {Value(0.5), true, 0.5, "0.5"},
        {Value(3.0), true, 3, "3"},
        {Value(nan), false, nan, "NaN"},
        {Value(""), false, 0, ""},
        {Value(" 12 "), true, 12, " 12 "},
        {Value("0x1F"), true, 31, "0x1F"},
        {Value("abc"), true, nan, "abc"},
        {Value("1e3"), true, 1000, "1e3"},
        {Value::array({1, 2}), true, nan, "1,2"},
        {Value::array({}), true, 0, ""},
        {Value::object(), true, nan, "[object Object]"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.toBool(), c.b);
        // NaN is not equal even to itself, so it needs a test of its own.
        if (std::isnan(c.n))
            EXPECT_TRUE(std::isnan(c.v.toNumber()));
        else
            EXPECT_DOUBLE_EQ(c.v.toNumber(), c.n);
        EXPECT_EQ(c.v.toString(), c.s);
    }
}

TEST(Value, NumbersPrintWithoutTrailingZero) {
    struct Case {
        double d;
        const char* s;
    } cases[] = {{3, "3"}, {-0.0, "0"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}, {1e21, "1e+21"},
                 {123456789012, "123456789012"}, {1e-7, "1e-7"}, {-2.5, "-2.5"},
                 {std::numeric_limits<double>::infinity(), "Infinity"}};
    // Minus zero loses its sign, 1/3 gets just the digits needed to read it back, and 1e21 is
    // written with an exponent.
    for (auto& c : cases) EXPECT_EQ(rt::numberToString(c.d), c.s) << c.d;
}

TEST(Value, IntTruncatesAndWrapsRoundSendsHalvesUp) {
    EXPECT_EQ(rt::toInt(2.9), 2);
    EXPECT_EQ(rt::toInt(-2.9), -2);
    EXPECT_EQ(rt::toInt(std::nan("")), 0);
    // Values wrap at 32 bits: 2^32 + 5 leaves 5, and 2^31 turns into the lowest int.
    EXPECT_EQ(rt::toInt(4294967296.0 + 5), 5);
    EXPECT_EQ(rt::toInt(2147483648.0), -2147483648);
    EXPECT_EQ(Value("7.9").toInt(), 7);
    EXPECT_EQ(rt::round(2.5), 3);
    // A half goes up towards plus infinity, so -2.5 gives -2, where std::round would give -3.
    EXPECT_EQ(rt::round(-2.5), -2);
    EXPECT_EQ(rt::round(-0.4), 0);
    // Reading stops at the first character that does not fit. With no digits at all the result is
    // NaN, not 0.
    EXPECT_EQ(rt::parseInt("42px"), 42);
    EXPECT_EQ(rt::parseInt("ff", 16), 255);
    EXPECT_EQ(rt::parseInt(" -0x10"), -16);
    EXPECT_TRUE(std::isnan(rt::parseInt("px")));
    EXPECT_DOUBLE_EQ(rt::parseFloat("3.5kg"), 3.5);
    // The C library's strtod would take "inf" as infinity; parseFloat must not.
    EXPECT_TRUE(std::isnan(rt::parseFloat("inf")));
}

TEST(Value, LooseEquality) {
    // Undefined and null equal each other but neither equals 0, and undefined is not equal to
    // false. The array {1} equals 1 by way of its text.
    struct Case {
        Value a, b;
        bool eq;
    } cases[] = {
        {1, "1", true},     {0, false, true},           {"", false, true},       {Value(), nullptr, true},
        {Value(), false, false}, {Value(), 0, false},   {nullptr, 0, false},     {1, 1.0, true},
        {"a", "a", true},   {"a", "b", false},          {true, "1", true},       {std::nan(""), std::nan(""), false},
        {Value::array({1}), 1, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.a.toString() + " == " + c.b.toString());
        EXPECT_EQ(rt::looseEquals(c.a, c.b), c.eq);
        // The order of the two sides must not matter.
        EXPECT_EQ(rt::looseEquals(c.b, c.a), c.eq);
    }
}

TEST(Value, ArraysAndObjectsShareTheirContent) {
    Value a = Value::array({1, 2});
    Value b = a;
    b.push(3);
    EXPECT_EQ(a.length(), 3u);
    EXPECT_TRUE(a.strictEquals(b));
    // Strict equality of arrays asks whether they are the same array, so equal content is not
    // enough.
    EXPECT_FALSE(a.strictEquals(Value::array({1, 2, 3})));

    Value o = Value::object();
    o.set("k", "v");
    Value p = o;
    // Writing through [] adds the missing key, and o sees it because p shares its object.
    p["n"] = 5;
    EXPECT_EQ(o.get("n").toInt(), 5);
    EXPECT_TRUE(o.get("missing").isUndefined());
    EXPECT_EQ(a.get("length").toInt(), 3);
    // Reading past the end gives undefined and leaves the length alone, while the write to index 5
    // below stretches it from 3 to 6.
    EXPECT_TRUE(a.at(10).isUndefined());
    a[5] = "x";
    EXPECT_EQ(a.length(), 6u);
}

TEST(Value, WrongKindAccessThrowsTypeError) {
    EXPECT_THROW(Value(3).obj(), rt::TypeError);
    EXPECT_THROW(Value().get("x"), rt::TypeError);
    EXPECT_THROW(Value(nullptr).at(0), rt::TypeError);
    EXPECT_THROW(Value("s").set("x", 1), rt::TypeError);
    EXPECT_THROW(Value(1).call(), rt::TypeError);
    // A number has no members, yet reading one gives undefined; only undefined and null throw on a
    // read.
    EXPECT_TRUE(Value(4).get("x").isUndefined());
    int called = 0;
    Value f(rt::Function([&](const std::vector<Value>& args) {
        // at() throws if the argument did not arrive, so a lost argument cannot pass unnoticed.
        called += args.at(0).toInt();
        return Value();
    }));
    f.call({Value(2)});
    EXPECT_EQ(called, 2);
}
