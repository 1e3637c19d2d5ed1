/*
 * Draws a chosen list of display objects into one reused bitmap and hands the picture to the photo
 * album, to a save dialog or to the wallpaper manager. The setters only record what to use; start
 * then wires the buttons by platform, so buttons have to be set before it. Album and wallpaper
 * saves run in steps spaced by frames: after() parks the next step and onFrame runs it once its
 * count ends. The desktop save does all its work within the click. Failures on the three paths
 * meet in failed(), which swaps the loading clip for the error clip.
 */
#include "device/GalleryWallpaper.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/media/Sound.h"
#include "runtime/platform/Printing.h"
#include "runtime/storage/FileIO.h"
#include "runtime/timeline/Library.h"

namespace game {

// Held in the current runtime's state, so each runtime has its own instance rather than the
// process sharing one.
struct GalleryWallpaperState {
    rt::Ref<GalleryWallpaper> instance;
};

GalleryWallpaper& GalleryWallpaper::instance() {
    auto& s = rt::Runtime::current().state<GalleryWallpaperState>();
    if (!s.instance) s.instance = rt::Ref<GalleryWallpaper>(new GalleryWallpaper());
    return *s.instance;
}

// The storage manager comes from _platform, so _platform has to be declared before _storage in the
// class. _ticker is a shape that is never put on the stage here; it only serves to receive
// ENTER_FRAME.
GalleryWallpaper::GalleryWallpaper()
    : _storage(_platform.makeStorageManager()), _ticker(rt::make<rt::Shape>()) {
    rt::trace(std::string(TAG) + _storage->className());
    _doneSound = [] { rt::absorb([] { rt::Sound::fromLibrary(DONE_SOUND)->play(); }); };
}

// --- start

void GalleryWallpaper::start(const rt::Ref<IWallpaperManager>& wallpaperManager,
                             rt::DisplayObject* displayObject, bool debug) {
    // The first manager given is kept; a later start cannot replace it.
    if (wallpaperManager && !_wallpaperManager) _wallpaperManager = wallpaperManager;
    bindStage(displayObject);
    _debug = debug;
    wireButtons();
    sizeCapture();
    auto& stage = rt::Runtime::current().stage();
    double cx = std::trunc(stage.stageWidth() / 2), cy = std::trunc(stage.stageHeight() / 2);
    auto& lib = rt::Runtime::current().library();
    if (!_loadingMc) _loadingMc = lib.create(LOADING_SYMBOL, LOADING_SYMBOL);
    _loadingMc->setX(cx);
    _loadingMc->setY(cy);
    // A repeated start wires, measures and centres again but keeps the result clips it already
    // has, so their frame scripts are added once.
    if (!_results.empty()) return;
    for (const auto* symbol : {&TEXT_WALLPAPER, &TEXT_ALBUM, &TEXT_SAVED, &TEXT_ERROR}) {
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(lib.create(*symbol, *symbol));
        if (!clip) throw rt::TypeError(*symbol + " is not a movie clip");
        clip->setX(cx);
        clip->setY(cy);
        // Waiting on its last frame, off the stage: it would lie above every screen otherwise.
        clip->gotoAndStop(clip->totalFrames());
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        // A raw pointer, because the clip keeps this script: a counted reference in it would make
        // the clip own itself and never be freed. On reaching its last frame the clip takes itself
        // off its parent.
        rt::MovieClip* raw = clip.get();
        clip->addFrameScript(clip->totalFrames(), [raw] {
            if (auto* parent = raw->parent()) parent->removeChild(raw->self<rt::DisplayObject>());
        });
        _results.push_back(clip);
    }
}

// The first stage found wins for as long as it lives. The setters and start all offer their
// objects, so one that is not on a stage yet is simply passed over and a later one can supply it.
void GalleryWallpaper::bindStage(rt::DisplayObject* object) {
    if (_stage.lock() || !object || !object->stage()) return;
    _stage = object->stage()->self<rt::Stage>();
}

// Picks the gallery button's action once: a file dialog on desktop, the album on a mobile device
// that can add pictures, otherwise the button is hidden. The wallpaper button needs both Android
// and a manager, which is why start stores the manager first.
void GalleryWallpaper::wireButtons() {
    if (auto gallery = _btnGallery.lock()) {
        auto id = rt::ListenerId::keyed("gallery", this);
        if (!_platform.mobile)
            gallery->addEventListener(rt::MouseEvent::CLICK, id, [this](rt::Event&) { fileSave(); });
        else if (rt::platform::PhotoAlbum::isSupported() &&
                 rt::platform::photoAlbum().supportsAddBitmapData())
            gallery->addEventListener(rt::MouseEvent::CLICK, id, [this](rt::Event&) { albumSave(); });
        else
            gallery->setVisible(false);
    }
    if (auto wallpaper = _btnWallpaper.lock()) {
        if (_platform.platformOS == "AND" && _wallpaperManager)
            wallpaper->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("wallpaper", this),
                                        [this](rt::Event&) { wallpaperSave(); });
        else
            wallpaper->setVisible(false);
    }
}

// Mobile pictures take the full screen's size, desktop ones the stage's. The two scales turn stage
// units into picture pixels: a 1400 by 1500 screen over a 700 by 500 stage gives _scaleX 2 and
// _scaleY 3.
void GalleryWallpaper::sizeCapture() {
    auto& stage = rt::Runtime::current().stage();
    bool full = _platform.mobile;
    _captureWidth = int(full ? stage.fullScreenWidth() : stage.stageWidth());
    _captureHeight = int(full ? stage.fullScreenHeight() : stage.stageHeight());
    _scaleX = _captureWidth / stage.stageWidth();
    _scaleY = _captureHeight / stage.stageHeight();
}

// --- settings

void GalleryWallpaper::setE_gameTitle(const std::string& title) {
    _gameTitle = title;
    _storage->setGameTitle(title);
    if (_platform.mobile) return;
    int n = _storage->loadInt(_screenNum, COUNTER_FILE);
    // Zero is valid and means no picture yet, so the next file is number 1. Anything outside 0 to
    // MAX_PICTURE_NUMBER is discarded, so a damaged counter file cannot put odd numbers into file
    // names.
    if (n < 0 || n > MAX_PICTURE_NUMBER) {
        rt::trace(std::string(TAG) + COUNTER_FILE + " holds no picture count (" + std::to_string(n) +
                  "); counting from 0");
        n = 0;
    }
    _screenNum = n;
}

// Reads a flat list in which an options array applies to the next display object only. In [[50,
// 10, 0, 1], a, b] the object a gets scale 50, dx 10, dy 0 and always, while b gets none. Of two
// arrays in a row the second wins, and one at the end of the list has no effect.
void GalleryWallpaper::setE_printMcArr(const rt::Value& list) {
    _printItems.clear();
    PrintItem next;
    for (size_t i = 0; list.isArray() && i < list.length(); ++i) {
        rt::Value v = list.at(i);
        if (v.isArray()) {
            next.hasOptions = true;
            next.scale = v.length() > 0 ? v.at(0).toNumber() : 100;
            next.dx = v.length() > 1 ? v.at(1).toNumber() : 0;
            next.dy = v.length() > 2 ? v.at(2).toNumber() : 0;
            next.always = v.length() > 3 && v.at(3).toNumber() == 1;
        } else if (auto object = v.as<rt::DisplayObject>()) {
            next.object = object;
            _printItems.push_back(next);
            bindStage(object.get());
            next = PrintItem();
        }
    }
}

void GalleryWallpaper::setE_hideMcArr(const rt::Value& list) {
    _hideItems.clear();
    for (size_t i = 0; list.isArray() && i < list.length(); ++i)
        if (auto object = list.at(i).as<rt::DisplayObject>()) {
            _hideItems.push_back(object);
            bindStage(object.get());
        }
}

void GalleryWallpaper::setE_btnGallary(const rt::Ref<rt::DisplayObject>& button) {
    _btnGallery = button;
    bindStage(button.get());
}

void GalleryWallpaper::setE_btnWallpaper(const rt::Ref<rt::DisplayObject>& button) {
    _btnWallpaper = button;
    bindStage(button.get());
}

void GalleryWallpaper::setE_loadingMc(const rt::Ref<rt::DisplayObject>& clip) {
    if (clip) _loadingMc = clip;
}

// An empty function is ignored, so the default sound set by the constructor stays.
void GalleryWallpaper::setE_funSfxOnLoadingComplete(std::function<void()> fn) {
    if (fn) _doneSound = std::move(fn);
}

// --- pictures and lists

rt::Ref<rt::BitmapData> GalleryWallpaper::e_screenShot() {
    return capture(false);
}

void GalleryWallpaper::e_saveArr(const rt::Value& list, const std::string& name) {
    playResult(TEXT_SAVED);
    _storage->saveArr(list, name);
}

rt::Value GalleryWallpaper::e_loadArr(const std::string& name) {
    rt::Value list = rt::Value::array();
    _storage->loadArr(list, name);
    return list;
}

// Options count for a wallpaper, or for any picture when the item is marked always; otherwise the
// object is drawn at 100 with no offset.
rt::Ref<rt::BitmapData> GalleryWallpaper::capture(bool forWallpaper) {
    if (_debug) {
        auto& stage = rt::Runtime::current().stage();
        _captureWidth = 1366;
        _captureHeight = 768;
        _scaleX = _captureWidth / stage.stageWidth();
        _scaleY = _captureHeight / stage.stageHeight();
    }
    // Covers a capture asked for before start has measured the screen.
    if (_captureWidth < 1 || _captureHeight < 1) sizeCapture();
    if (!_capture || _capture->width() != _captureWidth || _capture->height() != _captureHeight)
        _capture = std::make_shared<rt::BitmapData>(_captureWidth, _captureHeight, false, 0xFF000000);
    else
        _capture->fillRect(_capture->rect(), 0xFF000000);

    // Only what was shown is shown again: a button hidden for good stays hidden.
    std::vector<rt::Ref<rt::DisplayObject>> hidden;
    for (const auto& weak : _hideItems)
        if (auto object = weak.lock(); object && object->visible()) {
            object->setVisible(false);
            hidden.push_back(object);
        }
    // Shows the hidden objects again on every way out, including an exception from draw. It refers
    // to the list above, which is declared earlier and therefore outlives it.
    struct Restore {
        std::vector<rt::Ref<rt::DisplayObject>>& objects;
        ~Restore() {
            for (auto& o : objects) o->setVisible(true);
        }
    } restore{hidden};

    // Drawn in list order, so later objects cover earlier ones. Objects that no longer exist are
    // skipped.
    for (const auto& item : _printItems) {
        auto object = item.object.lock();
        if (!object) continue;
        bool use = item.hasOptions && (forWallpaper || item.always);
        double scale = use ? item.scale : 100, dx = use ? item.dx : 0, dy = use ? item.dy : 0;
        rt::Matrix m;
        // The down factor on both axes keeps the picture's proportions.
        m.a = m.d = _scaleY * scale / 100;
        // Positions use each axis's own scale, unlike the size. With scales 2 and 3, an object at
        // (100, 40) with options 50, 10, 0 gets a and d of 1.5, tx 220 and ty 120.
        m.tx = (object->x() + dx) * _scaleX;
        m.ty = (object->y() + dy) * _scaleY;
        _capture->draw(*object, &m, nullptr, "", nullptr, true);
    }
    if (_debug)
        if (auto stage = _stage.lock()) {
            // A clone, since the next capture paints over _capture.
            auto preview = rt::make<rt::Bitmap>(_capture->clone());
            preview->setX(50);
            preview->setScaleX(0.3);
            preview->setScaleY(0.3);
            stage->addChild(preview);
        }
    // Callers share this one bitmap, and the next capture of the same size overwrites it; clone it
    // to keep a picture.
    return _capture;
}

// --- album save (mobile)

void GalleryWallpaper::albumSave() {
    // Album and wallpaper saves share one timer and one pending step, so a second save begun now
    // would replace the step the first is waiting for.
    if (busy()) return;
    showLoading();
    // The frames in between let the loading clip be drawn before the capture holds up the thread.
    after(2, [this] {
        capture(false);
        after(2, [this] { albumAdd(); });
    });
}

void GalleryWallpaper::albumAdd() {
    auto& album = rt::platform::photoAlbum();
    album.addEventListener(rt::Event::COMPLETE, this, &GalleryWallpaper::albumDone);
    album.addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("albumError", this),
                           [this](rt::Event& e) {
                               auto* io = dynamic_cast<rt::IOErrorEvent*>(&e);
                               albumError(io ? io->text : "the album reported an error");
                           });
    // Set before the picture is handed over, because albumDone and albumError take a zero here to
    // mean the wait has ended and would ignore an answer arriving within the call.
    _errorExpect = ALBUM_WAIT_FRAMES;
    startTicking();
    try {
        album.addBitmapData(*_capture);
    } catch (const std::exception& e) {
        albumFailed(e.what());
    }
}

void GalleryWallpaper::albumDone(rt::Event&) {
    if (_errorExpect == 0) {
        rt::trace(std::string(TAG) + "the album answered after the wait; its error was shown");
        return;
    }
    _errorExpect = 0;
    hideLoading();
    playDoneSound();
    playResult(TEXT_ALBUM);
}

void GalleryWallpaper::albumError(const std::string& why) {
    if (_errorExpect == 0) return;  // shown once: the wait has ended already
    albumFailed(why);
}

// Zeroing the wait makes any later answer from the album count as late, so one save shows one
// result.
void GalleryWallpaper::albumFailed(const std::string& why) {
    _errorExpect = 0;
    failed("the picture was not added to the album: " + why);
}

// --- file save (desktop)

void GalleryWallpaper::fileSave() {
    auto picture = capture(false);
    // Numbers run from 1 to MAX_PICTURE_NUMBER and then start again at 1.
    _screenNum = _screenNum >= MAX_PICTURE_NUMBER ? 1 : _screenNum + 1;
    std::string name = _gameTitle + "_" + std::to_string(_screenNum) + ".jpg";
    try {
        // The dialog's folder must lie in the data folder, not behind a link.
        rt::fileio::realFolder(rt::Runtime::current().dataDir(), "saved", true);
        // The dialog is made once and kept, so its error listener is attached once too.
        if (!_saveDialog) {
            _saveDialog = rt::make<rt::File>(rt::File::Root::Saved, "");
            _saveDialog->addEventListener(rt::IOErrorEvent::IO_ERROR,
                                          rt::ListenerId::keyed("saveError", this), [this](rt::Event& e) {
                                              auto* io = dynamic_cast<rt::IOErrorEvent*>(&e);
                                              failed("the picture was not saved: " + (io ? io->text : ""));
                                          });
        }
        _saveDialog->save(picture->encodeJPEG(JPEG_QUALITY), name);
    } catch (const std::exception& e) {
        failed("the picture was not saved: " + std::string(e.what()));
    }
    _storage->saveInt(_screenNum, COUNTER_FILE);
}

// --- wallpaper save (Android)

void GalleryWallpaper::wallpaperSave() {
    if (busy()) return;
    showLoading();
    after(2, [this] {
        // Passing true applies every item's options, not just those marked always.
        auto file = _storage->saveBmd(*capture(true), WALLPAPER_FILE);
        after(1, [this, file] { wallpaperCheck(file); });
    });
}

void GalleryWallpaper::wallpaperCheck(const rt::Ref<rt::File>& file) {
    if (!file || !_storage->fileExist(WALLPAPER_FILE)) {
        failed("the wallpaper picture was not saved");
        return;
    }
    wallpaperSet(file);
}

// Relies on _wallpaperManager being set; wireButtons attaches the click leading here only when it
// is.
void GalleryWallpaper::wallpaperSet(const rt::Ref<rt::File>& file) {
    try {
        _wallpaperManager->setWallpaper(file->nativePath());
    } catch (const std::exception& e) {
        failed("the wallpaper was not set: " + std::string(e.what()));
        return;
    }
    hideLoading();
    playDoneSound();
    playResult(TEXT_WALLPAPER);
}

// --- clips, sound and the frame countdowns

void GalleryWallpaper::showLoading() {
    if (auto stage = _stage.lock(); stage && _loadingMc) stage->addChild(_loadingMc);
}

void GalleryWallpaper::hideLoading() {
    if (_loadingMc && _loadingMc->parent()) _loadingMc->parent()->removeChild(_loadingMc);
}

// Finds the clip by its name, which has to equal the symbol. Playing from frame 1 leads to the
// last frame's script, which removes the clip again. Without a stage, or before start, nothing is
// shown.
void GalleryWallpaper::playResult(const std::string& symbol) {
    auto stage = _stage.lock();
    for (const auto& clip : _results)
        if (clip->name() == symbol && stage) {
            stage->addChild(clip);
            clip->gotoAndPlay(1);
        }
}

void GalleryWallpaper::failed(const std::string& why) {
    rt::trace(std::string(TAG) + why);
    hideLoading();
    playResult(TEXT_ERROR);
}

void GalleryWallpaper::playDoneSound() {
    if (_doneSound) _doneSound();
}

// There is a single slot: a new call replaces a step still waiting. With 2, the first frame lowers
// the timer to 1 and the second runs the step.
void GalleryWallpaper::after(int frames, std::function<void()> step) {
    _timer = frames;
    _pending = std::move(step);
    startTicking();
}

void GalleryWallpaper::startTicking() {
    _ticker->addEventListener(rt::Event::ENTER_FRAME, this, &GalleryWallpaper::onFrame);
}

void GalleryWallpaper::onFrame() {
    // Calls albumFailed directly, as albumError would return at once now that the count is 0. This
    // count goes down before the step below runs, so a wait begun by that step starts with its
    // full length.
    if (_errorExpect > 0 && --_errorExpect == 0)
        albumFailed("no answer in " + std::to_string(ALBUM_WAIT_FRAMES) + " frames");
    if (_timer > 0 && --_timer == 0) {
        // Moved out before it runs, because the step may call after() and park its own successor;
        // clearing _pending afterwards would lose it.
        auto step = std::move(_pending);
        _pending = nullptr;
        if (step) step();
    }
    // Asked last, so a step that has just started another wait keeps the frames coming.
    if (!busy()) _ticker->removeEventListener(rt::Event::ENTER_FRAME, this, &GalleryWallpaper::onFrame);
}

}  // namespace game
