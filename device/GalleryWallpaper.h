#pragma once
// The picture saver: draws chosen display objects into a picture of the screen and saves it to
// the photo album (mobile systems), as a JPEG through the file-save dialog (desktop systems), or
// as the wallpaper through a service the caller hands in (Android only). A loading clip covers
// the album and wallpaper saves, and one of four result clips ends them; the result clips let
// presses through and leave the stage when their animation ends.
//   auto& g = game::GalleryWallpaper::instance();
//   g.setE_gameTitle("Glimmerfoal2"); g.setE_printMcArr(rt::Value::array({root})); g.start(nullptr, root);
#include <functional>
#include <string>
#include <vector>

#include "device/storage/IStorageManager.h"
#include "device/storage/Platform.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

// Sets the device wallpaper from a picture file. Throws rt::Error when it cannot.
class IWallpaperManager : public rt::Object {
  public:
    virtual void setWallpaper(const std::string& nativePath) = 0;
};

class GalleryWallpaper : public rt::Object {
  public:
    static constexpr const char* TAG = "[GalleryWallpaper v1.04]: ";
    static inline const std::string LOADING_SYMBOL = "McLoading";
    static inline const std::string TEXT_WALLPAPER = "mcAnimTextWp";  // the wallpaper is set
    static inline const std::string TEXT_ALBUM = "mcAnimTextAlb";     // added to the album
    static inline const std::string TEXT_SAVED = "mcAnimTextSvd";     // saved
    static inline const std::string TEXT_ERROR = "mcAnimTextErr";     // it failed
    static inline const std::string DONE_SOUND = "Sfx_alarm";
    static inline const std::string COUNTER_FILE = "screenNum.svf";
    static inline const std::string LIST_FILE = "saveFile.svf";
    static inline const std::string WALLPAPER_FILE = "bg1.png";
    static constexpr int ALBUM_WAIT_FRAMES = 100;
    // The picture counter comes from a file anyone can edit; past this it starts again at 0.
    static constexpr int MAX_PICTURE_NUMBER = 99999999;
    static constexpr int JPEG_QUALITY = 90;

    static GalleryWallpaper& instance();

    // Keeps the first wallpaper service and stage given, wires the buttons set so far, sizes the
    // capture, and makes the loading clip and (the first time) the four result clips.
    void start(const rt::Ref<IWallpaperManager>& wallpaperManager = nullptr,
               rt::DisplayObject* displayObject = nullptr, bool debug = false);

    // --- settings
    void setE_gameTitle(const std::string& title);
    // Display objects to draw, in order; an array before one is its options
    // [scale %, x offset, y offset, flag], used for the wallpaper, or always with flag 1.
    void setE_printMcArr(const rt::Value& list);
    void setE_hideMcArr(const rt::Value& list);                      // hidden while a capture is drawn
    void setE_btnGallary(const rt::Ref<rt::DisplayObject>& button);  // spelled so on purpose: callers use it
    void setE_btnWallpaper(const rt::Ref<rt::DisplayObject>& button);
    void setE_loadingMc(const rt::Ref<rt::DisplayObject>& clip);
    void setE_funSfxOnLoadingComplete(std::function<void()> fn);

    // --- pictures and lists
    // A capture as for the album (options without the flag 1 are dropped); the picture is
    // the saver's own and is drawn over by the next capture.
    rt::Ref<rt::BitmapData> e_screenShot();
    void e_saveArr(const rt::Value& list, const std::string& name = LIST_FILE);
    rt::Value e_loadArr(const std::string& name = LIST_FILE);

    // --- state, as callers and tests read it
    const std::string& gameTitle() const { return _gameTitle; }
    int screenNum() const { return _screenNum; }
    int captureWidth() const { return _captureWidth; }
    int captureHeight() const { return _captureHeight; }
    const Platform& platform() const { return _platform; }
    const rt::Ref<IStorageManager>& storage() const { return _storage; }
    const rt::Ref<rt::DisplayObject>& loadingMc() const { return _loadingMc; }
    const std::vector<rt::Ref<rt::MovieClip>>& resultClips() const { return _results; }
    bool busy() const { return _timer > 0 || _errorExpect > 0; }

  private:
    GalleryWallpaper();
    friend struct GalleryWallpaperState;

    struct PrintItem {
        rt::WeakRef<rt::DisplayObject> object;
        double scale = 100, dx = 0, dy = 0;
        bool hasOptions = false, always = false;  // always: the options' flag is 1
    };

    void bindStage(rt::DisplayObject* object);
    void wireButtons();
    void sizeCapture();
    rt::Ref<rt::BitmapData> capture(bool forWallpaper);

    void albumSave();
    void albumAdd();
    void albumDone(rt::Event& e);
    void albumError(const std::string& why);  // the album's own error, while the wait runs
    void albumFailed(const std::string& why);
    void fileSave();
    void wallpaperSave();
    void wallpaperCheck(const rt::Ref<rt::File>& file);
    void wallpaperSet(const rt::Ref<rt::File>& file);

    void showLoading();
    void hideLoading();
    void playResult(const std::string& symbol);
    void failed(const std::string& why);
    void after(int frames, std::function<void()> step);
    void startTicking();
    void onFrame();
    void playDoneSound();

    Platform _platform;
    rt::Ref<IStorageManager> _storage;
    rt::Ref<IWallpaperManager> _wallpaperManager;
    rt::WeakRef<rt::Stage> _stage;
    bool _debug = false;
    std::string _gameTitle;
    int _screenNum = 0;
    int _captureWidth = 0, _captureHeight = 0;
    double _scaleX = 1, _scaleY = 1;
    rt::Ref<rt::BitmapData> _capture;
    std::vector<PrintItem> _printItems;
    std::vector<rt::WeakRef<rt::DisplayObject>> _hideItems;
    // weak: the screen that placed them owns the buttons
    rt::WeakRef<rt::DisplayObject> _btnGallery, _btnWallpaper;
    rt::Ref<rt::DisplayObject> _loadingMc;
    std::vector<rt::Ref<rt::MovieClip>> _results;
    std::function<void()> _doneSound;
    int _timer = 0;  // frames before _pending runs
    std::function<void()> _pending;
    int _errorExpect = 0;        // frames left for the album to answer
    rt::Ref<rt::Shape> _ticker;  // counts frames off the display tree
    rt::Ref<rt::File> _saveDialog;
};

}  // namespace game
