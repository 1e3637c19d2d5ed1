// The prepared form of library symbols: every symbol of the game's library reads back as it
// parses, and damaged bytes are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "runtime/core/Runtime.h"
#include "runtime/storage/FileIO.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/LibraryIndex.h"
#include "runtime/timeline/PreparedSymbol.h"

namespace fs = std::filesystem;

namespace {

std::string json(const rt::Value& v) { return v.toJson(); }

// Every field the parser fills, the name and file aside (the index gives them).
void expectSame(const rt::SymbolDef& a, const rt::SymbolDef& b, const std::string& what) {
    EXPECT_EQ(a.kind, b.kind) << what;
    EXPECT_EQ(a.totalFrames, b.totalFrames) << what;
    EXPECT_EQ(a.labels, b.labels) << what;
    EXPECT_TRUE(a.art == b.art) << what;
    EXPECT_TRUE(a.frameArt == b.frameArt) << what;
    EXPECT_TRUE(a.children == b.children) << what;
    EXPECT_EQ(a.childOrder, b.childOrder) << what;
    ASSERT_EQ(a.actions.size(), b.actions.size()) << what;
    for (auto ia = a.actions.begin(), ib = b.actions.begin(); ia != a.actions.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first) << what;
        ASSERT_EQ(ia->second.size(), ib->second.size()) << what;
        for (size_t i = 0; i < ia->second.size(); ++i) {
            const rt::FrameAction &x = ia->second[i], &y = ib->second[i];
            EXPECT_EQ(x.kind, y.kind) << what;
            EXPECT_EQ(json(x.arg), json(y.arg)) << what;
            EXPECT_EQ(x.target, y.target) << what;
            EXPECT_EQ(json(rt::Value(x.args)), json(rt::Value(y.args))) << what;
        }
    }
    EXPECT_TRUE(a.text == b.text) << what;
    EXPECT_TRUE(a.sound == b.sound) << what;
    EXPECT_EQ(json(a.extra), json(b.extra)) << what;
}

}  // namespace

TEST(PreparedSymbol, EveryLibrarySymbolReadsBackAsItParses) {
    rt::Runtime runtime;
    const fs::path folder = runtime.assetPath("library");
    size_t symbols = 0, actions = 0, sounds = 0, extras = 0;
    for (auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        auto text = rt::fileio::readAll(entry.path(), rt::Library::kMaxFileBytes);
        ASSERT_TRUE(text);
        std::vector<rt::SymbolSpan> spans;
        ASSERT_TRUE(rt::skimSymbols(*text, spans)) << entry.path();
        for (auto& s : spans) {
            const std::string name(s.name);
            auto parsed = rt::Library::parseSymbol(std::string_view(*text).substr(s.begin, s.size),
                                                   entry.path().string(), name);
            rt::SymbolDef again;
            ASSERT_TRUE(rt::readPreparedSymbol(rt::prepareSymbol(*parsed), again)) << name;
            expectSame(*parsed, again, name);
            ++symbols, actions += !parsed->actions.empty(), sounds += parsed->sound.has_value();
            extras += !parsed->extra.isUndefined();
        }
    }
    // The library holds every kind of field the form carries.
    EXPECT_GT(symbols, 500u);
    EXPECT_GT(actions, 0u);
    EXPECT_GT(sounds, 0u);
    EXPECT_GT(extras, 0u);
}

TEST(PreparedSymbol, DamagedBytesAreRefused) {
    auto def = rt::Library::parseSymbol(
        R"({"totalFrames": 2, "labels": {"go": 2}, "art": [{"path": "M0 0 Q 5 5 10 0 Z", "fill": "#ff0000"}],
            "children": [{"name": "kid", "symbol": "Sprite", "keys": [{"frame": 1, "x": 3}]}],
            "actions": {"2": [{"stop": true}]}, "extra": {"list": [1, "two", null]}})",
        "test.json", "Card");
    const std::string bytes = rt::prepareSymbol(*def);
    // Cut anywhere short of its end, it is refused, never read past.
    for (size_t n = 0; n < bytes.size(); ++n) {
        rt::SymbolDef d;
        EXPECT_FALSE(rt::readPreparedSymbol(std::string_view(bytes).substr(0, n), d)) << n;
    }
    rt::SymbolDef d;
    EXPECT_FALSE(rt::readPreparedSymbol(bytes + "x", d));  // more than one symbol's form
    std::string otherForm = bytes;
    otherForm[0] ^= 1;
    EXPECT_FALSE(rt::readPreparedSymbol(otherForm, d));
    // Every single byte changed to every value reads or is refused without harm.
    for (size_t i = 0; i < bytes.size(); ++i)
        for (int v : {0x00, 0x7f, 0xff}) {
            std::string changed = bytes;
            changed[i] = char(v);
            rt::SymbolDef e;
            (void)rt::readPreparedSymbol(changed, e);
        }
}

// The check value of CRC-32C, and the processor's instruction (where there is one) giving the
// table's value at every length and alignment, where the eight-byte steps and their tail meet.
TEST(PreparedSymbol, TheFormsChecksumIsCrc32CByInstructionOrByTable) {
    EXPECT_EQ(rt::preparedCrc("123456789"), 0xE3069283u);
    EXPECT_EQ(rt::preparedCrcByTable("123456789"), 0xE3069283u);
    EXPECT_EQ(rt::preparedCrc(""), 0u);
    std::string bytes;
    for (int i = 0; i < 80; ++i) bytes += char(i * 37 + 11);
    for (size_t at = 0; at < 8; ++at)
        for (size_t n = 0; at + n <= bytes.size(); ++n) {
            std::string_view part = std::string_view(bytes).substr(at, n);
            EXPECT_EQ(rt::preparedCrc(part), rt::preparedCrcByTable(part)) << at << " " << n;
        }
}
