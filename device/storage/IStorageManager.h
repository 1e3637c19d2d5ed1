#pragma once
// Where the picture saver keeps its few values: a picture counter, a list of whole numbers and
// pictures, each under a file-like name ("screenNum.svf", "saveFile.svf", "bg1.png"). Two forms:
// StorageManagerAir (files of the application storage) and StorageManagerCookies (one local store
// per game title). Neither throws: a value that cannot be read answers with the default.
//   auto m = game::Platform().makeStorageManager(); m->saveInt(3, "screenNum.svf");
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/BitmapData.h"
#include "runtime/events/Event.h"
#include "runtime/storage/File.h"

namespace game {

class IStorageManager : public rt::Object {
  public:
    // Called with the picture loader's COMPLETE event; its target is the LoaderInfo.
    using OnLoaded = std::function<void(rt::Event&)>;

    virtual void saveInt(int value, const std::string& name) = 0;
    virtual int loadInt(int defaultValue, const std::string& name) = 0;
    // A list of whole numbers (an rt::Value array); elements are stored as whole numbers.
    virtual void saveArr(const rt::Value& list, const std::string& name) = 0;
    // Empties target and fills it with the stored list; leaves it as it is when nothing usable
    // is stored.
    virtual void loadArr(const rt::Value& target, const std::string& name) = 0;
    // The PNG file written, or null.
    virtual rt::Ref<rt::File> saveBmd(const rt::BitmapData& picture, const std::string& name) = 0;
    // True when there was nothing to load (or it failed at once); false once decoding started.
    virtual bool loadBmd(const std::string& name, OnLoaded onLoaded) = 0;
    virtual void saveBmdArr(int index, const std::string& name,
                            const std::vector<rt::Ref<rt::BitmapData>>& pictures) = 0;
    virtual void loadBmdArr(int index, const std::string& name, OnLoaded onLoaded) = 0;
    virtual bool fileExist(const std::string& name) = 0;
    virtual void setGameTitle(const std::string& title) = 0;

    static constexpr const char* TAG = "[StorageManager] ";

  protected:
    // Decodes the bytes on a picture loader held until it answers; onLoaded gets its COMPLETE,
    // a failure is traced with the name.
    void decodePicture(const std::vector<uint8_t>& bytes, const std::string& name, OnLoaded onLoaded);

  private:
    std::vector<rt::Ref<rt::Object>> loads_;
};

// The local-store key of a name: its first "." and then its first "/" taken out
// ("screenNum.svf" -> "screenNumsvf").
std::string storageKey(const std::string& name);

// A stored value read as a whole number: the decimal text that saveInt writes (an optional
// sign and digits, blanks around them) or a number, within 32 bits; anything else reads 0.
int storedWholeNumber(const rt::Value& v);

}  // namespace game
