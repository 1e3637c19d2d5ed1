#pragma once
// The house interstitial's pictures by name: the five built-in ones (drawn from the library's
// DsIntrs* symbols, one a tick once it is made, or at once when asked for first), every picture
// fetched or read in this run (kept in memory), and a copy on disk of each downloaded picture, its
// bytes stored as they came (PNG keeps its transparency), named by a hash of its address (after the
// publisher's origin) under the application storage and pruned to a bounded size. A picture missing
// everywhere is fetched from the publisher's own origin only, tried 1, 61, 181, 361 and 601 frames
// after it was asked for; pictures over 2048 pixels a side are refused. Make it with
// std::make_shared; its tick runs while it lives.
//   pics->replaceBmd(bitmap, 300, -1, "frame_default_177");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/net/Loader.h"
#include "runtime/storage/File.h"

namespace game {

class PicLoader : public rt::Object {
  public:
    static constexpr int LOADER_DELAY = 60;  // frames: the unit of the waits between tries
    static constexpr int LOADER_MAX_TRY = 5;
    static constexpr int MAX_SIDE = 2048;
    static constexpr size_t MAX_CACHE_FILES = 48;
    static constexpr uint64_t MAX_CACHE_BYTES = 24ull << 20;
    static inline const std::string IMAGES = "orbtally/interstitialAds/images";

    // Called with the display picture once it holds its picture at its size.
    using Placed = std::function<void(rt::Bitmap&)>;

    PicLoader();
    ~PicLoader() override;

    // Puts the named picture into the display picture at width x height (-1 keeps a dimension),
    // now when it is at hand, else when it arrives. An empty name does nothing.
    void replaceBmd(const rt::Ref<rt::Bitmap>& picture, double width, double height, const std::string& name,
                    Placed placed = {});
    // Forgets what the display picture was waiting for.
    void cancel(const rt::Bitmap* picture);

    bool inMemory(const std::string& name) const;
    size_t queued() const { return queue_.size(); }
    // The file a downloaded picture is kept in: 32 hexadecimal digits of the hash of its key,
    // the part of its address after the publisher's origin.
    static std::string fileName(const std::string& key);
    static std::string cacheKey(const std::string& name);
    // The address a name is fetched from: the name when it is an address of the publisher's
    // origin, a plain picture name under the service's images, else none.
    static std::string addressOf(const std::string& name);

    void tick();  // the per-frame step (public for benchmarks and tests)

  private:
    struct Waiting {
        rt::WeakRef<rt::Bitmap> picture;
        double width = -1, height = -1;
        Placed placed;
    };
    struct Entry {
        std::string name;
        bool loaded = false;
        int wait = 0, tries = 0;
    };

    // Draws the named built-in picture if it is still to be drawn; true when it is now in memory.
    bool drawBuiltIn(std::string name);
    void readDisk(const std::string& name);
    void queue(const std::string& name);
    void download(const std::string& name);
    void arrived(const std::string& name, const std::shared_ptr<rt::BitmapData>& picture);
    void handOut(const std::string& name);
    void store(const std::string& name, const std::vector<uint8_t>& bytes);
    void prune();
    rt::Ref<rt::File> fileOf(const std::string& name) const;

    std::vector<std::pair<std::string, std::string>> builtIn_;  // still to draw: name, library symbol
    std::map<std::string, std::shared_ptr<rt::BitmapData>> pictures_;
    std::map<std::string, std::vector<Waiting>> waiting_;
    std::vector<Entry> queue_;
    std::map<std::string, rt::Ref<rt::Loader>> reads_, downloads_;
    rt::Ref<rt::Shape> ticker_;  // the per-frame handler is its listener
};

}  // namespace game
