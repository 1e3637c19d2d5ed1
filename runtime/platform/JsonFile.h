#pragma once
// A small JSON object kept in one file of the platform folder; written whole on each change
// (to a temporary file, then renamed, so a crash never leaves half a file). A file that is
// damaged, too large or of the wrong shape opens empty with a traced error, and is kept
// beside it as "<name>.bad" for inspection before anything overwrites it.
#include <nlohmann/json.hpp>
#include <string>

namespace rt::platform {

class JsonFile {
  public:
    static constexpr size_t MAX_BYTES = 4u << 20;
    explicit JsonFile(std::string name);  // a file name inside platformDir()
    nlohmann::json& data() { return data_; }
    bool existed() const { return existed_; }
    bool save();  // traced on failure; false without a usable platform folder
    const std::string& path() const { return path_; }

  private:
    std::string path_;  // "" when the platform folder was refused: kept in memory only
    nlohmann::json data_ = nlohmann::json::object();
    bool existed_ = false;
};

}  // namespace rt::platform
