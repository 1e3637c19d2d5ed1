// JSON text of rt::Value, and values from JSON text.
// Reading goes through a SAX handler so that hostile input (deep nesting, huge
// numbers) is checked while it is parsed, without building an intermediate tree.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "runtime/core/Json.h"

#include "runtime/core/Error.h"
#include "runtime/core/Value.h"

namespace rt {
namespace {

using json = nlohmann::json;

// Deeper structures than this are refused both ways: they only come from
// hostile files, and recursion over them would exhaust the stack.
constexpr size_t kMaxDepth = kMaxJsonDepth;

Value numberValue(double d) {
    // Integral values that fit 32 bits become Int, as the original runtime's int.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0 &&
        !(d == 0 && std::signbit(d)))
        return Value(int(d));
    return Value(d);
}

json toNlohmann(const Value& v, std::unordered_set<const void*>& open, size_t depth) {
    if (depth > kMaxDepth) throw TypeError("JSON: structure too deep");
    switch (v.type()) {
        case Value::Type::Bool:
            return v.toBool();
        case Value::Type::Int:
            return v.toInt();
        case Value::Type::Number: {
            double d = v.toNumber();
            if (!std::isfinite(d)) return nullptr;  // as JSON.stringify: NaN and infinities are null
            if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
                return int64_t(d);  // no "3.0", and -0 prints as 0
            return d;
        }
        case Value::Type::String:
            return v.str();
        case Value::Type::Array: {
            const void* id = &v.arr();
            if (!open.insert(id).second) throw TypeError("JSON: cyclic structure");
            json out = json::array();
            for (const auto& e : v.arr()) out.push_back(toNlohmann(e, open, depth + 1));
            open.erase(id);
            return out;
        }
        case Value::Type::Object: {
            const void* id = &v.obj();
            if (!open.insert(id).second) throw TypeError("JSON: cyclic structure");
            json out = json::object();
            for (const auto& [k, e] : v.obj()) out[k] = toNlohmann(e, open, depth + 1);
            open.erase(id);
            return out;
        }
        default:  // undefined, null, refs and functions
            return nullptr;
    }
}

// Builds Values straight from the parser's events.
class Builder : public nlohmann::json_sax<json> {
public:
    Value result;
    std::string error;

    bool null() override { return put(Value(rt::null)); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(number_integer_t i) override { return put(numberValue(double(i))); }
    bool number_unsigned(number_unsigned_t u) override { return put(numberValue(double(u))); }
    bool number_float(number_float_t d, const string_t&) override { return put(numberValue(d)); }
    bool string(string_t& s) override { return put(Value(std::move(s))); }
    bool binary(binary_t&) override { return put(Value(rt::null)); }
    bool start_object(std::size_t) override { return open(Value::object()); }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    bool put(Value v) {
        if (stack_.empty()) {
            result = std::move(v);
        } else if (stack_.back().isArray()) {
            stack_.back().push(std::move(v));
        } else {
            stack_.back().obj()[key_] = std::move(v);
        }
        return true;
    }
    bool open(Value container) {
        if (stack_.size() >= kMaxDepth) {
            error = "structure too deep";
            return false;
        }
        put(container);
        stack_.push_back(std::move(container));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
    std::vector<Value> stack_;
    std::string key_;
};

}  // namespace

bool jsonDepthAtMost(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::string Value::toJson() const {
    std::unordered_set<const void*> open;
    // Invalid UTF-8 in a string is replaced rather than failing the whole write.
    return toNlohmann(*this, open, 0).dump(-1, ' ', false, json::error_handler_t::replace);
}

Value Value::fromJson(std::string_view text) {
    Builder b;
    bool ok = json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        std::string reason = b.error.empty() ? "invalid JSON" : b.error;
        throw SyntaxError("JSON parse error: " + reason);
    }
    return b.result;
}

}  // namespace rt
