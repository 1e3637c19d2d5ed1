/*
 * Maps a root and a relative path to a place on disk and does the file operations there. Paths are
 * checked in two stages: normalise works on the text alone when a File is made or resolved, and
 * checkedPath looks at the links on disk when an operation runs. The operations on existing files
 * and folders start from checkedPath, while save builds its own target from a cleaned name
 * directly below the Saved root. browseForSave and save answer through events posted to the
 * runtime, so listeners run after the call has returned.
 */
#include "runtime/storage/File.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"

namespace rt {
namespace fs = std::filesystem;

namespace {

// Builds the path from the current runtime's settings without touching the disk; the folder may
// not exist yet. Application leaves the switch and takes the asset path, the others are folders
// below dataDir.
fs::path rootDir(File::Root root) {
    Runtime& rt = Runtime::current();
    switch (root) {
        case File::Root::ApplicationStorage:
            return fs::path(rt.dataDir()) / "app-storage";
        case File::Root::Documents:
            return fs::path(rt.dataDir()) / "documents";
        case File::Root::User:
            return fs::path(rt.dataDir()) / "user";
        case File::Root::Saved:
            return fs::path(rt.dataDir()) / "saved";
        case File::Root::Application:
            break;
    }
    return fs::path(rt.assetPath("")).lexically_normal();
}

// A root folder's real path, resolved once per runtime: every file of a folder opened (the 27
// languages' files, each store) resolved every part of the root again. Kept only while the
// folder is there; a root that is gone is looked up again, and fails as before.
struct CanonicalRoots {
    std::mutex mutex;
    std::unordered_map<std::string, fs::path> real;
};

// The lock is held for the lookup and for the store, not while fs::canonical runs. Two threads may
// therefore resolve the same root at once; the later one overwrites the entry. The folder must
// exist, so a caller creates a writable root first.
fs::path canonicalRoot(const fs::path& base) {
    auto& roots = Runtime::current().state<CanonicalRoots>();
    std::error_code ec;
    {
        std::lock_guard lock(roots.mutex);
        auto it = roots.real.find(base.native());
        if (it != roots.real.end() && fs::is_directory(it->second, ec)) return it->second;
    }
    fs::path real = fs::canonical(base, ec);
    if (ec) throw IOError("Error #3003: folder not available: " + base.string());
    std::lock_guard lock(roots.mutex);
    roots.real[base.native()] = real;
    return real;
}

// Joins base and path lexically; refuses anything that leaves the root.
std::string normalise(const std::string& base, const std::string& path) {
    // A NUL would end the path early in system calls that take C strings, so the name checked and
    // the name opened could differ.
    if (path.find('\0') != std::string::npos) throw ArgumentError("Error #2004: path holds a NUL character");
    if (!path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':')))
        throw SecurityError("Error #3001: absolute path refused: " + path);
    std::vector<std::string> parts;
    auto split = [&](const std::string& s) {
        size_t start = 0;
        // Runs one step past the end so that the last part is taken too. Both slashes separate and
        // empty or "." parts vanish: "x//.\y" gives x and y.
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == '/' || s[i] == '\\') {
                std::string part = s.substr(start, i - start);
                start = i + 1;
                if (part.empty() || part == ".") continue;
                if (part == "..") {
                    if (parts.empty()) throw SecurityError("Error #3001: path leaves its folder: " + path);
                    parts.pop_back();
                } else {
                    parts.push_back(std::move(part));
                }
            }
        }
    };
    // Both calls fill the same parts, so ".." in path may climb through base but not above the
    // root. With base "a/b", "../c" gives "a/c", while "../../../c" finds parts empty at the third
    // ".." and throws.
    split(base);
    split(path);
    std::string out;
    for (auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// Compares whole path parts, not characters: with root /d/saved, /d/saved/x is inside and
// /d/saved2 is not. Both paths must be resolved already, as links and ".." are not looked at here.
bool inside(const fs::path& p, const fs::path& root) {
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return r == root.end();
}

// Looks at the entry itself and does not follow a link, so the delete methods judge the link they
// would remove.
void needExisting(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec))) throw IOError("Error #3003: File or directory does not exist: " + p.string());
}

// The chosen name of a save: the last path part, with only harmless characters.
std::string saveName(const std::string& wanted) {
    std::string base = wanted;
    size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    std::string out;
    // Works byte by byte, so a character of two UTF-8 bytes becomes two underscores. "a/b:c.txt"
    // gives "b_c.txt"; ".." loses its dots and ends as "untitled".
    for (unsigned char c : base) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-' || c == ' ';
        out += ok ? char(c) : '_';
    }
    while (!out.empty() && out[0] == '.') out.erase(0, 1);
    if (out.empty()) out = "untitled";
    return out;
}

}  // namespace

File::File(Root root, std::string relative) : root_(root), relative_(normalise("", relative)) {}

Ref<File> File::applicationStorageDirectory() { return make<File>(Root::ApplicationStorage, ""); }
Ref<File> File::documentsDirectory() { return make<File>(Root::Documents, ""); }
Ref<File> File::userDirectory() { return make<File>(Root::User, ""); }
Ref<File> File::applicationDirectory() { return make<File>(Root::Application, ""); }

// The new File starts at the root and gets its path afterwards, because the constructor would
// normalise against an empty base and refuse a leading "..".
Ref<File> File::resolvePath(const std::string& path) const {
    auto f = make<File>(root_, "");
    f->relative_ = normalise(relative_, path);
    return f;
}

// Returns the joined path, not the link-free one, so that deleting a link removes the link and not
// its target. The answer holds for the moment of the check, so operations ask again each time.
fs::path File::checkedPath(bool forWrite) const {
    if (forWrite && root_ == Root::Application)
        throw SecurityError("Error #3012: the application folder is read-only: " + relative_);
    fs::path base = rootDir(root_);
    std::error_code ec;
    // fs::canonical fails on a missing folder, so a writable root is made before it is resolved. A
    // failure here shows up in canonicalRoot as IOError.
    if (root_ != Root::Application) fs::create_directories(base, ec);
    fs::path canonRoot = canonicalRoot(base);
    fs::path full = relative_.empty() ? canonRoot : canonRoot / relative_;
    // A link on the way that points nowhere would be followed by a later create.
    fs::path walk = canonRoot;
    bool linked = false;
    for (const auto& part : fs::path(relative_)) {
        walk /= part;
        auto st = fs::symlink_status(walk, ec);
        // Below a missing part there can be no link, so the walk ends; this is the usual case for
        // a file about to be created.
        if (ec || !fs::exists(st)) {
            linked |= st.type() != fs::file_type::not_found;  // a part that cannot be looked at
            break;
        }
        if (!fs::is_symlink(st)) continue;
        linked = true;
        if (!fs::exists(fs::status(walk, ec))) throw SecurityError("Error #3001: dangling link refused: " + relative_);
    }
    // Without a link on the way the path is the root's real path joined with parts that hold no
    // "..": it cannot leave the root, and only a link makes resolving it again worth the calls.
    if (linked) {
        // weakly_canonical resolves the part that exists and appends the rest, so a target not yet
        // created can be checked too.
        fs::path real = fs::weakly_canonical(full, ec);
        if (ec || !inside(real, canonRoot)) throw SecurityError("Error #3001: path leaves its folder: " + relative_);
    }
    return full;
}

bool File::exists() const {
    std::error_code ec;
    return fs::exists(checkedPath(false), ec);
}

bool File::isDirectory() const {
    std::error_code ec;
    return fs::is_directory(checkedPath(false), ec);
}

uint64_t File::size() const {
    fs::path p = checkedPath(false);
    std::error_code ec;
    auto st = fs::status(p, ec);
    if (!fs::exists(st)) throw IOError("Error #3003: File or directory does not exist: " + relative_);
    if (fs::is_directory(st)) return 0;
    auto n = fs::file_size(p, ec);
    if (ec) throw IOError("Error #3003: cannot read the size of " + relative_);
    return n;
}

void File::createDirectory() const {
    fs::path p = checkedPath(true);
    std::error_code ec;
    fs::create_directories(p, ec);
    // An existing folder sets no error, so calling this twice is fine.
    if (ec || !fs::is_directory(p)) throw IOError("Error #3003: cannot create folder " + relative_);
}

std::vector<Ref<File>> File::getDirectoryListing() const {
    fs::path p = checkedPath(false);
    std::error_code ec;
    if (!fs::is_directory(p, ec)) throw IOError("Error #3003: not a folder: " + relative_);
    std::vector<std::string> names;
    for (auto it = fs::directory_iterator(p, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    // The directory iterator gives names in no set order; sorting makes the listing repeatable.
    std::sort(names.begin(), names.end());
    std::vector<Ref<File>> out;
    for (auto& n : names) out.push_back(resolvePath(n));
    return out;
}

void File::deleteFile() const {
    fs::path p = checkedPath(true);
    std::error_code ec;
    needExisting(p);
    // A link to a folder is not a folder here, so it can be deleted as a file.
    if (fs::is_directory(fs::symlink_status(p, ec))) throw IOError("Error #3001: is a folder: " + relative_);
    // remove returns false without an error when nothing was there, for example when the file
    // vanished after needExisting.
    if (!fs::remove(p, ec) || ec) throw IOError("Error #3001: cannot delete " + relative_);
}

void File::deleteDirectory(bool deleteDirectoryContents) const {
    // With an empty relative path checkedPath would return the root folder itself, so this test
    // comes first.
    if (isRoot()) throw SecurityError("Error #3001: a root folder cannot be deleted");
    fs::path p = checkedPath(true);
    std::error_code ec;
    needExisting(p);
    if (!fs::is_directory(fs::symlink_status(p, ec))) throw IOError("Error #3001: not a folder: " + relative_);
    if (deleteDirectoryContents) {
        fs::remove_all(p, ec);  // removes links themselves, never what they point at
    } else {
        if (!fs::is_empty(p, ec)) throw IOError("Error #3001: folder not empty: " + relative_);
        fs::remove(p, ec);
    }
    if (ec) throw IOError("Error #3001: cannot delete " + relative_ + ": " + ec.message());
}

// Only joins text: links are not resolved, nothing is checked and the file need not exist.
std::string File::nativePath() const {
    fs::path base = rootDir(root_);
    return (relative_.empty() ? base : base / relative_).string();
}

std::string File::url() const {
    switch (root_) {
        case Root::ApplicationStorage:
            return "app-storage:/" + relative_;
        case Root::Application:
            return "app:/" + relative_;
        default:
            return "file://" + nativePath();
    }
}

std::string File::name() const {
    if (relative_.empty()) return fs::path(nativePath()).filename().string();
    size_t slash = relative_.rfind('/');
    return slash == std::string::npos ? relative_ : relative_.substr(slash + 1);
}

// "a.tar.gz" gives "gz", and "a." gives an empty string just as a name without a dot does.
std::string File::extension() const {
    std::string n = name();
    size_t dot = n.rfind('.');
    return dot == std::string::npos ? "" : n.substr(dot + 1);
}

Ref<File> File::parent() const {
    if (relative_.empty()) return nullptr;
    size_t slash = relative_.rfind('/');
    auto f = make<File>(root_, "");
    // The front of a normalised path is itself normalised, so it is stored directly: "a/b/c" gives
    // "a/b", and "a" gives the root.
    f->relative_ = slash == std::string::npos ? "" : relative_.substr(0, slash);
    return f;
}

void File::browseForSave(const std::string& title) {
    root_ = Root::Saved;
    // name() runs after the root has changed, so a File that stood at a root takes the name of the
    // Saved folder, "saved".
    relative_ = saveName(name());
    trace("@file browseForSave \"" + title + "\" " + relative_);
    // This object already points at the chosen file when SELECT arrives. keep holds a reference
    // until the posted call has run.
    Runtime::current().post([keep = self<File>(), life = lifeToken(), me = this] {
        if (life.expired()) return;
        me->dispatchEvent(Event(Event::SELECT));
    });
}

void File::save(const std::vector<uint8_t>& bytes, const std::string& defaultFileName) {
    std::string wanted = saveName(defaultFileName.empty() ? name() : defaultFileName);
    fs::path dir = rootDir(Root::Saved);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A dialog would ask before replacing a file; without one a new name is taken.
    std::string chosen = wanted;
    // Counts from 2 until a name is free: with "a.txt" and "a-2.txt" present, the file becomes
    // "a-3.txt".
    for (int n = 2; fs::exists(dir / chosen, ec); ++n) {
        fs::path w(wanted);
        chosen = w.stem().string() + "-" + std::to_string(n) + w.extension().string();
    }
    trace("@file save " + chosen + " " + std::to_string(bytes.size()));
    std::string failure;
    try {
        // The bytes are written before save returns; only the answer waits. An Error is kept as
        // text for the posted call instead of reaching the caller.
        fileio::writeAtomic(dir / chosen, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Error& e) {
        failure = e.what();
        traceError("file save failed: " + failure);
    }
    // The answer outlives a caller that drops the file object, as a dialog would.
    Runtime::current().post([keep = self<File>(), life = lifeToken(), me = this, failure] {
        if (life.expired()) return;
        // SELECT comes first even when writing failed; then either COMPLETE or IO_ERROR follows.
        me->dispatchEvent(Event(Event::SELECT));
        if (failure.empty())
            me->dispatchEvent(Event(Event::COMPLETE));
        else
            me->dispatchEvent(IOErrorEvent(IOErrorEvent::IO_ERROR, failure));
    });
}

}  // namespace rt
