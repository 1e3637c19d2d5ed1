#pragma once
// A small JSON object kept in one file of the platform folder; written whole on each change
// (to a temporary file, then renamed, so a crash never leaves half a file).
#include <string>

#include <nlohmann/json.hpp>

namespace rt::platform {

class JsonFile {
public:
    explicit JsonFile(std::string name);  // a file name inside platformDir()
    nlohmann::json& data() { return data_; }
    bool existed() const { return existed_; }
    bool save();  // traced on failure
    const std::string& path() const { return path_; }

private:
    std::string path_;
    nlohmann::json data_ = nlohmann::json::object();
    bool existed_ = false;
};

}  // namespace rt::platform
