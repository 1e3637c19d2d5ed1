#pragma once
// rt::Value: the dynamic value of the design (undefined, null, bool, int, number,
// string, array, object, a reference to a runtime object, a function).
// Arrays and objects have reference semantics: copies of a Value share one array or object.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class Object;
class Value;

using Array = std::vector<Value>;
using Map = std::map<std::string, Value>;
using Function = std::function<Value(const std::vector<Value>&)>;

struct Undefined {
    bool operator==(const Undefined&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};
inline constexpr Undefined undefined{};
inline constexpr Null null{};

class Value {
public:
    enum class Type { Undefined, Null, Bool, Int, Number, String, Array, Object, Ref, Function };

    Value() = default;
    Value(Undefined) {}
    Value(Null) : v_(Null{}) {}
    Value(std::nullptr_t) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int32_t(i)) {}
    Value(unsigned i) : v_(double(i)) {}
    Value(long i) : v_(double(i)) {}
    Value(long long i) : v_(double(i)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(double(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(Map m) : v_(std::make_shared<Map>(std::move(m))) {}
    Value(std::shared_ptr<Object> o);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}
    Value(Function f) : v_(std::make_shared<Function>(std::move(f))) {}

    static Value array(Array a = {}) { return Value(std::move(a)); }
    static Value object(Map m = {}) { return Value(std::move(m)); }

    Type type() const { return Type(v_.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isNumber() const { return type() == Type::Number || type() == Type::Int; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isRef() const { return type() == Type::Ref; }
    bool isFunction() const { return type() == Type::Function; }

    // Conversions with the design's rules.
    bool toBool() const;
    double toNumber() const;
    int toInt() const;  // truncates; NaN and infinities give 0; wraps to 32 bits
    std::string toString() const;
    explicit operator bool() const { return toBool(); }

    // Direct access; throws rt::TypeError on the wrong kind.
    const std::string& str() const;
    Array& arr() const;
    Map& obj() const;
    const std::shared_ptr<Object>& ref() const;
    template <class T>
    std::shared_ptr<T> as() const {
        return isRef() ? std::dynamic_pointer_cast<T>(std::get<std::shared_ptr<Object>>(v_)) : nullptr;
    }

    // Object members and array elements. get() of a missing key or index gives undefined.
    Value get(const std::string& key) const;
    Value at(size_t index) const;
    void set(const std::string& key, Value v) const;  // creates nothing: the value must be an object
    bool has(const std::string& key) const;
    void push(Value v) const;
    size_t length() const;
    // Mutable member access of an object value (creates the key).
    Value& operator[](const std::string& key) const;
    Value& operator[](size_t index) const;

    Value call(const std::vector<Value>& args = {}) const;

    // Same value and, for arrays, objects, refs and functions, the same instance.
    bool strictEquals(const Value& o) const;
    bool operator==(const Value& o) const { return strictEquals(o); }

    // JSON text of the value (refs and functions are written as null).
    // Compact JSON, keys sorted; TypeError for cyclic or over-deep data, RangeError once the
    // text would pass maxBytes.
    std::string toJson(size_t maxBytes = SIZE_MAX) const;
    static Value fromJson(std::string_view text);  // throws rt::SyntaxError

private:
    std::variant<Undefined, Null, bool, int32_t, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Map>, std::shared_ptr<Object>, std::shared_ptr<Function>>
        v_;
};

// Loose equality, ==: 1 == "1", null == undefined, undefined == false is false, ...
bool looseEquals(const Value& a, const Value& b);

// Number and text conversions.
std::string numberToString(double d);  // 3 -> "3", 0.5 -> "0.5", NaN -> "NaN"
double stringToNumber(std::string_view s);  // Number("..."): trims; "" -> 0; bad -> NaN
int toInt(double d);                        // truncation with 32-bit wrap, NaN -> 0
unsigned toUint(double d);
double round(double d);                          // Math.round: halves go up (-0.5 -> -0)
double parseInt(std::string_view s, int radix = 0);  // leading digits (0: 10, or 16 after "0x"); none -> NaN
double parseFloat(std::string_view s);             // leading number; none -> NaN

}  // namespace rt
