#pragma once
// Named local stores: one JSON file per store in the data folder's own "stores" folder (never
// through a link). A store's text is at most MAX_BYTES: a larger file opens empty and is kept
// aside, a larger write fails, so what is written can always be read back.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

class SharedObject : public EventDispatcher {
public:
    // Far above what a game's saves take, and small enough that reading one stays cheap.
    static constexpr uint64_t MAX_BYTES = 1u << 20;

    // The same store object per name and path within a runtime.
    static Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "");
    std::string className() const override { return "SharedObject"; }
    // The store's data object (members keyed by name).
    Value& data() { return data_; }
    const Value& data() const { return data_; }
    // Writes the store now; "flushed" on success. Failures are traced and answered "failed".
    std::string flush(int minDiskSpace = 0);
    // The same, with the file written on the store writer thread so that the game never waits
    // for the disk: the text is taken now, and any later read, flush, clear or quit write of the
    // store waits until it is on disk. Failures found later are traced at the next tick.
    std::string flushSoon(int minDiskSpace = 0);
    void clear();  // empties the data and deletes the file
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    size_t size() const;

    SharedObject(std::string name, std::string path);

private:
    std::string name_, path_;
    Value data_ = Value::object();
};

}  // namespace rt
