#pragma once
// The picture and wallpaper saving component. The princess screen starts it without buttons:
// it names its pictures after the game title, keeps the stage, measures the screen scale and,
// on its first start, puts its four message clips (wallpaper set, added to the album, saved,
// error) at the stage centre, each resting on its last, empty frame until a save plays it.
//   auto& g = game::GalleryWallpaper::instance(); g.setE_gameTitle("Glimmerfoal2"); g.start(nullptr, root);
#include <string>
#include <vector>

#include "runtime/timeline/MovieClip.h"

namespace game {

class GalleryWallpaper : public rt::Object {
  public:
    static inline const std::vector<std::string> MESSAGE_SYMBOLS = {"GwMsgWallpaper", "GwMsgAlbum",
                                                                    "GwMsgSaved", "GwMsgError"};
    static GalleryWallpaper& instance();

    // The title that prefixes saved pictures and names the storage's store; on a desktop
    // platform the picture counter is read again from "screenNum.svf".
    void setE_gameTitle(const std::string& title);
    // Keeps the first wallpaper manager and the stage of the first display object given; later
    // calls only measure the screen again. No buttons are wired where none were assigned.
    void start(const rt::Ref<rt::Object>& wallpaperManager = nullptr, rt::DisplayObject* display = nullptr,
               bool debug = false);

    const std::string& gameTitle() const { return title_; }
    int pictureCounter() const { return counter_; }
    double screenScale() const { return scale_; }
    const std::string& storageKind() const { return storageKind_; }  // "android", "ios" or "desktop"
    const std::vector<rt::Ref<rt::MovieClip>>& messages() const { return messages_; }

  private:
    friend struct GalleryWallpaperState;
    GalleryWallpaper();
    std::string title_;
    std::string storageKind_;
    int counter_ = 0;
    double scale_ = 1;
    bool started_ = false;
    rt::Ref<rt::Object> manager_;
    rt::WeakRef<rt::DisplayObjectContainer> stage_;
    std::vector<rt::Ref<rt::MovieClip>> messages_;
};

}  // namespace game
