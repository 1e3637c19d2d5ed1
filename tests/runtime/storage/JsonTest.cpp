/*
 * Checks how values are read from JSON text and written back, including which inputs are refused
 * and with which error. Reading picks the value type from the number itself, and writing gives one
 * fixed text per value, which lets the tests compare strings. Bad text and excessive nesting raise
 * SyntaxError, a value that contains itself raises TypeError, and output past a given size raises
 * RangeError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Error.h"
#include "runtime/core/Value.h"

using rt::Value;

TEST(Json, ReadsEveryKindWithIntegralNumbersAsInt) {
    // A number becomes Int when it is whole and fits 32 signed bits, so 3.0 is Int and -2147483648
    // just fits, while 2147483648 is one too many and becomes Number. Larger integers, up to and
    // beyond 64 bits, also become Number and do not wrap.
    Value v = Value::fromJson(
        R"({"i":3,"f":3.0,"neg":-2147483648,"big":2147483648,"half":0.5,"s":"a\"b\u00e9\n","t":true,"n":null,
            "list":[1,[2,{"k":"v"}]],"huge":123456789012345678901234567890,"u":18446744073709551615})");
    ASSERT_TRUE(v.isObject());
    struct Case {
        const char* key;
        Value::Type type;
    } cases[] = {{"i", Value::Type::Int},       {"f", Value::Type::Int},      {"neg", Value::Type::Int},
                 {"big", Value::Type::Number},  {"half", Value::Type::Number}, {"s", Value::Type::String},
                 {"t", Value::Type::Bool},      {"n", Value::Type::Null},     {"list", Value::Type::Array},
                 {"huge", Value::Type::Number}, {"u", Value::Type::Number}};
    for (const auto& c : cases) EXPECT_EQ(v.get(c.key).type(), c.type) << c.key;
    EXPECT_EQ(v.get("s").str(), "a\"b\xc3\xa9\n");
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // have type int.
    EXPECT_EQ(v.get("neg").toInt(), -2147483647 - 1);
    EXPECT_DOUBLE_EQ(v.get("huge").toNumber(), 1.2345678901234568e29);
    EXPECT_EQ(v.get("list").at(1).at(1).get("k").str(), "v");
}

TEST(Json, WritesValuesAsTheOriginalDid) {
    // The table fixes the exact text: whole doubles lose their fraction, negative zero loses its
    // sign, and NaN, infinity, undefined and functions become null. Object keys come out sorted,
    // so b given before a is written after it. Control byte 0x01 is escaped, but 0x7f and valid
    // UTF-8 pass through unchanged.
    struct Case {
        Value value;
        const char* json;
    } cases[] = {
        {Value(3.0), "3"},
        {Value(-0.0), "0"},
        {Value(0.1), "0.1"},
        {Value(3e9), "3000000000"},
        {Value(std::nan("")), "null"},
        {Value(std::numeric_limits<double>::infinity()), "null"},
        {Value(), "null"},
        {Value(rt::Function([](const std::vector<Value>&) { return Value(); })), "null"},
        {Value("tab\tquote\""), R"("tab\tquote\"")"},
        {Value::array({1, "x", rt::null, rt::undefined, false}), R"([1,"x",null,null,false])"},
        {Value::object({{"b", 2}, {"a", Value::array({})}}), R"({"a":[],"b":2})"},
        {Value(1e300), "1e+300"},
        {Value(0.0001), "0.0001"},
        {Value(1.5e-7), "1.5e-07"},
        {Value(123456789012345678.0), "1.2345678901234568e+17"},
        {Value("\x01\x7f\xc3\xa9"), "\"\\u0001\x7f\xc3\xa9\""},
        // Invalid UTF-8 (a stray byte, an encoded surrogate): one U+FFFD per bad byte.
        {Value("a\xff" "b\xed\xa0\x80"), "\"a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toJson(), c.json) << c.json;
}

TEST(Json, RoundTripKeepsStructureAndText) {
    Value v = Value::object({{"slots", Value::array({Value::object({{"hair", 3}, {"name", "Zoë"}}), rt::null})},
                             {"coins", 1250},
                             {"ratio", 1.75}});
    Value back = Value::fromJson(v.toJson());
    // Comparing texts is enough here because equal values are written with the same key order and
    // number format.
    EXPECT_EQ(back.toJson(), v.toJson());
    EXPECT_EQ(back.get("slots").at(0).get("name").str(), "Zoë");
}

TEST(Json, BadTextThrowsSyntaxErrorWithReason) {
    // In order: empty text, an unclosed object, a missing value, a trailing comma, a cut-off
    // literal, single quotes, and a second value after a complete one.
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul", "{'a':1}", "1 2"}) {
        try {
            Value::fromJson(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const rt::SyntaxError& e) {
            EXPECT_NE(std::string(e.what()).find("JSON"), std::string::npos);
            EXPECT_GT(std::string(e.what()).size(), 20u) << "reason missing for " << text;
        }
    }
}

TEST(Json, HostileDepthAndCyclesFailCleanly) {
    // The brackets are balanced, so only the depth can be at fault. Parsing must stop at a limit,
    // since unbounded recursion this deep could exhaust the stack.
    std::string deep(100000, '[');
    EXPECT_THROW(Value::fromJson(deep + std::string(100000, ']')), rt::SyntaxError);

    Value a = Value::array();
    a.push(a);  // arrays are references: this one holds itself
    EXPECT_THROW(a.toJson(), rt::TypeError);
    a.arr().clear();  // break the cycle so the value can be freed

    // The same object twice is no cycle.
    Value shared = Value::object({{"k", 1}});
    // Cycle detection may count only the containers still being written; remembering every object
    // seen would reject this array.
    EXPECT_EQ(Value::array({shared, shared}).toJson(), R"([{"k":1},{"k":1}])");
}

TEST(Json, WritingStopsOncePastTheLimit) {
    Value v = Value::object({{"a", std::string(100, 'x')}});
    // The braces, key, colon and quotes take 8 bytes around the 100 of text, 108 in all. The limit
    // is inclusive: 108 passes and 107 throws.
    EXPECT_EQ(v.toJson(108).size(), 108u);
    EXPECT_THROW(v.toJson(107), rt::RangeError);
}

TEST(Json, InvalidUtf8IsReplacedNotFatal) {
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xff escape.
    std::string bad = "a\xff" "b";
    std::string out = Value(bad).toJson();
    EXPECT_EQ(out.front(), '"');
    EXPECT_NO_THROW(Value::fromJson(out));
}
