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
    // Integral values that fit 32 bits become Int, so they print and compare as ints; -0 stays a Number.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0 &&
        !(d == 0 && std::signbit(d)))
        return Value(int(d));
    return Value(d);
}

}  // namespace

size_t utf8SequenceLength(const char* p, const char* end) {
    auto c = static_cast<unsigned char>(*p);
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (!n || size_t(end - p) < n) return 0;
    auto c1 = static_cast<unsigned char>(p[1]);
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (c1 < lo || c1 > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) return 0;
    return n;
}

void appendJsonString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    const char* end = s.data() + s.size();
    for (const char* p = s.data(); p < end;) {
        auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += hex[c >> 4];
                        out += hex[c & 15];
                    } else {
                        out += char(c);
                    }
            }
            ++p;
            continue;
        }
        size_t n = utf8SequenceLength(p, end);
        if (n) {
            out.append(p, n);
            p += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++p;
        }
    }
    out += '"';
}

namespace {

// Writes JSON text straight from the values, so that writing a store never holds a second
// copy of its data (only the text), and stops as soon as the text passes `limit`.
class Writer {
public:
    explicit Writer(size_t limit) : limit_(limit) {}
    std::string out;

    void value(const Value& v, size_t depth) {
        if (depth > kMaxDepth) throw TypeError("JSON: structure too deep");
        switch (v.type()) {
            case Value::Type::Bool:
                out += v.toBool() ? "true" : "false";
                break;
            case Value::Type::Int:
                out += std::to_string(v.toInt());
                break;
            case Value::Type::Number: {
                double d = v.toNumber();
                if (!std::isfinite(d))
                    out += "null";  // as JSON.stringify: NaN and infinities are null
                else if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
                    out += std::to_string(int64_t(d));  // no "3.0", and -0 prints as 0
                else
                    out += json(d).dump();  // the shortest text that reads back the same
                break;
            }
            case Value::Type::String:
                string(v.str());
                break;
            case Value::Type::Array: {
                const void* id = &v.arr();
                if (!open_.insert(id).second) throw TypeError("JSON: cyclic structure");
                out += '[';
                bool first = true;
                for (const auto& e : v.arr()) {
                    if (!first) out += ',';
                    first = false;
                    value(e, depth + 1);
                }
                out += ']';
                open_.erase(id);
                break;
            }
            case Value::Type::Object: {
                const void* id = &v.obj();
                if (!open_.insert(id).second) throw TypeError("JSON: cyclic structure");
                out += '{';
                bool first = true;
                for (const auto& [k, e] : v.obj()) {  // a std::map: keys come sorted
                    if (!first) out += ',';
                    first = false;
                    string(k);
                    out += ':';
                    value(e, depth + 1);
                }
                out += '}';
                open_.erase(id);
                break;
            }
            default:  // undefined, null, refs and functions
                out += "null";
        }
        if (out.size() > limit_) throw RangeError("JSON text longer than " + std::to_string(limit_) + " bytes");
    }

private:
    void string(const std::string& s) { appendJsonString(out, s); }

    size_t limit_;
    std::unordered_set<const void*> open_;
};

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
        if (c == '\0') break;  // the parsers read nothing past a NUL byte (the end, or an error)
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

std::string Value::toJson(size_t maxBytes) const {
    Writer w(maxBytes);
    w.value(*this, 0);
    return std::move(w.out);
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
