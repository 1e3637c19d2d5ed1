#pragma once
// Named local stores: one JSON file per store under the data folder.
#include <memory>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

class SharedObject : public EventDispatcher {
public:
    // The same store object per name and path within a runtime.
    static Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "");
    std::string className() const override { return "SharedObject"; }
    // The store's data object (members keyed by name).
    Value& data() { return data_; }
    const Value& data() const { return data_; }
    // Writes the store now; "flushed" on success. Failures are traced and answered "failed".
    std::string flush(int minDiskSpace = 0);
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
