/*
 * Turns a symbol definition into a flat byte string and back, and computes a CRC-32C over such
 * bytes. Writer and Reader hold matching overloads that call one another down to plain numbers,
 * strings and lists. No field names or tags for fields are stored, so the order of the calls is
 * the format: a field added, moved or retyped on one side needs the same change on the other and a
 * new kForm. Reader keeps a failure flag that is looked at mainly at the end, so its overloads can
 * be chained without a test after each.
 */
#include "runtime/timeline/PreparedSymbol.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "runtime/timeline/Library.h"

namespace rt {

namespace {

// The points a path command uses (the rest stay at zero, as the path parser leaves them).
constexpr int pointsOf(PathCommand::Kind k) { return k == PathCommand::Cubic ? 3 : k == PathCommand::Quad ? 2 : 1; }

// Values in the machine's own byte order (the form is made and read on the same machine);
// strings and lists after their length.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    template <class T>
        requires std::is_arithmetic_v<T>
    void put(T v) {
        // The width comes from the argument's type: a bool takes one byte, an int32_t four, a
        // double eight. Retyping a field of a definition therefore changes the form.
        out_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    template <class E>
        requires std::is_enum_v<E>
    void put(E e) {
        // Widened to four bytes whatever the enum's own type, as Reader's enum overload reads an
        // int32_t.
        put(int32_t(e));
    }
    void put(const std::string& s) {
        // "abc" takes seven bytes: four for the length 3, then the letters with no terminator.
        put(uint32_t(s.size()));
        out_ += s;
    }
    void put(const Point& p) { put(p.x), put(p.y); }
    void put(const Matrix& m) { put(m.a), put(m.b), put(m.c), put(m.d), put(m.tx), put(m.ty); }
    template <class T>
    void put(const std::vector<T>& list) {
        put(uint32_t(list.size()));
        for (const T& v : list) put(v);
    }
    template <class T>
    void put(const std::optional<T>& v) {
        // A presence byte, 0 or 1, and the value only after a 1.
        put(uint8_t(v.has_value()));
        if (v) put(*v);
    }
    template <class K, class V>
    void put(const std::map<K, V>& m) {
        put(uint32_t(m.size()));
        for (const auto& [k, v] : m) put(k), put(v);
    }
    template <class A, class B>
    void put(const std::pair<A, B>& p) {
        put(p.first), put(p.second);
    }
    void put(const PathCommand& c) {
        put(c.kind);
        // The number of points is not stored; Reader works it out from the kind, which must
        // therefore come first. A Cubic is followed by three points, a Quad by two, any other kind
        // by one, Close included.
        for (int i = 0; i < pointsOf(c.kind); ++i) put(c.p[i]);
    }
    void put(const GradientFill& g) { put(g.radial), put(g.colors), put(g.alphas), put(g.ratios), put(g.matrix); }
    void put(const ArtDef& a) {
        put(a.kind), put(a.args), put(a.points), put(a.path), put(a.fill), put(a.gradient), put(a.fillAlpha);
        put(a.line), put(a.lineWidth), put(a.cap), put(a.join), put(a.opacity), put(a.text), put(a.size);
    }
    void put(const ChildDef::Key& k) {
        put(k.frame), put(k.x), put(k.y), put(k.scaleX), put(k.scaleY), put(k.rotation), put(k.alpha), put(k.visible);
    }
    void put(const ChildDef& c) { put(c.name), put(c.symbol), put(c.first), put(c.last), put(c.depth), put(c.keys); }
    void put(const Value& v) {
        // The type's number goes into the bytes, so renumbering Value::Type changes the form as
        // well.
        put(uint8_t(v.type()));
        switch (v.type()) {
        case Value::Type::Bool: put(v.toBool()); break;
        case Value::Type::Int: put(int32_t(v.toInt())); break;
        case Value::Type::Number: put(v.toNumber()); break;
        case Value::Type::String: put(v.str()); break;
        case Value::Type::Array: put(v.arr()); break;
        case Value::Type::Object: put(v.obj()); break;
        default: break;  // undefined and null hold nothing; nothing parsed is a ref or a function
        }
    }
    void put(const FrameAction& a) { put(a.kind), put(a.arg), put(a.target), put(a.args); }
    void put(const TextDef& t) {
        put(t.text), put(t.font), put(t.size), put(t.width), put(t.height), put(t.color), put(t.bold);
        put(t.multiline), put(t.wordWrap), put(t.align);
    }
    void put(const SoundNote& n) { put(n.time), put(n.key), put(n.length), put(n.velocity); }
    void put(const SoundPart& p) {
        put(p.kind), put(p.instrument), put(p.volume), put(p.notes), put(p.wave), put(p.attack), put(p.release);
        put(p.decay), put(p.filter), put(p.cutoff), put(p.q), put(p.bend), put(p.vibratoRate), put(p.vibratoDepth);
    }
    void put(const SoundDef& s) {
        put(s.notes), put(s.wave), put(s.volume), put(s.parts), put(s.tempo), put(s.length), put(s.loop);
    }

private:
    std::string& out_;
};

// Reads what Writer wrote; any length past the end, or a kind out of range, fails the whole.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == in_.size(); }

    template <class T>
        requires std::is_arithmetic_v<T>
    void get(T& v) {
        if (!room(sizeof v)) return;
        // Copied rather than read through a pointer, since strings of any length before it leave
        // the number at any alignment.
        std::memcpy(&v, in_.data() + at_, sizeof v);
        at_ += sizeof v;
    }
    // An enum's value is checked against its last before it becomes one.
    template <class E>
    void get(E& e, E last) {
        // Starts at 0 so that a failed read leaves a defined number to compare; ok_ is false by
        // then and the result is refused anyway. A new enumerator after the last one needs the
        // callers' last argument moved too.
        int32_t v = 0;
        get(v);
        if (v < 0 || v > int32_t(last)) ok_ = false;
        else e = E(v);
    }
    void get(bool& v) {
        uint8_t b = 0;
        get(b);
        // A byte other than 0 or 1 is refused before it becomes a bool.
        if (b > 1) ok_ = false;
        v = b == 1;
    }
    void get(std::string& s) {
        uint32_t n = 0;
        get(n);
        if (!room(n)) return;
        s.assign(in_.data() + at_, n);
        at_ += n;
    }
    void get(Point& p) { get(p.x), get(p.y); }
    void get(Matrix& m) { get(m.a), get(m.b), get(m.c), get(m.d), get(m.tx), get(m.ty); }
    template <class T>
    void get(std::vector<T>& list) {
        uint32_t n = 0;
        get(n);
        // Every item takes at least a byte: a length past the rest is damage, not a request for memory.
        if (!room(n)) return;
        list.resize(n);
        for (T& v : list) get(v);
    }
    template <class T>
    void get(std::optional<T>& v) {
        bool has = false;
        get(has);
        // An absent value leaves v as it was, so v must start empty.
        if (has) get(v.emplace());
    }
    template <class K, class V>
    void get(std::map<K, V>& m) {
        uint32_t n = 0;
        get(n);
        if (!room(n)) return;
        // Stops at the first failure; otherwise a damaged count would go on inserting entries for
        // keys that were never read.
        for (uint32_t i = 0; i < n && ok_; ++i) {
            K k{};
            get(k);
            get(m[k]);
        }
    }
    template <class A, class B>
    void get(std::pair<A, B>& p) {
        get(p.first), get(p.second);
    }
    void get(PathCommand& c) {
        get(c.kind, PathCommand::Close);
        // Without a valid kind the number of points is unknown.
        if (!ok_) return;
        for (int i = 0; i < pointsOf(c.kind); ++i) get(c.p[i]);
    }
    void get(GradientFill& g) { get(g.radial), get(g.colors), get(g.alphas), get(g.ratios), get(g.matrix); }
    void get(ArtDef& a) {
        get(a.kind), get(a.args), get(a.points), get(a.path), get(a.fill), get(a.gradient), get(a.fillAlpha);
        get(a.line), get(a.lineWidth), get(a.cap, LineCap::Square), get(a.join, LineJoin::Bevel), get(a.opacity);
        get(a.text), get(a.size);
    }
    void get(ChildDef::Key& k) {
        get(k.frame), get(k.x), get(k.y), get(k.scaleX), get(k.scaleY), get(k.rotation), get(k.alpha), get(k.visible);
    }
    void get(ChildDef& c) { get(c.name), get(c.symbol), get(c.first), get(c.last), get(c.depth), get(c.keys); }
    void get(Value& v) {
        // Arrays and objects come back here for their values. One level of nesting can cost as
        // little as five bytes (type and length), so damaged input could otherwise exhaust the
        // stack; the 65th level fails.
        if (++depth_ > kMaxDepth) ok_ = false;
        uint8_t type = 0;
        get(type);
        if (!ok_) return;
        switch (Value::Type(type)) {
        case Value::Type::Undefined: v = Value(); break;
        case Value::Type::Null: v = Value(nullptr); break;
        case Value::Type::Bool: {
            bool b = false;
            get(b);
            v = Value(b);
            break;
        }
        case Value::Type::Int: {
            int32_t i = 0;
            get(i);
            v = Value(int(i));
            break;
        }
        case Value::Type::Number: {
            double d = 0;
            get(d);
            v = Value(d);
            break;
        }
        case Value::Type::String: {
            std::string s;
            get(s);
            v = Value(std::move(s));
            break;
        }
        case Value::Type::Array: {
            Array a;
            get(a);
            v = Value(std::move(a));
            break;
        }
        case Value::Type::Object: {
            Map m;
            get(m);
            v = Value(std::move(m));
            break;
        }
        default: ok_ = false;
        }
        // Counts nesting, not values: a list of 1000 numbers stays at depth 2. The early return
        // above skips this, which does no harm as the read has failed by then.
        --depth_;
    }
    void get(FrameAction& a) { get(a.kind), get(a.arg), get(a.target), get(a.args); }
    void get(TextDef& t) {
        get(t.text), get(t.font), get(t.size), get(t.width), get(t.height), get(t.color), get(t.bold);
        get(t.multiline), get(t.wordWrap), get(t.align);
    }
    void get(SoundNote& n) { get(n.time), get(n.key), get(n.length), get(n.velocity); }
    void get(SoundPart& p) {
        get(p.kind, SoundPart::Kind::Synth), get(p.instrument), get(p.volume), get(p.notes), get(p.wave);
        get(p.attack), get(p.release), get(p.decay), get(p.filter), get(p.cutoff), get(p.q), get(p.bend);
        get(p.vibratoRate), get(p.vibratoDepth);
    }
    void get(SoundDef& s) {
        get(s.notes), get(s.wave), get(s.volume), get(s.parts), get(s.tempo), get(s.length), get(s.loop);
    }

private:
    static constexpr int kMaxDepth = 64;
    bool room(size_t n) {
        // Subtracting cannot wrap, because at_ moves only after this check passed, while at_ + n
        // could overflow. With 10 bytes and at_ at 8, a request for 4 fails as 2 < 4.
        if (!ok_ || in_.size() - at_ < n) ok_ = false;
        return ok_;
    }
    std::string_view in_;
    size_t at_ = 0;
    // Once false it stays false, and every later read that needs bytes does nothing.
    bool ok_ = true;
    int depth_ = 0;
};

// Comes first in the bytes, so another layout is refused before any field is read; bytes of the
// opposite byte order do not match it either.
constexpr uint32_t kForm = 0x50524532;  // "PRE2": a new number whenever the form changes

}  // namespace

// The fields must follow the order in readPreparedSymbol. The symbol's name is not among them.
std::string prepareSymbol(const SymbolDef& def) {
    std::string out;
    Writer w(out);
    w.put(kForm);
    w.put(def.kind), w.put(def.totalFrames), w.put(def.labels), w.put(def.art), w.put(def.frameArt);
    w.put(def.children), w.put(def.childOrder), w.put(def.actions), w.put(def.text), w.put(def.sound);
    w.put(def.extra);
    return out;
}

namespace {

#if defined(__x86_64__)
// The processor's own CRC-32C instruction, eight bytes at a time: a start checks megabytes of
// prepared forms, three times as fast as zlib's CRC-32.
__attribute__((target("sse4.2"))) uint32_t crc32cByInstruction(uint32_t crc, const unsigned char* p, size_t n) {
    // Takes and returns the running remainder without the inversions at the start and end, which
    // preparedCrc adds. 21 bytes go as two steps of eight and five single ones. May be called only
    // where the processor has SSE4.2.
    uint64_t c = crc;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        c = __builtin_ia32_crc32di(c, v);
    }
    auto c32 = uint32_t(c);
    for (; n; ++p, --n) c32 = __builtin_ia32_crc32qi(c32, *p);
    return c32;
}
#endif

}  // namespace

// Gives the same number as the instruction, so bytes summed on one path can be checked on the
// other. Empty input gives 0.
uint32_t preparedCrcByTable(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Carries one byte value through its eight bit steps in advance, with the CRC-32C
            // polynomial in reflected form, so the loop below needs one lookup per byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = ~0u;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t preparedCrc(std::string_view bytes) {
#if defined(__x86_64__)
    // The processor is asked once, at the first call.
    static const bool instruction = __builtin_cpu_supports("sse4.2");
    if (instruction)
        return ~crc32cByInstruction(~0u, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
#endif
    return preparedCrcByTable(bytes);
}

// Pass a newly made def: absent optionals and unused path points are not reset, and map entries
// are added to those there. When it returns false, def may be partly filled and must not be used.
// The CRC is not checked here.
bool readPreparedSymbol(std::string_view bytes, SymbolDef& def) {
    Reader r(bytes);
    uint32_t form = 0;
    r.get(form);
    if (!r.ok() || form != kForm) return false;
    r.get(def.kind), r.get(def.totalFrames), r.get(def.labels), r.get(def.art), r.get(def.frameArt);
    r.get(def.children), r.get(def.childOrder), r.get(def.actions), r.get(def.text), r.get(def.sound);
    r.get(def.extra);
    // Bytes left over mean the fields were read out of step with how they were written, even if
    // each read succeeded.
    return r.ok() && r.atEnd();
}

}  // namespace rt
