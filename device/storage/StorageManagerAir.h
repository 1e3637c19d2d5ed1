#pragma once
// The picture saver's values as files of the application storage folder (<data>/app-storage):
// numbers and lists as UTF string files of their text, pictures as PNG files. Every name
// resolves inside that folder (a name that climbs out is refused), files are written whole
// (temporary file and rename), and every failure answers with the default and one trace line.
//   auto m = rt::make<game::StorageManagerAir>(); m->saveArr(rt::Value::array({3, 0, 12}), "saveFile.svf");
#include <optional>

#include "device/storage/IStorageManager.h"

namespace game {

class StorageManagerAir : public IStorageManager {
  public:
    // Far above a saved picture of the largest size the runtime makes.
    static constexpr uint64_t MAX_PICTURE_BYTES = uint64_t(64) << 20;

    std::string className() const override { return "StorageManagerAir"; }
    void saveInt(int value, const std::string& name) override;
    int loadInt(int defaultValue, const std::string& name) override;
    void saveArr(const rt::Value& list, const std::string& name) override;
    void loadArr(const rt::Value& target, const std::string& name) override;
    rt::Ref<rt::File> saveBmd(const rt::BitmapData& picture, const std::string& name) override;
    bool loadBmd(const std::string& name, OnLoaded onLoaded) override;
    // Lists of pictures are kept by the local-store form only.
    void saveBmdArr(int, const std::string&, const std::vector<rt::Ref<rt::BitmapData>>&) override {}
    void loadBmdArr(int, const std::string&, OnLoaded) override {}
    bool fileExist(const std::string& name) override;
    void setGameTitle(const std::string&) override {}  // files are not named after the game

  private:
    void writeText(const std::string& text, const std::string& name);
    // The string of a UTF string file; nothing when the file is missing or cannot be read.
    std::optional<std::string> readText(const std::string& name);
};

}  // namespace game
