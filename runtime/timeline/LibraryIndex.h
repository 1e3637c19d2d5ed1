#pragma once
// Where each symbol's text lies in the clip library files, so that a start reads only the
// symbols it makes instead of reading and skimming every file. The index is made when the
// library files are built (tools/library_index) and is trusted for a file only while the file
// keeps the size and modification time it had then; every span is checked again when it is
// read, and a file that fails either check is read whole and skimmed as without an index. Beside
// it lie the symbols' definitions in a prepared form, each checked by its CRC-32 when read (and
// its file's time and size), so that a start parses no JSON for them.
//   auto index = rt::readLibraryIndex(path);  // nothing when missing or not well formed
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/FileIO.h"

namespace rt {

// A symbol of a file in the plain form {"symbols": {"NAME": {...}, ...}}: the offset of its
// name's opening quote, and of its body's braces.
struct SymbolSpan {
    std::string_view name;
    size_t keyBegin = 0, begin = 0, size = 0;
};
// The spans of a plain file's symbols in text order (repeated names included); false for any
// other form, which is then read whole.
bool skimSymbols(std::string_view text, std::vector<SymbolSpan>& out);

struct LibraryIndex {
    struct Symbol {
        std::string name;
        uint64_t keyBegin = 0, begin = 0, size = 0;
        bool sound = false;  // its text holds a "sound" field (it may be a sound)
        // Its definition in the prepared form (PreparedSymbol.h), in the file beside the index,
        // with the form's CRC-32; size 0 when the symbol has none (it does not parse).
        uint64_t preparedAt = 0;
        uint32_t preparedSize = 0, preparedCrc = 0;
    };
    struct File {
        std::string name;  // in the folder
        fileio::FileStamp stamp;
        std::vector<Symbol> symbols;  // of a repeated name only the last
    };
    std::string folder;
    std::vector<File> files;

    const File* find(std::string_view fileName) const;
};

// The index of the folder's *.json files as text, and the prepared forms of their symbols (to be
// written to preparedPathOf the index). A file that is not of the plain form, changes while it is
// read, or was modified within the last seconds (a change in the same tick of the clock would
// keep its time) is left out, so a start skims it.
struct LibraryIndexFiles {
    std::string index, prepared;
};
LibraryIndexFiles makeLibraryIndex(const std::string& folder);
inline std::string preparedPathOf(const std::string& indexPath) { return indexPath + ".prepared"; }
// The index at path; nothing when there is none or it is not well formed.
std::optional<LibraryIndex> readLibraryIndex(const std::string& path);
// The index the build makes for the game's own library ("" when the build makes none).
std::string builtInLibraryIndexPath();

}  // namespace rt
