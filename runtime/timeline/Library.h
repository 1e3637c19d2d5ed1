#pragma once
// The clip library: symbol definitions loaded from JSON (format: docs/library.md).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/core/Value.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/PathData.h"
#include "runtime/media/SoundDef.h"
#include "runtime/timeline/LibraryIndex.h"

namespace rt {

class DisplayObject;
class DisplayObjectContainer;
class ClassRegistry;

// One drawing primitive of placeholder art (also the hit shape).
struct ArtDef {
    std::string kind;  // rect, roundRect, circle, ellipse, polygon, line, path, caption
    std::vector<double> args;
    std::vector<Point> points;
    std::vector<PathCommand> path;
    std::optional<uint32_t> fill;           // with a gradient: its first colour
    std::optional<GradientFill> gradient;  // in the symbol's own space
    double fillAlpha = 1;
    std::optional<uint32_t> line;
    double lineWidth = 1;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    double opacity = 1;  // scales the fill and the line alike
    std::string text;  // caption
    double size = 20;
    bool operator==(const ArtDef&) const = default;
};

// A timeline child: which symbol, on which frames, where.
struct ChildDef {
    std::string name;    // instance name ("" for none)
    std::string symbol;  // library symbol or a built-in kind
    int first = 1, last = 1;
    int depth = 0;
    // Transform per keyframe (frame -> matrix, alpha, visible); the nearest at or before a frame holds.
    struct Key {
        int frame = 1;
        double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
        bool visible = true;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    bool operator==(const ChildDef&) const = default;
};

// Gives an object a key's whole transform (position, scale, rotation, alpha, visibility).
void applyKey(DisplayObject& obj, const ChildDef::Key& key);

struct FrameAction {
    std::string kind;  // stop, play, gotoAndPlay, gotoAndStop, sound, call
    Value arg;         // frame, label, sound name, member name
    std::string target;  // for call: "root", "parent", "stage", "this" or a dotted path from one of them
    std::vector<Value> args;  // for call
};

struct TextDef {
    std::string text, font = "Noto Sans";
    double size = 20, width = 100, height = 30;
    uint32_t color = 0;
    bool bold = false, multiline = false, wordWrap = false;
    std::string align = "left";
    bool operator==(const TextDef&) const = default;
};

struct SymbolDef {
    std::string name;
    std::string kind = "clip";  // clip, sprite, button, text, sound, bitmap
    std::string file;           // library file it came from (for errors)
    int totalFrames = 1;
    std::map<std::string, int> labels;
    std::vector<ArtDef> art;                  // frame-independent art
    std::map<int, std::vector<ArtDef>> frameArt;  // art shown only on one frame
    std::vector<ChildDef> children;
    std::vector<int> childOrder;  // indices of children by depth (construction order)
    std::map<int, std::vector<FrameAction>> actions;
    std::optional<TextDef> text;
    std::optional<SoundDef> sound;
    Value extra;  // free data of the symbol

    // The art drawn once, alone (frame 0) or with one frame's art over it: every instance copies
    // the drawing instead of flattening its curves again.
    struct Drawn;
    mutable std::map<int, std::shared_ptr<const Drawn>> drawn;
};

// Draws placeholder art into g. Captions are not drawable: they come back as text fields
// (named "caption") for the caller to add above the art.
std::vector<Ref<DisplayObject>> drawArt(Graphics& g, const std::vector<ArtDef>& art);
// The same for a symbol's art with a frame's art over it (frame 0, or a frame with no art of its
// own: the symbol's alone), in place of g's drawing, copied from the symbol's drawing kept since
// its first instance.
std::vector<Ref<DisplayObject>> drawSymbolArt(Graphics& g, const SymbolDef& def, int frame);
// That drawing itself, kept with the symbol, without its captions (hasCaptions: whether the art
// has any beside it).
const Graphics& symbolDrawing(const SymbolDef& def, int frame, bool& hasCaptions);

// Gives a text field the look and text of a definition.
class TextField;
void applyTextDef(TextField& field, const TextDef& def);

// The library is also where sounds are found by class name (SoundSource).
class Library final : public SoundSource {
public:
    // A library file larger than this is refused before it is read.
    static constexpr uint64_t kMaxFileBytes = 16ull << 20;
    // Timeline children nested deeper than this (a symbol in a symbol in ...) are refused by validate().
    static constexpr size_t kMaxNesting = 100;
    // Objects made inside the making of others (constructors included) deeper than this throw
    // rt::RangeError instead of exhausting the stack.
    static constexpr size_t kMaxMakeDepth = 256;

    // Loads a library file; throws rt::Error naming the file, symbol and field on bad input.
    void loadFile(const std::string& path);
    void loadJson(const std::string& text, const std::string& fileName);
    // Loads every assets/library/*.json of the current runtime and checks the whole. Lazily: each
    // symbol is read when first asked for (or by readAhead), and the whole is checked once the
    // last one is read; a start reads only the symbols its first screens make, from the files'
    // index where it is up to date with a file (only the symbol's span is read), else from the
    // file read whole and skimmed.
    enum class Reading { Eager, Lazy };
    void loadBuiltIn(Reading reading = Reading::Eager);
    // The index a lazy load uses (builtInLibraryIndexPath() unless set; "" for none).
    void useIndex(std::string path) {
        indexPath_ = std::move(path);
        prepared_.reset();
    }
    // One symbol's definition from its JSON body; throws rt::Error naming the file, symbol and field.
    static std::unique_ptr<SymbolDef> parseSymbol(std::string_view body, const std::string& file,
                                                  const std::string& name);
    // Reads unread symbols, about `bytes` of their text at least one; once none is left after a
    // lazy load, checks the whole library (throws as validate does). True: none is left.
    bool readAhead(size_t bytes);
    size_t unreadCount() const { return unread_.size(); }

    const SymbolDef* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    // The sound definition of a symbol of kind "sound"; null for any other name.
    const SoundDef* findSound(const std::string& className) const override;
    void forEachSound(const std::function<void(const std::string&, const SoundDef&)>& f) const override;

    // Makes an object of the symbol: the registered class, else a plain clip, sprite or text field.
    // A timeline child passes its first key as `at`: the object has that transform before its
    // constructor runs, so the constructor, its frame 1 and its children's handlers see it.
    Ref<DisplayObject> create(const std::string& symbol, const std::string& instanceName = {},
                              const ChildDef::Key* at = nullptr) const;

    // Checks what only the whole library can tell (every child symbol exists, no symbol contains
    // itself, nesting stays within kMaxNesting); throws rt::Error listing every problem, each
    // naming its file, symbol and field.
    void validate() const;
    // The same for the symbols read so far and every symbol they name, read for it: extra files
    // loaded over a lazy load are checked without reading the rest.
    void validateRead() const;

    // Child symbols that need no library entry.
    static bool isBuiltInKind(const std::string& symbol);

private:
    std::string checkNesting(const ClassRegistry* classes) const;  // one problem a line
    void check() const;  // validate() over the symbols read
    void readAll() const;
    // Reads the first unread symbol (from its prepared form; of an indexed file without one,
    // the whole file); the size of its text.
    size_t readFirst() const;
    // The first unread symbol, or once none is left an indexed file not read whole yet (whole);
    // the size of the text read.
    size_t readNext() const;
    // Every symbol in, and every indexed file read whole.
    bool readWholly() const { return unread_.empty() && unchecked_.empty(); }
    // The file a symbol is defined in, read or not (null: none).
    const std::string* definedIn(const std::string& name) const;
    // Adds the file's symbols unread; false when the file is not of the plain form that allows
    // it (it is then read whole, with the errors that reading gives).
    // `again`: the file is read anew, its symbols read so far stay as they were read.
    bool skimJson(const std::shared_ptr<const std::string>& text, const std::string& fileName, bool again = false) const;
    void loadJson(const std::string& text, const std::string& fileName, bool again) const;
    // Adds an indexed file's symbols unread, their text left in the file.
    void addIndexed(const LibraryIndex::File& entry, const std::string& path);

    // A symbol not read yet: its JSON text in its file's, or (text null) the span of the file
    // its index gives, with the file's stamp the index was made for.
    struct Unread {
        std::shared_ptr<const std::string> text;
        size_t begin = 0, size = 0;
        std::string file;
        size_t keyBegin = 0;  // indexed: where the quoted name before the body starts
        fileio::FileStamp stamp;  // indexed
        bool sound = false;   // indexed: the text holds a "sound" field
        uint64_t preparedAt = 0;  // indexed: its prepared form (size 0: none)
        uint32_t preparedSize = 0, preparedCrc = 0;
    };
    using UnreadIt = std::map<std::string, Unread>::iterator;
    const SymbolDef* read(UnreadIt it) const;
    // An indexed symbol's body read from its file; nothing when the file no longer holds it there.
    std::optional<std::string> readSpan(const std::string& name, const Unread& u) const;
    // An indexed symbol's prepared definition; nothing when its file changed or the form is damaged.
    std::unique_ptr<SymbolDef> readPrepared(const std::string& name, const Unread& u) const;
    // Reads a file whole: its unread symbols are taken from what it holds now; its size.
    size_t readWhole(const std::string& path) const;
    // A file's stamp as it is in this tick, looked at once a tick: a screen made in one tick
    // reads dozens of symbols from a few files.
    std::optional<fileio::FileStamp> stampThisTick(const std::string& file) const;

    // Reading a symbol on demand changes no meaning: both are mutable.
    mutable std::map<std::string, std::unique_ptr<SymbolDef>> symbols_;
    mutable std::map<std::string, Unread> unread_;
    mutable std::vector<std::string> unchecked_;  // indexed files not read whole yet
    bool checkWhenRead_ = false;  // a lazy load is checked whole once its last symbol is read
    std::string indexPath_ = builtInLibraryIndexPath();
    std::unique_ptr<fileio::OpenFile> prepared_;  // the prepared forms, opened with the index they go with
    mutable std::unordered_map<std::string, std::pair<uint64_t, std::optional<fileio::FileStamp>>> stamps_;
};

}  // namespace rt
