#pragma once
// A read-only JSON tree for large files read at start (the clip libraries). It reads strict
// RFC 8259 text, accepting and refusing what json::parse does (a leading byte order mark
// included), and keeps the whole tree in one arena with every container's items side by side in
// the order the text gives them: reading, walking and freeing it costs a fraction of a json
// value's maps and per-node allocations.
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>

#include "runtime/core/Error.h"

namespace rt {

class JsonTree {
public:
    enum class Type : uint8_t { Null, Bool, Integer, Float, String, Array, Object };
    class Reader;

    class Node {
    public:
        Type type() const { return type_; }
        bool isNull() const { return type_ == Type::Null; }
        bool isBool() const { return type_ == Type::Bool; }
        bool isNumber() const { return type_ == Type::Integer || type_ == Type::Float; }
        bool isInteger() const { return type_ == Type::Integer; }  // written without fraction or exponent, fits int64
        bool isString() const { return type_ == Type::String; }
        bool isArray() const { return type_ == Type::Array; }
        bool isObject() const { return type_ == Type::Object; }

        bool boolean() const { return integer_ != 0; }
        double number() const { return type_ == Type::Integer ? double(integer_) : number_; }
        int64_t integer() const { return integer_; }
        std::string_view str() const { return {text_, size_}; }

        // Items of an array, or members of an object (each with its key), in text order.
        size_t size() const { return isArray() || isObject() ? size_ : 0; }
        const Node* begin() const { return items_; }
        const Node* end() const { return items_ + size(); }
        const Node& operator[](size_t i) const { return items_[i]; }
        std::string_view key() const { return key_; }  // of an object member
        // The member named `key`, or null; of repeated keys the last holds, as with json::parse.
        const Node* find(std::string_view key) const {
            if (!isObject()) return nullptr;
            for (size_t i = size_; i-- > 0;) {
                std::string_view k = items_[i].key_;
                if (k.size() == key.size() && (k.empty() || (k[0] == key[0] && k == key))) return &items_[i];
            }
            return nullptr;
        }
        bool contains(std::string_view key) const { return find(key) != nullptr; }
        // The member named `key`, or a null node.
        const Node& operator[](std::string_view key) const;
        // Field names written in the code: their length is known without counting.
        template <size_t N>
        const Node* find(const char (&key)[N]) const { return find(std::string_view(key, N - 1)); }
        template <size_t N>
        bool contains(const char (&key)[N]) const { return find(std::string_view(key, N - 1)) != nullptr; }
        template <size_t N>
        const Node& operator[](const char (&key)[N]) const { return (*this)[std::string_view(key, N - 1)]; }

        // JSON text of this value (numbers written as they were read).
        std::string dump() const;

    private:
        friend class Reader;
        void dumpTo(std::string& out) const;

        std::string_view key_;
        union {
            const char* text_ = nullptr;  // a string, or a number's own text
            const Node* items_;
        };
        union {
            int64_t integer_ = 0;  // an integer, or a boolean
            double number_;        // a float
        };
        uint32_t size_ = 0;  // string or text length, item count
        Type type_ = Type::Null;
    };

    // Refused text throws ParseError, naming the line and column; `tooDeep` when the text nests
    // deeper than kMaxJsonDepth (checked first, as jsonDepthAtMost does, whatever else is wrong).
    explicit JsonTree(std::string_view text);
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;

    const Node& root() const { return root_; }

    struct ParseError : Error {
        ParseError(const std::string& message, bool deep) : Error(message, "SyntaxError"), tooDeep(deep) {}
        bool tooDeep;
    };

private:
    std::pmr::monotonic_buffer_resource arena_;
    Node root_;
};

}  // namespace rt
