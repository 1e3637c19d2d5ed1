/*
 * Implements the dynamic value: conversions, member access, calls and equality on top of a
 * variant, followed by the number and text functions those conversions rest on. toNumber() and
 * toString() switch on the kind and hand text and doubles to stringToNumber() and
 * numberToString(). Arrays, maps, objects and functions sit behind shared pointers, so the const
 * accessors and setters here write to data that other copies also see. get() and at() pass to each
 * other, but only at() on a map calls get() and only get() on an array calls at(), so they can't
 * loop.
 */
#include "runtime/core/Value.h"

#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "runtime/core/Error.h"
#include "runtime/core/Object.h"

namespace rt {

// A null pointer becomes Null, so a Ref built here points at an object; toString() dereferences it
// without a check.
Value::Value(std::shared_ptr<Object> o) {
    if (o)
        v_ = std::move(o);
    else
        v_ = Null{};
}

// type() is the variant's index cast to the enum, so the enum and the variant's alternatives must
// keep the same order for the std::get calls to match. Empty arrays and maps count as true.
bool Value::toBool() const {
    switch (type()) {
        case Type::Undefined:
        case Type::Null:
            return false;
        case Type::Bool:
            return std::get<bool>(v_);
        case Type::Int:
            return std::get<int32_t>(v_) != 0;
        case Type::Number: {
            double d = std::get<double>(v_);
            return d != 0 && !std::isnan(d);
        }
        case Type::String:
            return !std::get<std::string>(v_).empty();
        default:
            return true;
    }
}

double Value::toNumber() const {
    switch (type()) {
        case Type::Undefined:
            return std::numeric_limits<double>::quiet_NaN();
        case Type::Null:
            return 0;
        case Type::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::Int:
            return std::get<int32_t>(v_);
        case Type::Number:
            return std::get<double>(v_);
        case Type::String:
            return stringToNumber(std::get<std::string>(v_));
        // An array converts through its content: [] gives 0, ["5"] gives 5 through its single
        // element, and [1, 2] gives NaN.
        case Type::Array: {
            auto& a = *std::get<std::shared_ptr<Array>>(v_);
            if (a.empty()) return 0;
            if (a.size() == 1) return a[0].toNumber();
            return std::numeric_limits<double>::quiet_NaN();
        }
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

int Value::toInt() const {
    if (type() == Type::Int) return std::get<int32_t>(v_);
    return rt::toInt(toNumber());
}

std::string Value::toString() const {
    switch (type()) {
        case Type::Undefined:
            return "undefined";
        case Type::Null:
            return "null";
        case Type::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<int32_t>(v_));
        case Type::Number:
            return numberToString(std::get<double>(v_));
        case Type::String:
            return std::get<std::string>(v_);
        case Type::Array: {
            std::string out;
            auto& a = *std::get<std::shared_ptr<Array>>(v_);
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                // Null and undefined elements leave their place empty but keep the comma: [1,
                // null, 2] gives "1,,2".
                if (!a[i].isNullish()) out += a[i].toString();
            }
            return out;
        }
        case Type::Object:
            return "[object Object]";
        case Type::Ref: {
            auto& o = std::get<std::shared_ptr<Object>>(v_);
            return "[object " + o->className() + "]";
        }
        case Type::Function:
            return "function Function() {}";
    }
    return {};
}

const std::string& Value::str() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    throw TypeError("value is not a string");
}
// The reference leads into the shared array, so a change through it shows in each Value that holds
// the same array.
Array& Value::arr() const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return **a;
    throw TypeError("value is not an array");
}
Map& Value::obj() const {
    if (auto* m = std::get_if<std::shared_ptr<Map>>(&v_)) return **m;
    throw TypeError("value is not an object");
}
const std::shared_ptr<Object>& Value::ref() const {
    if (auto* r = std::get_if<std::shared_ptr<Object>>(&v_)) return *r;
    throw TypeError("value is not an object reference");
}

// A missing key gives undefined without being created, unlike operator[]. Only null and undefined
// throw; other kinds without such a member give undefined.
Value Value::get(const std::string& key) const {
    if (auto* m = std::get_if<std::shared_ptr<Map>>(&v_)) {
        auto it = (*m)->find(key);
        return it == (*m)->end() ? Value() : it->second;
    }
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) {
        if (key == "length") return Value(int((*a)->size()));
        char* end = nullptr;
        unsigned long i = std::strtoul(key.c_str(), &end, 10);
        // The whole key must be a number: "2" reads element 2, while "2x" stops at the x and falls
        // through to undefined.
        if (!key.empty() && end && *end == 0) return at(i);
    }
    if (isNullish()) throw TypeError("Cannot access a property or method of a null object reference (" + key + ")");
    return Value();
}

Value Value::at(size_t index) const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return index < (*a)->size() ? (**a)[index] : Value();
    // Maps have text keys, so index 3 looks up "3".
    if (isObject()) return get(std::to_string(index));
    if (isNullish()) throw TypeError("Cannot access an element of a null object reference");
    return Value();
}

// const because the write goes through the shared pointer and leaves this Value itself as it was.
// An array takes only numeric keys, growing as operator[] does; other keys throw.
void Value::set(const std::string& key, Value v) const {
    if (auto* m = std::get_if<std::shared_ptr<Map>>(&v_)) {
        (**m)[key] = std::move(v);
        return;
    }
    if (isArray()) {
        char* end = nullptr;
        unsigned long i = std::strtoul(key.c_str(), &end, 10);
        if (!key.empty() && end && *end == 0) {
            (*this)[size_t(i)] = std::move(v);
            return;
        }
    }
    throw TypeError("Cannot set property \"" + key + "\" of a value that is not an object");
}

// Looks at map keys only; an array gives false even for an index it holds.
bool Value::has(const std::string& key) const {
    if (auto* m = std::get_if<std::shared_ptr<Map>>(&v_)) return (*m)->count(key) > 0;
    return false;
}

void Value::push(Value v) const { arr().push_back(std::move(v)); }

// Text is counted in bytes, not characters; kinds other than array and string give 0.
size_t Value::length() const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return (*a)->size();
    if (auto* s = std::get_if<std::string>(&v_)) return s->size();
    return 0;
}

// Even a read through this creates a missing key, with the value undefined; use get() or has() to
// look without changing the map.
Value& Value::operator[](const std::string& key) const { return obj()[key]; }

// Writing past the end grows the array and fills the gap with undefined: index 4 on two elements
// makes five. Growth may move the elements, so the returned reference must not be held across a
// later push or resize.
Value& Value::operator[](size_t index) const {
    auto& a = arr();
    if (index >= a.size()) {
        // Keeps one stray index from claiming huge memory; 16777216 is the last index that may
        // grow the array.
        if (index > (1u << 24)) throw RangeError("array index out of range");
        a.resize(index + 1);
    }
    return a[index];
}

Value Value::call(const std::vector<Value>& args) const {
    if (auto* f = std::get_if<std::shared_ptr<Function>>(&v_)) return (**f)(args);
    throw TypeError("value is not a function");
}

bool Value::strictEquals(const Value& o) const {
    // Int and Number are one numeric kind here, so int 1 equals double 1.0. NaN equals nothing,
    // itself included.
    if (isNumber() && o.isNumber()) return toNumber() == o.toNumber();
    if (type() != o.type()) return false;
    // Shared pointers compare by address, so two separate arrays with equal elements differ.
    return v_ == o.v_;
}

bool looseEquals(const Value& a, const Value& b) {
    using T = Value::Type;
    if (a.isNullish() || b.isNullish()) return a.isNullish() && b.isNullish();
    // Same kinds aren't converted: "1" and "1.0" differ as text, although each equals the number
    // 1.
    if (a.type() == b.type() || (a.isNumber() && b.isNumber())) return a.strictEquals(b);
    bool aPrim = a.isBool() || a.isNumber() || a.isString();
    bool bPrim = b.isBool() || b.isNumber() || b.isString();
    if (aPrim && bPrim) return a.toNumber() == b.toNumber();
    // An array or object against a primitive compares its text form.
    if (aPrim && b.type() == T::Array) return looseEquals(a, Value(b.toString()));
    // [1] against 1 becomes "1" against 1, then compares as numbers. The text is a primitive, so
    // the recursion ends there.
    if (bPrim && a.type() == T::Array) return looseEquals(Value(a.toString()), b);
    return false;
}

std::string numberToString(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which "%.0f" would print as "-0".
    if (d == 0) return "0";
    // Below 1e21 a whole number has at most 21 digits, which fits the buffer with its sign and is
    // written without an exponent.
    if (std::fabs(d) < 1e21 && d == std::trunc(d)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    // Shortest text that reads back as the same number.
    char buf[40];
    // 0.25 fails with one digit and stops at two. 17 significant digits are enough to read back
    // any double, so the loop ends with a matching text.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    std::string s = buf;
    auto e = s.find('e');
    if (e != std::string::npos) {
        // 1e-7 style: drop leading zeros of the exponent, keep the sign.
        std::string mant = s.substr(0, e), ex = s.substr(e + 1);
        char sign = '+';
        if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
            sign = ex[0];
            ex = ex.substr(1);
        }
        while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
        s = mant + "e" + sign + ex;
    }
    return s;
}

static std::string_view trim(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

double stringToNumber(std::string_view in) {
    auto s = trim(in);
    if (s.empty()) return 0;
    std::string t(s);
    // "0x1F" gives 31. A bare "0x" isn't long enough for this branch and ends as NaN, because the
    // filter below refuses the x.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(t.c_str() + 2, &end, 16);
        return (end && *end == 0) ? double(v) : std::numeric_limits<double>::quiet_NaN();
    }
    if (t == "Infinity" || t == "+Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    // strtod also accepts words such as "inf" and "nan" and hexadecimal text, so other characters
    // are refused before it runs.
    for (char c : t)
        if (!(std::isdigit((unsigned char)c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // Trailing text spoils the number: for "1e" strtod stops after the 1, so the result is NaN.
    return (end && *end == 0) ? v : std::numeric_limits<double>::quiet_NaN();
}

int toInt(double d) {
    if (!std::isfinite(d)) return 0;
    // Brings the value within 32 bits before the casts, since converting an out-of-range double to
    // an integer is undefined. 4294967297 gives 1; -1.5 truncates to -1, becomes 4294967295 and is
    // cast back to -1.
    double t = std::fmod(std::trunc(d), 4294967296.0);
    if (t < 0) t += 4294967296.0;
    return int32_t(uint32_t(t));
}

// Same wrap read as unsigned: -1 gives 4294967295.
unsigned toUint(double d) { return uint32_t(toInt(d)); }

double round(double d) {
    if (!std::isfinite(d)) return d;
    return std::floor(d + 0.5);
}

double parseInt(std::string_view in, int radix) {
    auto s = trim(in);
    bool neg = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    // The sign is already gone, so "-0x10" gives -16. With another radix the prefix stays, and
    // reading stops at the x.
    if ((radix == 0 || radix == 16) && s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        radix = 16;
    }
    if (radix == 0) radix = 10;
    if (radix < 2 || radix > 36) return std::numeric_limits<double>::quiet_NaN();
    double v = 0;
    size_t n = 0;
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        else
            break;
        // A digit outside the radix ends the number like any other character: "19" in radix 8
        // gives 1.
        if (digit >= radix) break;
        // Summed in a double, so long input loses precision beyond 2^53 instead of wrapping.
        v = v * radix + digit;
        ++n;
    }
    // Tells no digits at all, as in "0x" or "px", from a real 0.
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    return neg ? -v : v;
}

double parseFloat(std::string_view in) {
    auto s = trim(in);
    std::string t(s);
    if (t.rfind("Infinity", 0) == 0 || t.rfind("+Infinity", 0) == 0) return std::numeric_limits<double>::infinity();
    if (t.rfind("-Infinity", 0) == 0) return -std::numeric_limits<double>::infinity();
    if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return 0;  // strtod would read hex
    size_t lead = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (lead >= t.size() || !(std::isdigit((unsigned char)t[lead]) || t[lead] == '.'))
        return std::numeric_limits<double>::quiet_NaN();  // strtod would read "inf" and "nan"
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // A lone "." passes the check above, but strtod reads nothing from it.
    if (end == t.c_str()) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

}  // namespace rt
