#include "device/GalleryWallpaper.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileStream.h"
#include "runtime/timeline/Library.h"

namespace game {

struct GalleryWallpaperState {
    rt::Ref<GalleryWallpaper> instance;
};

GalleryWallpaper& GalleryWallpaper::instance() {
    auto& s = rt::Runtime::current().state<GalleryWallpaperState>();
    if (!s.instance) s.instance = rt::Ref<GalleryWallpaper>(new GalleryWallpaper());
    return *s.instance;
}

GalleryWallpaper::GalleryWallpaper() {
    std::string os = rt::Capabilities::version().substr(0, 3);
    storageKind_ = os == "AND" ? "android" : os == "IOS" ? "ios" : "desktop";
}

void GalleryWallpaper::setE_gameTitle(const std::string& title) {
    title_ = title;
    if (storageKind_ != "desktop") return;
    counter_ = 0;
    rt::absorb([&] {
        auto file = rt::File::applicationStorageDirectory()->resolvePath("screenNum.svf");
        if (!file->exists()) return;
        rt::FileStream in;
        in.open(*file, rt::FileMode::READ);
        counter_ = std::max(0, rt::toInt(rt::stringToNumber(in.readUTF())));
        in.close();
    });
}

void GalleryWallpaper::start(const rt::Ref<rt::Object>& wallpaperManager, rt::DisplayObject* display, bool) {
    if (!manager_) manager_ = wallpaperManager;
    if (!stage_.lock() && display && display->stage())
        stage_ = display->stage()->self<rt::DisplayObjectContainer>();
    scale_ = rt::Capabilities::screenResolutionX() / rt::Stage::DESIGN_WIDTH;
    if (started_) return;
    auto stage = stage_.lock();
    if (!stage) return;
    started_ = true;
    auto& lib = rt::Runtime::current().library();
    for (const auto& symbol : MESSAGE_SYMBOLS) {
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(lib.create(symbol, symbol));
        if (!clip) continue;
        clip->setX(rt::Stage::DESIGN_WIDTH / 2);
        clip->setY(rt::Stage::DESIGN_HEIGHT / 2);
        clip->gotoAndStop(clip->totalFrames());
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        stage->addChild(clip);
        messages_.push_back(clip);
    }
}

}  // namespace game
