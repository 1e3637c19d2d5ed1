#pragma once
// Files below a few fixed roots. Every path is resolved inside its root: a path
// that would leave it (.., absolute, a symbolic link pointing out) is refused.
//
// Roots: applicationStorageDirectory -> <data>/app-storage, documentsDirectory ->
// <data>/documents, userDirectory -> <data>/user, applicationDirectory -> the packaged
// assets (read-only). Writable roots are made on first use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class File : public EventDispatcher {
public:
    enum class Root { ApplicationStorage, Documents, User, Application, Saved };

    static Ref<File> applicationStorageDirectory();
    static Ref<File> documentsDirectory();
    static Ref<File> userDirectory();
    static Ref<File> applicationDirectory();

    File(Root root, std::string relative);
    std::string className() const override { return "File"; }

    // A file below this one. SecurityError when the path leaves the root,
    // ArgumentError for a path with a NUL character.
    Ref<File> resolvePath(const std::string& path) const;

    bool exists() const;
    bool isDirectory() const;
    uint64_t size() const;  // IOError when it does not exist; 0 for a folder
    void createDirectory() const;  // with its parents; nothing when it exists
    std::vector<Ref<File>> getDirectoryListing() const;  // sorted by name; IOError when no folder
    void deleteFile() const;  // IOError when missing or a folder
    void deleteDirectory(bool deleteDirectoryContents = false) const;  // IOError when missing, or not empty

    std::string nativePath() const;
    std::string url() const;  // app-storage:/..., app:/..., file:///...
    std::string name() const;
    std::string extension() const;  // after the last dot of the name; "" when none
    Ref<File> parent() const;       // null at the root
    bool isRoot() const { return relative_.empty(); }
    Root root() const { return root_; }
    const std::string& relativePath() const { return relative_; }

    // The desktop form of the file-save dialog: no dialog opens; the choice is
    // always a file of the same name in <data>/saved/. Both trace and answer
    // with Event::SELECT (and COMPLETE for save) between ticks.
    void browseForSave(const std::string& title);
    void save(const std::vector<uint8_t>& bytes, const std::string& defaultFileName = "");

    // The checked location for an operation: SecurityError when it leaves the root,
    // or when it writes to the read-only application folder.
    std::filesystem::path checkedPath(bool forWrite) const;

private:
    Root root_;
    std::string relative_;  // normalised, "/"-separated, never absolute, no "." or ".."
};

}  // namespace rt
