// The picture saver on the dressed princess screen: one capture of the screen into the saver's
// picture, and one capture with its save as the album and the wallpaper save it (PNG written
// whole into the data folder) or as the desktop save encodes it (JPEG at quality 90).
#include <benchmark/benchmark.h>

#include "device/GalleryWallpaper.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

struct PrincessScreen {
    shelltest::Game game;
    game::GalleryWallpaper* saver = nullptr;

    PrincessScreen() {
        game.until(3);
        game.root->gotoAndStop("person");
        game.ticks(3);
        for (int k = 1; k <= 9; ++k)
            if (k != 2) game.root->call("wearItem1", {k, 18});  // the one-piece would take the pair off
        game.ticks(3);
        saver = &game::GalleryWallpaper::instance();
    }
};

void BM_GalleryCapture(benchmark::State& state) {
    PrincessScreen s;
    for (auto _ : state) benchmark::DoNotOptimize(s.saver->e_screenShot());
}
BENCHMARK(BM_GalleryCapture)->Unit(benchmark::kMillisecond);

void BM_GalleryCaptureAndSavePng(benchmark::State& state) {
    PrincessScreen s;
    auto storage = s.saver->storage();
    for (auto _ : state) benchmark::DoNotOptimize(storage->saveBmd(*s.saver->e_screenShot(), "bg1.png"));
}
BENCHMARK(BM_GalleryCaptureAndSavePng)->Unit(benchmark::kMillisecond);

void BM_GalleryCaptureAndJpeg(benchmark::State& state) {
    PrincessScreen s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.saver->e_screenShot()->encodeJPEG(game::GalleryWallpaper::JPEG_QUALITY));
}
BENCHMARK(BM_GalleryCaptureAndJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
