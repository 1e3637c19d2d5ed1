#include "runtime/timeline/LibraryIndex.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>

#include "runtime/core/Error.h"
#include "runtime/core/Json.h"
#include "runtime/storage/FileIO.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/PreparedSymbol.h"

namespace rt {

namespace {

constexpr std::string_view kHeader = "glimmerfoal library index 2";
// A file changed within this long before the index is made may change again without its time
// changing (file times move in clock ticks), so it is left to the skim.
constexpr int64_t kSettledNs = 2'000'000'000;

class Skim {
public:
    explicit Skim(std::string_view t) : t_(t) {}

    bool symbols(std::vector<SymbolSpan>& out) {
        ws();
        if (!take('{')) return false;
        ws();
        std::string_view key;
        if (!name(key) || key != "symbols") return false;
        ws();
        if (!take(':')) return false;
        ws();
        if (!take('{')) return false;
        ws();
        if (!take('}')) {
            for (;;) {
                ws();
                size_t keyBegin = i_;
                if (!name(key) || key.empty()) return false;
                ws();
                if (!take(':')) return false;
                ws();
                size_t begin = i_;
                if (i_ >= t_.size() || t_[i_] != '{' || !skipObject()) return false;
                out.push_back({key, keyBegin, begin, i_ - begin});
                ws();
                if (take('}')) break;
                if (!take(',')) return false;
            }
        }
        ws();
        if (!take('}')) return false;
        ws();
        return i_ == t_.size();
    }

private:
    void ws() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    bool take(char c) {
        if (i_ >= t_.size() || t_[i_] != c) return false;
        ++i_;
        return true;
    }
    // A key of printable characters without escapes.
    bool name(std::string_view& out) {
        if (!take('"')) return false;
        size_t begin = i_;
        while (i_ < t_.size() && t_[i_] != '"') {
            if (t_[i_] == '\\' || (unsigned char)t_[i_] < 0x20) return false;
            ++i_;
        }
        if (i_ >= t_.size()) return false;
        out = t_.substr(begin, i_ - begin);
        ++i_;
        return true;
    }
    // From an opening brace past its closing one; strings are stepped over whole. Most of the
    // text is numbers and punctuation that only need passing over.
    bool skipObject() {
        static const auto structural = [] {
            std::array<bool, 256> t{};
            for (unsigned char c : {'"', '{', '}', '[', ']'}) t[c] = true;
            return t;
        }();
        const char* p = t_.data() + i_;
        const char* end = t_.data() + t_.size();
        size_t depth = 0;
        while (p < end) {
            while (p < end && !structural[(unsigned char)*p]) ++p;
            if (p == end) break;
            char c = *p++;
            if (c == '"') {
                // The closing quote is one not escaped: an even run of backslashes before it.
                for (;;) {
                    auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
                    if (!q) return false;
                    const char* b = q;
                    while (b > p && b[-1] == '\\') --b;
                    p = q + 1;
                    if ((q - b) % 2 == 0) break;
                }
            } else if (c == '{' || c == '[') {
                if (++depth > kMaxJsonDepth) return false;
            } else if (--depth == 0) {  // the first brace opened it: depth is at least 1
                i_ = size_t(p - t_.data());
                return c == '}';
            }
        }
        return false;
    }

    std::string_view t_;
    size_t i_ = 0;
};

// The next line of text from pos (without its newline); false at the end.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) return false;  // every line ends with one
    line = text.substr(pos, nl - pos);
    pos = nl + 1;
    return true;
}

// Reads `count` space-separated whole numbers off the front of line; the rest is the name.
template <size_t N>
bool numbers(std::string_view line, std::array<int64_t, N>& out, std::string_view& rest) {
    const char* p = line.data();
    const char* end = p + line.size();
    for (auto& v : out) {
        auto [q, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || q == end || *q != ' ') return false;
        p = q + 1;
    }
    rest = std::string_view(p, size_t(end - p));
    return true;
}

}  // namespace

bool skimSymbols(std::string_view text, std::vector<SymbolSpan>& out) { return Skim(text).symbols(out); }

const LibraryIndex::File* LibraryIndex::find(std::string_view fileName) const {
    for (const File& f : files)
        if (f.name == fileName) return &f;
    return nullptr;
}

LibraryIndexFiles makeLibraryIndex(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
    if (ec) throw IOError(folder + ": cannot be listed (" + ec.message() + ")");
    std::sort(paths.begin(), paths.end());
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();

    LibraryIndexFiles out;
    out.index = std::string(kHeader) + "\nfolder " + fs::path(folder).lexically_normal().string() + "\n";
    for (auto& path : paths) {
        auto before = fileio::stampOf(path);
        auto text = fileio::readAll(path, Library::kMaxFileBytes);
        if (!before || !text || fileio::stampOf(path) != before || now - before->mtimeNs < kSettledNs) continue;
        std::vector<SymbolSpan> spans;
        if (!skimSymbols(*text, spans)) continue;
        std::map<std::string_view, const SymbolSpan*> last;  // of repeated names the last holds
        for (auto& s : spans) last[s.name] = &s;
        out.index += "file " + std::to_string(before->size) + " " + std::to_string(before->mtimeNs) + " " +
                     std::to_string(last.size()) + " " + path.filename().string() + "\n";
        for (auto& [name, s] : last) {
            const std::string_view body = std::string_view(*text).substr(s->begin, s->size);
            const bool sound = body.find("\"sound\"") != std::string_view::npos;
            // A symbol that does not parse has no prepared form: its error comes when it is read.
            std::string prepared;
            try {
                prepared = prepareSymbol(*Library::parseSymbol(body, path.string(), std::string(name)));
            } catch (const Error&) {
            }
            const uint32_t crc = preparedCrc(prepared);
            out.index += std::to_string(s->keyBegin) + " " + std::to_string(s->begin) + " " + std::to_string(s->size) +
                         " " + (sound ? "1" : "0") + " " + std::to_string(out.prepared.size()) + " " +
                         std::to_string(prepared.size()) + " " + std::to_string(crc) + " " + std::string(name) + "\n";
            out.prepared += prepared;
        }
    }
    return out;
}

std::optional<LibraryIndex> readLibraryIndex(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = fileio::readAll(path, Library::kMaxFileBytes);
    } catch (const Error&) {
        return std::nullopt;  // an index that cannot be read is as none: the files are skimmed
    }
    if (!text) return std::nullopt;
    std::string_view t = *text, line;
    size_t pos = 0;
    if (!nextLine(t, pos, line) || line != kHeader) return std::nullopt;
    if (!nextLine(t, pos, line) || !line.starts_with("folder ")) return std::nullopt;
    LibraryIndex index;
    index.folder = std::string(line.substr(7));
    while (nextLine(t, pos, line)) {
        std::array<int64_t, 3> f{};
        std::string_view name;
        if (!line.starts_with("file ") || !numbers(line.substr(5), f, name) || name.empty() || f[0] < 0 || f[2] < 0)
            return std::nullopt;
        LibraryIndex::File file{std::string(name), fileio::FileStamp{uint64_t(f[0]), f[1]}, {}};
        for (int64_t i = 0; i < f[2]; ++i) {
            std::array<int64_t, 7> s{};
            if (!nextLine(t, pos, line) || !numbers(line, s, name) || name.empty()) return std::nullopt;
            // The name's quotes, a colon and the body's two braces lie inside the file.
            auto nameLen = int64_t(name.size());
            if (s[0] < 0 || s[1] < s[0] + nameLen + 3 || s[2] < 2 || s[1] + s[2] > f[0] || s[3] < 0 || s[3] > 1)
                return std::nullopt;
            if (s[4] < 0 || s[5] < 0 || s[5] > int64_t(Library::kMaxFileBytes) || s[6] < 0 || s[6] > int64_t(UINT32_MAX))
                return std::nullopt;
            file.symbols.push_back({std::string(name), uint64_t(s[0]), uint64_t(s[1]), uint64_t(s[2]), s[3] == 1,
                                    uint64_t(s[4]), uint32_t(s[5]), uint32_t(s[6])});
        }
        index.files.push_back(std::move(file));
    }
    if (pos != t.size()) return std::nullopt;
    return index;
}

std::string builtInLibraryIndexPath() {
#ifdef GLIM_LIBRARY_INDEX
    return GLIM_LIBRARY_INDEX;
#else
    return {};
#endif
}

}  // namespace rt
