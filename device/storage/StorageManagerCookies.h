#pragma once
// The picture saver's values in one local store named after the game title, where the runtime
// offers no file storage. Keys are the names without their first "." and "/" ("screenNum.svf"
// -> "screenNumsvf"); pictures are kept as base64 text of their PNG bytes. Every write is
// flushed at once; a value the store cannot take is left out and the rest stays stored.
//   auto m = rt::make<game::StorageManagerCookies>(); m->setGameTitle("Glimmerfoal2"); m->saveInt(3,
//   "screenNum.svf");
#include "device/storage/IStorageManager.h"
#include "runtime/storage/SharedObject.h"

namespace game {

class StorageManagerCookies : public IStorageManager {
  public:
    std::string className() const override { return "StorageManagerCookies"; }
    void saveInt(int value, const std::string& name) override;
    int loadInt(int defaultValue, const std::string& name) override;
    void saveArr(const rt::Value& list, const std::string& name) override;
    void loadArr(const rt::Value& target, const std::string& name) override;
    // Always null: a store holds no file.
    rt::Ref<rt::File> saveBmd(const rt::BitmapData& picture, const std::string& name) override;
    bool loadBmd(const std::string& name, OnLoaded onLoaded) override;
    void saveBmdArr(int index, const std::string& name,
                    const std::vector<rt::Ref<rt::BitmapData>>& pictures) override;
    void loadBmdArr(int index, const std::string& name, OnLoaded onLoaded) override;
    bool fileExist(const std::string&) override { return true; }
    // Names the store; the operations before it do nothing (reads give their default).
    void setGameTitle(const std::string& title) override;

  private:
    void store(const std::string& key, rt::Value value);
    rt::Value stored(const std::string& key) const;
    void storePicture(const rt::BitmapData& picture, const std::string& key);
    bool loadPicture(const std::string& key, OnLoaded onLoaded);
    rt::Ref<rt::SharedObject> so_;
};

}  // namespace game
