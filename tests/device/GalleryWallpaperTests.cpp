// The picture saver on a stand-in princess screen: a root with a backdrop, a dress and the
// screen's camera and wallpaper buttons, started as the screen starts it. Saves run on the
// simulated photo album, the desktop save dialog and a recording wallpaper service.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/GalleryWallpaper.h"
#include "device/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using game::GalleryWallpaper;

namespace {

// Colours are written as getPixel32 returns them, with the alpha in the top byte. Nothing here
// paints the "bg" box, so this value has to equal the fill testsupport::box uses.
constexpr uint32_t BACKDROP = 0xFF336699;
constexpr uint32_t DRESS = 0xFFCC2244;

// Sets the wallpaper by remembering the file, or fails when asked to.
struct RecordingWallpaper : game::IWallpaperManager {
    // Holds the accepted paths only: a refused call throws before the push, so the size counts the
    // successful settings.
    std::vector<std::string> paths;
    bool fails = false;
    void setWallpaper(const std::string& nativePath) override {
        if (fails) throw rt::Error("the wallpaper service refused the picture");
        paths.push_back(nativePath);
    }
};

// One visit to the screen on its own data folder and runtime. The constructor already makes the
// first entry, so a test that calls enter() is starting the saver for the second time.
struct Screen {
    fs::path data;
    // Declared before the runtime, which gets a pointer to it: members are destroyed in reverse
    // order, so the trace outlives the runtime that writes to it.
    std::vector<std::string> lines;
    std::unique_ptr<rt::Runtime> r;
    rt::Ref<rt::MovieClip> root;
    rt::Ref<rt::DisplayObject> dress, camera, phone;

    // The tweak changes a copy of the current device profile before the saver starts. Passing a
    // folder lets a test prepare files in it, or reopen the data an earlier Screen left behind.
    explicit Screen(const std::function<void(rt::platform::DeviceProfile&)>& tweak = {},
                    fs::path folder = testsupport::freshDir("gallery"))
        : data(std::move(folder)) {
        auto o = testsupport::quiet(&lines);
        o.dataDir = data.string();
        r = std::make_unique<rt::Runtime>(o);
        rt::platform::DeviceProfile d = rt::platform::device();
        if (tweak) tweak(d);
        rt::platform::setDevice(d);
        game::registerDeviceClasses(r->classes());
        r->library().loadBuiltIn();
        enter();
    }
    // The screen's frame as its script builds it on each entry: a new root content, new buttons.
    void enter(const rt::Ref<game::IWallpaperManager>& service = nullptr, bool debug = false) {
        // Only the screen's content is replaced; the runtime, the stage and whatever else lies on
        // it stay, as on a real return to the screen.
        if (root) r->stage().removeChild(root);
        root = rt::make<rt::MovieClip>();
        root->addChild(testsupport::box("bg", 0, 0, 1280, 768));  // BACKDROP
        // The dress covers x 600 to 680 and y 360 to 410. Both the stage centre (640, 384) and the
        // pixel (620, 380) that the picture checks read lie inside it.
        auto box = testsupport::box("dress", 600, 360, 80, 50);
        box->graphics().clear();
        // beginFill gets the colour without its alpha byte, so 0xFFCC2244 is passed as 0xCC2244;
        // the captured pixel is opaque again and compares equal to DRESS.
        box->graphics().beginFill(DRESS & 0xFFFFFF);
        box->graphics().drawRect(0, 0, 80, 50);
        root->addChild(box);
        dress = box;
        camera = r->library().create("GwBtnGallery", "gallery_btn");
        camera->setX(1090);
        camera->setY(48);
        root->addChild(camera);
        phone = r->library().create("GwBtnWallpaper", "wallpaper_btn");
        phone->setX(1000);
        phone->setY(48);
        root->addChild(phone);
        // Index 0 puts the new content beneath anything already on the stage, so a clip still
        // showing from before stays above it.
        r->stage().addChildAt(root, 0);
        auto& g2 = GalleryWallpaper::instance();
        // The title, the buttons and both lists are handed over before start(), which then works
        // with this entry's objects instead of the removed ones.
        g2.setE_gameTitle("Glimmerfoal2");
        g2.setE_btnGallary(camera);
        g2.setE_btnWallpaper(phone);
        g2.setE_printMcArr(rt::Value::array({root}));
        g2.setE_hideMcArr(rt::Value::array({camera, phone}));
        g2.start(service, root.get(), debug);
    }
    GalleryWallpaper& saver() { return GalleryWallpaper::instance(); }
    // Presses and releases at one stage point without advancing a frame, so a check right after it
    // sees only what the press did at once.
    void tap(double x, double y) {
        r->stage().pointerDown(x, y);
        r->stage().pointerUp(x, y);
    }
    // The point is the position enter() gives the camera button; move both together.
    void tapCamera() { tap(1090, 48); }
    void ticks(int n) { testsupport::ticks(*r, n); }
    bool traced(const std::string& text) const {
        return testsupport::joined(lines).find(text) != std::string::npos;
    }
    rt::Ref<rt::DisplayObject> onStage(const std::string& name) { return rt::child(&r->stage(), name); }
    // Decodes the whole file from its bytes. The tests use it for the album's PNG as well as the
    // desktop's JPEG.
    rt::Ref<rt::BitmapData> picture(const fs::path& p) {
        auto text = testsupport::slurp(p);
        return rt::BitmapData::decode(std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<fs::path> filesEndingIn(const std::string& ext) const {
        std::vector<fs::path> out;
        for (auto& e : fs::recursive_directory_iterator(data))
            if (e.path().extension() == ext) out.push_back(e.path());
        return out;
    }
};

TEST(GalleryWallpaper, StartingTwiceMakesTheResultClipsOnceAndKeepsThemOffTheStage) {
    Screen s;
    auto first = s.saver().resultClips();
    // Counted after the first start. Entering again swaps one root for another, so an equal count
    // later shows that the second start put nothing extra on the stage.
    size_t children = s.r->stage().numChildren();
    s.enter();
    ASSERT_EQ(s.saver().resultClips().size(), 4u);
    EXPECT_EQ(s.saver().resultClips(), first);
    const char* names[] = {"mcAnimTextWp", "mcAnimTextAlb", "mcAnimTextSvd", "mcAnimTextErr"};
    for (size_t i = 0; i < 4; ++i) {
        const auto& clip = first[i];
        EXPECT_EQ(clip->name(), names[i]);
        EXPECT_EQ(clip->x(), 640);
        EXPECT_EQ(clip->y(), 384);
        // A waiting clip is parked on its last frame, the state it also has once its animation has
        // played out.
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
        EXPECT_FALSE(clip->parent()) << "waiting clips lie above no screen";
    }
    EXPECT_EQ(s.saver().loadingMc()->x(), 640);
    EXPECT_FALSE(s.saver().loadingMc()->parent()) << "made and centred, not shown";
    EXPECT_EQ(s.r->stage().numChildren(), children);
    EXPECT_EQ(s.r->stage().pointerTarget(640, 384), s.dress) << "the centre belongs to the screen";
    EXPECT_EQ(s.saver().captureWidth(), 1280);
    EXPECT_EQ(s.saver().captureHeight(), 768);
    EXPECT_TRUE(s.traced("[Platform]   APPLICATION, MOBILE, AND"));
    EXPECT_TRUE(s.traced("[GalleryWallpaper v1.04]: StorageManagerAir"));
}

TEST(GalleryWallpaper, TheCameraAddsAPictureOfTheScreenToTheAlbum) {
    Screen s;
    // No frame runs between the tap and the next check: the cover has to be up at once, before the
    // capture begins.
    s.tapCamera();
    auto cover = s.onStage("McLoading");
    ASSERT_TRUE(cover) << "the loading clip covers the work";
    EXPECT_EQ(s.r->stage().pointerTarget(640, 384), cover) << "presses wait while it is up";
    s.ticks(4);  // two frames to the capture, two more to the album
    EXPECT_TRUE(s.traced("@album add"));
    s.ticks(8);  // the album answers after 200 ms
    EXPECT_TRUE(s.traced("@album saved album/IMG-0001.png"));
    EXPECT_TRUE(s.traced("@sound play Sfx_alarm"));
    EXPECT_FALSE(s.onStage("McLoading"));
    auto result = s.onStage("mcAnimTextAlb");
    ASSERT_TRUE(result);
    EXPECT_EQ(s.r->stage().getChildIndex(result.get()), int(s.r->stage().numChildren()) - 1) << "on top";
    EXPECT_EQ(s.r->stage().pointerTarget(640, 384), s.dress) << "presses go through the result";

    auto pic = s.picture(s.data / "album" / "IMG-0001.png");
    ASSERT_EQ(pic->width(), 1280);
    ASSERT_EQ(pic->height(), 768);
    // (620, 380) lies within the dress and (10, 700) on bare backdrop, so the two reads show that
    // the layers were drawn in place and at full size.
    EXPECT_EQ(pic->getPixel32(620, 380), DRESS);
    EXPECT_EQ(pic->getPixel32(10, 700), BACKDROP);
    EXPECT_EQ(pic->getPixel32(1090, 48), BACKDROP) << "the camera is not in its picture";
    EXPECT_EQ(pic->getPixel32(1000, 48), BACKDROP);
    EXPECT_TRUE(s.camera->visible()) << "and shows again";

    s.ticks(60);
    EXPECT_FALSE(s.onStage("mcAnimTextAlb")) << "gone when its animation ends";
    s.tapCamera();
    // Fourteen frames are enough for a whole save: four until the album is asked, then six for its
    // 200 ms at 30 frames a second, with a few to spare.
    s.ticks(14);
    EXPECT_TRUE(s.traced("@album saved album/IMG-0002.png"));
}

TEST(GalleryWallpaper, AFailedAlbumSaveShowsTheErrorOnceAndTheNextSaveWorks) {
    struct Case {
        const char* what;
        std::function<void(rt::platform::DeviceProfile&)> device;
        std::function<void(const fs::path&)> folder;
        // Frames to wait before checking. The late answer needs the most: 6000 ms are 180 frames,
        // plus four until the album is asked, so 200 frames take in the answer itself and show
        // that it adds no second error.
        int frames;
    };
    const Case cases[] = {
        {"the album fails", [](auto& d) { d.album.fails = true; }, nullptr, 14},
        {"the album never answers", [](auto& d) { d.album.responds = false; }, nullptr, 110},
        {"the album answers too late", [](auto& d) { d.album.delayMs = 6000; }, nullptr, 200},
        {"the album folder is a file", nullptr,
         [](const fs::path& data) { testsupport::spit(data / "album", "not a folder"); }, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s(c.device);
        // Runs once the runtime exists but before the tap, so the plain file is in place of the
        // album folder when the save reaches it.
        if (c.folder) c.folder(s.data);
        s.tapCamera();
        s.ticks(c.frames);
        EXPECT_TRUE(s.traced("[GalleryWallpaper v1.04]: the picture was not added to the album"));
        EXPECT_FALSE(s.onStage("McLoading"));
        EXPECT_FALSE(s.onStage("mcAnimTextAlb"));
        EXPECT_FALSE(s.traced("@sound play Sfx_alarm"));
        // Counts the trace lines instead of searching for one, since a timeout followed by a late
        // answer could report the same save twice.
        int errors = 0;
        for (const auto& l : s.lines) errors += l.find("was not added to the album") != std::string::npos;
        EXPECT_EQ(errors, 1) << "shown once";
        EXPECT_FALSE(s.saver().busy());

        // Nothing else is lost: the screen is as it was and the next save, on a working album, works.
        EXPECT_TRUE(s.camera->visible());
        // A default profile replaces the failing one while the same runtime and saver go on, so
        // the second save also shows that no state of the failed one is left.
        rt::platform::DeviceProfile fine;
        rt::platform::setDevice(fine);
        // Also removes the plain file of the last case, which would otherwise still block the
        // folder.
        fs::remove_all(s.data / "album");
        s.ticks(60);
        s.tapCamera();
        s.ticks(14);
        EXPECT_TRUE(s.onStage("mcAnimTextAlb"));
        EXPECT_TRUE(fs::exists(s.data / "album" / "IMG-0001.png"));
    }
}

TEST(GalleryWallpaper, WithoutAnAlbumTheCameraIsHidden) {
    Screen s([](auto& d) { d.album.supported = false; });
    EXPECT_FALSE(s.camera->visible());
    s.saver().e_screenShot();
    EXPECT_FALSE(s.camera->visible()) << "a capture shows again only what was shown";
}

TEST(GalleryWallpaper, TheWallpaperIsSetOnlyWhereAServiceIsGivenOnAndroid) {
    {
        Screen s;
        EXPECT_FALSE(s.phone->visible()) << "no service: no wallpaper button";
    }
    {
        Screen s([](auto& d) { d.platform = "LNX"; });
        // The constructor's own entry passes no service, so the screen is entered again with one;
        // that leaves the platform as the reason for the hidden button.
        s.enter(rt::make<RecordingWallpaper>());
        EXPECT_FALSE(s.phone->visible()) << "not on the desktop";
    }
    Screen s;
    auto service = rt::make<RecordingWallpaper>();
    s.enter(service);
    ASSERT_TRUE(s.phone->visible());
    s.tap(1000, 48);
    EXPECT_TRUE(s.onStage("McLoading"));
    s.ticks(4);
    // An assertion that ends the test, because the next lines index paths[0].
    ASSERT_EQ(service->paths.size(), 1u);
    EXPECT_EQ(fs::path(service->paths[0]), s.data / "app-storage" / "bg1.png");
    EXPECT_EQ(s.picture(service->paths[0])->getPixel32(620, 380), DRESS);
    EXPECT_TRUE(s.onStage("mcAnimTextWp"));
    EXPECT_FALSE(s.onStage("McLoading"));
    EXPECT_TRUE(s.traced("@sound play Sfx_alarm"));

    s.ticks(60);
    // The test and the saver share this object, so setting the flag here makes the next tap fail
    // without entering again.
    service->fails = true;
    s.tap(1000, 48);
    s.ticks(4);
    EXPECT_TRUE(s.onStage("mcAnimTextErr"));
    EXPECT_TRUE(
        s.traced("[GalleryWallpaper v1.04]: the wallpaper was not set: the wallpaper service refused"));
}

TEST(GalleryWallpaper, OnTheLocalStoreTheWallpaperEndsInTheError) {
    fs::path data = testsupport::freshDir("gallery");
    // Has to be written before the Screen is built: the saver chooses its storage while starting,
    // and a file at app-storage makes it fall back to the cookie store.
    testsupport::spit(data / "app-storage", "a file where the folder goes");
    Screen s({}, data);
    EXPECT_EQ(s.saver().storage()->className(), "StorageManagerCookies");
    s.enter(rt::make<RecordingWallpaper>());
    s.tap(1000, 48);
    s.ticks(4);
    EXPECT_TRUE(s.onStage("mcAnimTextErr"));
    // This message is about saving the picture, unlike the one for a refusing service: the run
    // ends a step earlier, with no file to hand over.
    EXPECT_TRUE(s.traced("[GalleryWallpaper v1.04]: the wallpaper picture was not saved"));

    // The lists go to the store named after the title.
    s.ticks(60);
    s.saver().e_saveArr(rt::Value::array({3, 0, 12}));
    EXPECT_TRUE(s.onStage("mcAnimTextSvd"));
    EXPECT_EQ(rt::SharedObject::getLocal("Glimmerfoal2")->data().get("saveFilesvf").toJson(), "[3,0,12]");
    EXPECT_EQ(s.saver().e_loadArr().toJson(), "[3,0,12]");
}

TEST(GalleryWallpaper, OptionsApplyToWallpaperCapturesOrWhenTheirFlagIsOne) {
    Screen s;
    auto service = rt::make<RecordingWallpaper>();
    s.enter(service);
    auto& g = s.saver();
    // Half size, moved 100 to the right: the dress then lies at (700..740, 360..385).
    g.setE_printMcArr(rt::Value::array({rt::Value::array({50, 100, 0}), s.dress}));
    // A direct call takes the album kind of capture, so the three-value options are left out and
    // the dress is drawn at its own place and size.
    auto shot = g.e_screenShot();
    EXPECT_EQ(shot->getPixel32(620, 380), DRESS) << "the album capture drops the options";
    EXPECT_EQ(shot->getPixel32(10, 10), 0xFF000000u) << "only the print list is drawn, on black";
    s.tap(1000, 48);
    s.ticks(4);
    ASSERT_EQ(service->paths.size(), 1u);
    auto wall = s.picture(service->paths[0]);
    // Scaling keeps the dress's own corner: 600 + 100 gives x 700, and half of 80 by 50 gives 40
    // by 25. So (720, 370) is inside, and the old point (620, 380) is now black.
    EXPECT_EQ(wall->getPixel32(720, 370), DRESS);
    EXPECT_EQ(wall->getPixel32(620, 380), 0xFF000000u);

    // The fourth value is the flag. With 1 the same options also apply to a direct capture, which
    // ignored them above.
    g.setE_printMcArr(rt::Value::array({rt::Value::array({50, 100, 0, 1}), s.dress}));
    EXPECT_EQ(g.e_screenShot()->getPixel32(720, 370), DRESS) << "flag 1: always";
}

TEST(GalleryWallpaper, OnTheDesktopTheCameraSavesNumberedPicturesAndKeepsCounting) {
    auto desktop = [](auto& d) { d.platform = "LNX"; };
    fs::path data;
    {
        Screen s(desktop);
        data = s.data;
        EXPECT_TRUE(s.camera->visible());
        // Two taps with no frame between them give two numbered files, so each desktop save takes
        // its number within the tap.
        s.tapCamera();
        s.tapCamera();
        s.ticks(1);
        EXPECT_FALSE(s.onStage("McLoading")) << "the dialog needs no cover";
        EXPECT_TRUE(s.traced("@file save Glimmerfoal2_1.jpg"));
        EXPECT_TRUE(s.traced("@file save Glimmerfoal2_2.jpg"));
        auto pic = s.picture(data / "saved" / "Glimmerfoal2_2.jpg");
        EXPECT_EQ(pic->width(), 1280);
        // JPEG is lossy, so only the red byte is compared, within 8 of the dress's 0xCC.
        EXPECT_NEAR(int(pic->getPixel(620, 380) >> 16), 0xCC, 8) << "a JPEG of the screen";
        // The file is a two-byte length, high byte first, then the digits: 0, 1, '2'. The literal
        // is split so that "\1" does not swallow the 2 as an octal digit, and the explicit size 3
        // keeps the leading zero byte.
        EXPECT_EQ(testsupport::slurp(data / "app-storage" / "screenNum.svf"), std::string("\0\1"
                                                                                          "2",
                                                                                          3));
    }
    // A later start goes on from the stored counter, whatever was edited into it.
    struct Case {
        std::string text;
        const char* next;
    };
    // A plain number continues at the next one, as 41 gives 42. Empty, negative, non-numeric and
    // too large texts start again at 1, and that includes 99999999, although it fits an int.
    const Case cases[] = {{"2", "Glimmerfoal2_3.jpg"},
                          {"41", "Glimmerfoal2_42.jpg"},
                          {"", "Glimmerfoal2_1.jpg"},
                          {"-5", "Glimmerfoal2_1.jpg"},
                          {"abc", "Glimmerfoal2_1.jpg"},
                          {"../../../etc/x", "Glimmerfoal2_1.jpg"},
                          {"99999999999999999999", "Glimmerfoal2_1.jpg"},
                          {"99999999", "Glimmerfoal2_1.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the earlier pictures, so a file found below was saved in this round.
        fs::remove_all(data / "saved");
        // Builds the stored form by hand, for example 0, 2, '4', '1' for "41". It must be there
        // before the Screen is built, as the counter is read at the start.
        testsupport::spit(data / "app-storage" / "screenNum.svf",
                          std::string{char(c.text.size() >> 8), char(c.text.size() & 0xff)} + c.text);
        Screen s(desktop, data);
        s.tapCamera();
        s.ticks(1);
        EXPECT_TRUE(s.traced(std::string("@file save ") + c.next));
        EXPECT_TRUE(fs::exists(data / "saved" / c.next));
    }
}

TEST(GalleryWallpaper, NoTitleOrLinkSendsADesktopSaveOutOfTheDataFolder) {
    fs::path outside = testsupport::freshDir("outside");
    Screen s([](auto& d) { d.platform = "LNX"; });
    // Only the last part of the title survives in the file name: "../../.../evil" is saved as
    // evil_1.jpg in the data folder's own saved directory.
    s.saver().setE_gameTitle("../../" + outside.string() + "/evil");
    s.tapCamera();
    s.ticks(1);
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(fs::exists(s.data / "saved" / "evil_1.jpg"));

    fs::remove_all(s.data / "saved");
    // Now the saved folder itself is a link to the outside directory. The save must end in the
    // error instead of following it.
    fs::create_directory_symlink(outside, s.data / "saved");
    s.tapCamera();
    s.ticks(1);
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(s.onStage("mcAnimTextErr"));
    EXPECT_TRUE(s.traced("[GalleryWallpaper v1.04]: the picture was not saved"));
}

TEST(GalleryWallpaper, ASessionOnAndroidWritesNoSvfFile) {
    fs::path data = testsupport::freshDir("gallery");
    testsupport::spit(data / "app-storage" / "screenNum.svf", std::string("\0\2"
                                                                          "41",
                                                                          4));
    Screen s({}, data);
    EXPECT_EQ(s.saver().screenNum(), 0) << "the counter is not read on a mobile system";
    // Removes the prepared file, so an .svf file found at the end could only have been written by
    // this session.
    fs::remove(data / "app-storage" / "screenNum.svf");
    for (int visit = 0; visit < 3; ++visit) {
        s.enter();
        s.tapCamera();
        // Gives each save time to finish before the next entry; IMG-0003 below then shows that all
        // three visits reached the album.
        s.ticks(60);
    }
    s.saver().e_screenShot();
    EXPECT_TRUE(fs::exists(data / "album" / "IMG-0003.png"));
    EXPECT_TRUE(s.filesEndingIn(".svf").empty());
}

TEST(GalleryWallpaper, DebugCapturesAreWideAndShownSmallOnTheStage) {
    Screen s;
    s.enter(nullptr, true);
    // Taken after the debug entry, so the one extra child below comes from the capture, and its
    // index equals this count.
    size_t children = s.r->stage().numChildren();
    auto shot = s.saver().e_screenShot();
    EXPECT_EQ(shot->width(), 1366);
    EXPECT_EQ(shot->height(), 768);
    ASSERT_EQ(s.r->stage().numChildren(), children + 1);
    auto preview = s.r->stage().getChildAt(int(children));
    EXPECT_EQ(preview->x(), 50);
    EXPECT_DOUBLE_EQ(preview->scaleX(), 0.3);
}

}  // namespace
