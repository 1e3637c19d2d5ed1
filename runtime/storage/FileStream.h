#pragma once
// Byte streams on files: raw bytes, UTF-8 text, and UTF strings (a two-byte
// big-endian length, then that many bytes of UTF-8).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class File;

namespace FileMode {
inline const std::string READ = "read";
inline const std::string WRITE = "write";    // creates or empties the file
inline const std::string APPEND = "append";  // writes go to the end
inline const std::string UPDATE = "update";  // read and write, the file kept
}  // namespace FileMode

class FileStream : public EventDispatcher {
public:
    FileStream() = default;
    ~FileStream() override;
    std::string className() const override { return "FileStream"; }

    // IOError when the file cannot be opened (missing for read, a folder, ...);
    // SecurityError for a path outside its root or a write to the application folder.
    // Writing modes make the missing parent folders.
    void open(const File& file, const std::string& fileMode);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    uint64_t bytesAvailable() const;
    uint64_t position() const { return position_; }
    void setPosition(uint64_t p) { position_ = p; }

    // Reads throw IOError("End of file") when fewer bytes remain, and then read nothing.
    std::vector<uint8_t> readBytes(size_t length = 0);  // 0: all that remain
    void writeBytes(const std::vector<uint8_t>& bytes, size_t offset = 0, size_t length = 0);
    std::string readUTFBytes(size_t length);
    void writeUTFBytes(std::string_view text);
    std::string readUTF();
    void writeUTF(std::string_view text);  // RangeError past 65,535 bytes, and nothing written
    static constexpr size_t MAX_UTF = 65535;

private:
    void needRead() const;
    void needWrite() const;
    void readExact(void* out, size_t n);
    void writeRaw(const void* data, size_t n);

    int fd_ = -1;
    bool read_ = false, write_ = false, append_ = false;
    uint64_t position_ = 0, size_ = 0;
};

}  // namespace rt
