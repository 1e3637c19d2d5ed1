/*
 * Parses JSON text into a tree of nodes held in an arena, and writes such a tree back out as
 * compact JSON. The constructor runs a temporary Reader whose value, container, string and number
 * methods share one cursor, p_, and each leaves it just past what it consumed. Keys, text and item
 * arrays point into the arena, so a node is usable only while that arena lives. Syntax errors
 * leave through fail as a ParseError, which the constructor catches to tell excessive nesting from
 * other mistakes. Numbers keep their source text beside the parsed value, and dumpTo prints that
 * text.
 */
#include "runtime/core/JsonTree.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "runtime/core/Json.h"

namespace rt {

namespace {

// A plain range test: unlike std::isdigit it ignores the locale and accepts negative char values,
// such as bytes from 0x80 up where char is signed.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Expects a code point up to 0x10FFFF that is not a surrogate; string() checks this before
// calling. U+20AC, for instance, takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Recursive descent over a copy of the text in the arena; strings without escapes stay views of
// that copy. A container's items wait on one stack until it closes, then move into the arena.
class JsonTree::Reader {
public:
    // Nodes view this copy rather than the caller's text, so the caller may free its buffer once
    // parsing ends. The added NUL lies at end_ and is not part of the text.
    Reader(std::string_view text, std::pmr::memory_resource& arena) : arena_(arena) {
        auto* copy = static_cast<char*>(arena_.allocate(text.size() + 1, 1));
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        begin_ = p_ = copy;
        end_ = copy + text.size();
        pending_.reserve(256);
    }

    Node document() {
        // Skips a UTF-8 byte order mark. begin_ stays put, so the three bytes still count in error
        // columns: the first character after the mark is column 4.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        Node root = value();
        skipSpace();
        // A NUL byte ends the text, as it does for json::parse (zero padding after a value).
        if (p_ != end_ && *p_ != '\0') fail("unexpected text after the value");
        return root;
    }

private:
    // Finds the position by rescanning from begin_, so successful parsing pays nothing for line
    // counting. The column counts bytes, not characters. Since the position comes from p_, callers
    // move p_ back first when the culprit lies behind it.
    [[noreturn]] void fail(const std::string& what) const {
        size_t line = 1;
        const char* lineStart = begin_;
        for (const char* q = begin_; q < p_; ++q)
            if (*q == '\n') ++line, lineStart = q + 1;
        throw ParseError("line " + std::to_string(line) + ", column " + std::to_string(p_ - lineStart + 1) + ": " + what,
                         false);
    }

    void skipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Picks the reader by the first byte. Space after the value is left for the caller to skip.
    // Recursion through container() is bounded by the depth check there.
    Node value() {
        skipSpace();
        if (p_ == end_) fail("unexpected end of text");
        Node n;
        switch (*p_) {
            case '{': return container(Type::Object);
            case '[': return container(Type::Array);
            case '"':
                n.type_ = Type::String;
                setText(n, string());
                return n;
            // A Bool keeps its value in integer_; false relies on that field's default of 0, as
            // null relies on the default type.
            case 't': literal("true"), n.type_ = Type::Bool, n.integer_ = 1; return n;
            case 'f': literal("false"), n.type_ = Type::Bool; return n;
            case 'n': literal("null"); return n;
            default:
                if (*p_ == '-' || isDigit(*p_)) {
                    number(n);
                    return n;
                }
                fail("unexpected character");
        }
    }

    Node container(Type type) {
        // Checked before descending, so the stack is never deeper than the limit. A throw leaves
        // depth_ raised, which is harmless because the Reader is then discarded.
        if (++depth_ > kMaxJsonDepth) fail("nested too deep");
        const bool object = type == Type::Object;
        const char close = object ? '}' : ']';
        ++p_;
        // Items from this index up belong to this container; those below belong to the ones still
        // open around it. For [1,[2,3]] the inner array starts at 1, takes 2 and 3, and shrinks
        // the stack back to 1 before its own node is pushed as the outer array's second item.
        size_t first = pending_.size();
        skipSpace();
        if (p_ < end_ && *p_ == close) {
            ++p_;
        } else {
            for (;;) {
                std::string_view key;
                if (object) {
                    skipSpace();
                    if (p_ == end_ || *p_ != '"') fail("expected a string key");
                    key = string();
                    skipSpace();
                    if (p_ == end_ || *p_ != ':') fail("expected ':'");
                    ++p_;
                }
                Node item = value();
                // Set after value() because that returns a fresh node. The key survives nested
                // parsing since it views the arena, never scratch_. Duplicate keys are all kept,
                // in source order.
                item.key_ = key;
                pending_.push_back(item);
                skipSpace();
                if (p_ < end_ && *p_ == ',') {
                    // After a comma another item is required, so [1,] fails in value() at the
                    // bracket and {"a":1,} fails at the key check.
                    ++p_;
                    continue;
                }
                if (p_ < end_ && *p_ == close) {
                    ++p_;
                    break;
                }
                fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
        --depth_;
        Node n;
        n.type_ = type;
        size_t count = pending_.size() - first;
        if (count > std::numeric_limits<uint32_t>::max()) fail("too many items");
        if (count) {
            auto* items = static_cast<Node*>(arena_.allocate(count * sizeof(Node), alignof(Node)));
            // The memcpy below is valid only for trivially copyable nodes, so a member that owns
            // memory cannot be added to Node.
            static_assert(std::is_trivially_copyable_v<Node>);
            std::memcpy(static_cast<void*>(items), pending_.data() + first, count * sizeof(Node));
            n.items_ = items;
        }
        n.size_ = uint32_t(count);
        pending_.resize(first);
        return n;
    }

    // At the opening quote.
    std::string_view string() {
        // First pass: with no backslash the result is a view between the quotes and nothing is
        // allocated. Reaching the end of the text falls through to the second loop, which reports
        // the unterminated string.
        const char* start = ++p_;
        while (p_ < end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') return {start, size_t(p_++ - start)};
            if (c == '\\') break;
            if (c < 0x20) fail("control character in a string");
            if (c < 0x80) {
                ++p_;
            } else {
                size_t n = utf8SequenceLength(p_, end_);
                if (!n) fail("invalid UTF-8 in a string");
                p_ += n;
            }
        }
        // Escapes: decoded into the arena.
        std::string& out = scratch_;
        // Keeps the part already checked and goes on from the backslash. scratch_ is reused by the
        // next string, hence the copy into the arena at the end.
        out.assign(start, p_);
        for (;;) {
            if (p_ == end_) fail("unterminated string");
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                break;
            }
            if (c == '\\') {
                ++p_;
                if (p_ == end_) fail("unterminated string");
                switch (*p_++) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        uint32_t cp = hex4();
                        if (cp >= 0xDC00 && cp <= 0xDFFF) fail("a low surrogate must follow a high one");
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail("a high surrogate must have a low one after it");
                            p_ += 2;
                            uint32_t low = hex4();
                            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate must have a low one after it");
                            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D <<
                            // 10) + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        }
                        appendUtf8(out, cp);
                        break;
                    }
                    default:
                        // The switch already stepped past the letter; stepping back makes the
                        // error point at it.
                        --p_;
                        fail("unknown escape");
                }
                continue;
            }
            if (c < 0x20) fail("control character in a string");
            if (c < 0x80) {
                out += char(c);
                ++p_;
            } else {
                size_t n = utf8SequenceLength(p_, end_);
                if (!n) fail("invalid UTF-8 in a string");
                out.append(p_, n);
                p_ += n;
            }
        }
        if (out.empty()) return {};
        auto* s = static_cast<char*>(arena_.allocate(out.size(), 1));
        std::memcpy(s, out.data(), out.size());
        return {s, out.size()};
    }

    // Reads exactly four digits of either case: 00e9 gives 14 * 16 + 9 = 233. On a bad digit p_
    // rests on it for the error position.
    uint32_t hex4() {
        if (end_ - p_ < 4) fail("expected four hex digits");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            char c = *p_;
            int d = isDigit(c) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) fail("expected four hex digits");
            v = v * 16 + uint32_t(d);
        }
        return v;
    }

    // Does not look at what follows the word: in truex the x is refused by the caller, which
    // expects a separator or the end.
    void literal(const char* word) {
        size_t n = std::strlen(word);
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) fail("unexpected character");
        p_ += n;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    void number(Node& n) {
        const char* s = p_;
        if (*p_ == '-') ++p_;
        // A leading zero stands alone, so 01 stops after the 0 and the caller refuses the 1.
        if (p_ < end_ && *p_ == '0') {
            ++p_;
        } else if (p_ < end_ && isDigit(*p_)) {
            while (p_ < end_ && isDigit(*p_)) ++p_;
        } else {
            fail("expected a digit");
        }
        bool whole = true;
        if (p_ < end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) fail("expected a digit after '.'");
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) fail("expected a digit in the exponent");
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        // Stored whatever type is chosen below, so 1.50 or a number too long for a double prints
        // unchanged.
        setText(n, {s, size_t(p_ - s)});
        if (whole && p_ - s <= 18) {  // up to 18 characters: no overflow, summed here
            bool negative = *s == '-';
            int64_t v = 0;
            for (const char* d = negative ? s + 1 : s; d < p_; ++d) v = v * 10 + (*d - '0');
            n.type_ = Type::Integer;
            n.integer_ = negative ? -v : v;
            return;
        }
        // Longer whole numbers may still fit: 9223372036854775807 stays an Integer, while
        // 9223372036854775808 falls through to Float.
        if (whole) {
            int64_t v = 0;
            if (std::from_chars(s, p_, v).ec == std::errc()) {
                n.type_ = Type::Integer;
                n.integer_ = v;
                return;
            }
        }
        double d = 0;
        // from_chars reports overflow and underflow alike. strtod tells them apart, giving
        // infinity for 1e999, which is refused below, and zero or a tiny value for underflow.
        if (std::from_chars(s, p_, d).ec == std::errc::result_out_of_range)
            d = std::strtod(std::string(s, p_).c_str(), nullptr);  // underflow reads as strtod reads it
        if (!std::isfinite(d)) {
            p_ = s;
            fail("number overflow");
        }
        n.type_ = Type::Float;
        n.number_ = d;
    }

    // size_ is the byte length for strings and numbers but the item count for containers. The cast
    // loses nothing because the constructor limits the whole text to 32 bits, and decoding an
    // escape never lengthens it.
    static void setText(Node& n, std::string_view s) {
        n.text_ = s.data();
        n.size_ = uint32_t(s.size());
    }

    std::pmr::memory_resource& arena_;
    const char* begin_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    size_t depth_ = 0;
    // Items of all containers still open, innermost last.
    std::vector<Node> pending_;
    std::string scratch_;
};

JsonTree::JsonTree(std::string_view text) : arena_(text.size() * 3 + 1024) {
    if (text.size() > std::numeric_limits<uint32_t>::max()) throw ParseError("text too long", false);
    try {
        root_ = Reader(text, arena_).document();
    } catch (const ParseError&) {
        // Rescans the whole text only after a failure. Text nested too deep anywhere gets the
        // error flagged true, even if another syntax error came first; other failures are rethrown
        // with their position.
        if (!jsonDepthAtMost(text))
            throw ParseError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", true);
        throw;
    }
}

const JsonTree::Node& JsonTree::Node::operator[](std::string_view key) const {
    // One shared default node answers every failed lookup, so the reference stays valid and a
    // missing key looks the same as an explicit null.
    static const Node none{};
    const Node* n = find(key);
    return n ? *n : none;
}

std::string JsonTree::Node::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

void JsonTree::Node::dumpTo(std::string& out) const {
    switch (type_) {
        case Type::Null: out += "null"; break;
        case Type::Bool: out += integer_ ? "true" : "false"; break;
        case Type::Integer:
        // The source text, not the parsed value, so no digits are lost to rounding.
        case Type::Float: out.append(text_, size_); break;
        case Type::String: appendJsonString(out, str()); break;
        case Type::Array:
        case Type::Object: {
            // Items come out in source order without spaces: { "a" : 1.50 } becomes {"a":1.50}.
            bool object = isObject();
            out += object ? '{' : '[';
            for (size_t i = 0; i < size_; ++i) {
                if (i) out += ',';
                if (object) {
                    appendJsonString(out, items_[i].key_);
                    out += ':';
                }
                items_[i].dumpTo(out);  // at most kMaxJsonDepth deep
            }
            out += object ? '}' : ']';
            break;
        }
    }
}

}  // namespace rt
