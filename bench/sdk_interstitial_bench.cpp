// The house interstitial over the dress-up studio's show screen: bringing it up (the layout of
// a template with two extra elements, the snapshot of the stage, hiding the screen's children,
// the first fading frame and its render), and one tick and one render of a frame while the
// backdrop fades in. Then the snapshot alone: the copy of the stage; the snapshot as it is
// asked for (the picture wiped white, the copy kept: all a headless run pays); that and its
// drawing when the pixels are wanted; and the drawing made at the call (inside a picture made
// when wanted, where drawings are not put off).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "runtime/display/BitmapData.h"
#include "runtime/render/Renderer.h"
#include "sdk/Answers.h"
#include "sdk/interstitial/InterstitialAds.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

const char* kData = R"({"result": "ok", "interstitials": {"games": [{"campaign_id": "412", "game_id": "52",
    "interstitial_creative_id": "9001", "market_url": "https://play.google.com/store/apps/details?id=a.b",
    "creative_set": [{"ratio": 100, "creative_url": "ads_default"}, {"ratio": 133, "creative_url": "ads_default"}]}],
    "frame_template": {"fill_width": 80, "fill_height": 90, "x_align": "center", "y_align": "center",
    "bg_color": 1118481, "bg_alpha": 100, "pic_frame": "default", "pic_btn_close": "default",
    "btn_close_x": 96, "btn_close_y": 4, "btn_close_scale": 100, "additional_elements": [
      {"type": "bmp", "bmd": "close_default_177", "width": 120, "height": -1, "xi": 4, "yi": 4,
       "filtersArr": [{"type": "glow", "color": 16777215}]},
      {"type": "txt", "text": "1 2 3", "size": 40, "xi": 50, "yi": 90, "width": 300, "height": 60}]}}})";

struct ShowScreen {
    shelltest::Game game{shelltest::noAdverts};
    std::shared_ptr<game::InterstitialAds> ads;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 768);
    cairo_t* cr = cairo_create(surface);

    ShowScreen() {
        game.until(3);
        game.root->gotoAndStop("person");
        game.ticks(3);
        game.root->dressUp().wearItem1(1, 18);
        game.root->gotoAndStop("show");
        game.ticks(60);
        ads = std::make_shared<game::InterstitialAds>("5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f", nullptr);
        ads->newGamesListFromServer(game::parseImpressionAnswer(kData).value->interstitials, true);
    }
    ~ShowScreen() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void render() {
        rt::Matrix identity;
        rt::renderStage(cr, game.runtime->stage(), identity);
        cairo_surface_flush(surface);
    }
    void up() {
        ads->show(game.root.get(), 0);
        ads->enterStep();
    }
};

// Snapshot, layout and the first frame, as the show delay's end runs them.
void BM_InterstitialShow(benchmark::State& state) {
    ShowScreen s;
    for (auto _ : state) {
        s.ads->newGamesListFromServer(game::parseImpressionAnswer(kData).value->interstitials, true);
        s.up();
        s.ads->frame();
        s.render();
        state.PauseTiming();
        s.ads->hide();
        s.render();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InterstitialShow)->Unit(benchmark::kMillisecond);

// The fade lasts 14 ticks; it starts again when it is over.
void fadingFrames(benchmark::State& state, bool render) {
    ShowScreen s;
    s.up();
    for (auto _ : state) {
        s.game.runtime->tick();
        if (render) s.render();
        if (s.ads->clip()->y() != game::InterstitialAds::SLIDE_START) {
            state.PauseTiming();
            s.ads->hide();
            s.up();
            if (render) s.render();
            state.ResumeTiming();
        }
    }
}

void BM_InterstitialFadingTick(benchmark::State& state) {
    fadingFrames(state, false);
}
BENCHMARK(BM_InterstitialFadingTick)->Unit(benchmark::kMicrosecond);

void BM_InterstitialFadingRender(benchmark::State& state) {
    fadingFrames(state, true);
}
BENCHMARK(BM_InterstitialFadingRender)->Unit(benchmark::kMillisecond);

// The snapshot of the show screen, a second's ticks after the last one (art drawn off the stage
// is not kept for one drawn so seldom).
struct Snapshots {
    ShowScreen s;
    std::shared_ptr<rt::BitmapData> picture = std::make_shared<rt::BitmapData>(1280, 768, false);
    rt::Stage& stage() { return s.game.runtime->stage(); }
    void between(benchmark::State& state) {
        state.PauseTiming();
        s.game.ticks(31);
        state.ResumeTiming();
    }
    void take() {
        picture->fillRect(picture->rect(), 0xFFFFFFFF);  // lets the last one go undrawn
        picture->draw(stage());
    }
};

void BM_SnapshotCopied(benchmark::State& state) {
    Snapshots p;
    for (auto _ : state) benchmark::DoNotOptimize(p.stage().drawingCopy());
}
BENCHMARK(BM_SnapshotCopied)->Unit(benchmark::kMicrosecond);

void snapshots(benchmark::State& state, bool looked) {
    Snapshots p;
    for (auto _ : state) {
        p.between(state);
        p.take();
        if (looked) benchmark::DoNotOptimize(p.picture->getPixel32(640, 384));
    }
}

void BM_SnapshotKeptForLater(benchmark::State& state) {
    snapshots(state, false);
}
BENCHMARK(BM_SnapshotKeptForLater)->Unit(benchmark::kMicrosecond);

void BM_SnapshotKeptAndDrawn(benchmark::State& state) {
    snapshots(state, true);
}
BENCHMARK(BM_SnapshotKeptAndDrawn)->Unit(benchmark::kMicrosecond);

void BM_SnapshotDrawnAtTheCall(benchmark::State& state) {
    Snapshots p;
    for (auto _ : state) {
        p.between(state);
        auto now = rt::BitmapData::madeWhenWanted(1280, 768, false, [&](rt::BitmapData& b) {
            b.fillRect(b.rect(), 0xFFFFFFFF);
            b.draw(p.stage());
        });
        benchmark::DoNotOptimize(now->getPixel32(640, 384));
    }
}
BENCHMARK(BM_SnapshotDrawnAtTheCall)->Unit(benchmark::kMicrosecond);

}  // namespace
