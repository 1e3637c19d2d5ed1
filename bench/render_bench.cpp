// Rendering speed: one frame of a busy 1280 x 768 screen (500 shapes, 50 text fields, 5 filtered
// objects) drawn into a reused surface, as the window host does every frame.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Filters.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"

namespace {

// One of the busy scene's 500 shapes (group g, index i); tone shifts its colour, making it new art.
void paint(rt::Graphics& gr, int g, int i, uint32_t tone) {
    gr.clear();
    uint32_t colour = 0x204060u * uint32_t(g + 1) + 0x0A1408u * uint32_t(i) + tone;
    double w = 20 + (i * 7) % 60, h = 15 + (i * 11) % 50;
    switch (i % 5) {
        case 0:
            gr.beginFill(colour & 0xFFFFFF);
            gr.drawRect(0, 0, w, h);
            break;
        case 1:
            gr.lineStyle(2, 0x333333);
            gr.beginFill(colour & 0xFFFFFF, 0.8);
            gr.drawRoundRect(0, 0, w, h, 12);
            break;
        case 2:
            gr.beginFill(colour & 0xFFFFFF);
            gr.drawEllipse(0, 0, w, h);
            break;
        case 3:
            gr.beginFill(colour & 0xFFFFFF);
            gr.drawPolygon({{0, h}, {w / 2, 0}, {w, h}, {w * 0.75, h * 1.2}});
            break;
        default: {
            rt::GradientFill grad;
            grad.colors = {colour & 0xFFFFFF, 0xFFFFFF};
            grad.alphas = {1, 1};
            grad.ratios = {0, 255};
            grad.matrix = {w / 1638.4, 0, 0, h / 1638.4, w / 2, h / 2};
            gr.beginGradientFill(grad);
            gr.drawCircle(w / 2, h / 2, std::min(w, h) / 2);
            break;
        }
    }
    gr.endFill();
}

struct BusyScene {
    rt::Runtime runtime{[] {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};
    std::vector<rt::Ref<rt::Shape>> shapes;
    std::vector<rt::Ref<rt::Sprite>> filtered;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 768);
    cairo_t* cr = cairo_create(surface);

    BusyScene() {
        rt::Stage& stage = runtime.stage();
        // A backdrop and panels: 500 shapes of every kind the library's art uses, in 20 groups.
        for (int g = 0; g < 20; ++g) {
            auto group = rt::make<rt::Sprite>();
            group->setX(40 + (g % 5) * 240);
            group->setY(30 + (g / 5) * 180);
            stage.addChild(group);
            for (int i = 0; i < 25; ++i) {
                auto s = rt::make<rt::Shape>();
                paint(s->graphics(), g, i, 0);
                s->setX((i % 5) * 42);
                s->setY((i / 5) * 32);
                if (i % 7 == 0) s->setRotation(15.0 * i);
                if (i % 9 == 0) s->setAlpha(0.6);
                group->addChild(s);
                shapes.push_back(s);
            }
        }
        // 50 labels and captions, a few wrapped on two lines.
        for (int i = 0; i < 50; ++i) {
            auto tf = rt::make<rt::TextField>();
            rt::TextFormat f;
            f.size = 14 + (i % 4) * 4;
            f.color = 0x102030u * uint32_t(i % 7);
            f.bold = i % 3 == 0;
            f.align = rt::TextFormatAlign::CENTER;
            tf->setDefaultTextFormat(f);
            tf->setFieldSize(200, 60);
            tf->setWordWrap(i % 5 == 0);
            tf->setText(i % 5 == 0 ? "Choose a dress for the princess and her pony" : "Brush the pony mane!");
            tf->setX(20 + (i % 6) * 210);
            tf->setY(20 + (i / 6) * 85);
            stage.addChild(tf);
        }
        // Five filtered buttons: glow, drop shadow, blur, colour matrix, displacement map.
        auto map = std::make_shared<rt::BitmapData>(120, 60, false);
        map->perlinNoise(30, 30, 2, 3, false, true);
        for (int i = 0; i < 5; ++i) {
            auto b = rt::make<rt::Sprite>();
            b->graphics().lineStyle(3, 0xFFFFFF);
            b->graphics().beginFill(0xE05080);
            b->graphics().drawRoundRect(0, 0, 120, 60, 20);
            b->graphics().endFill();
            auto label = rt::make<rt::TextField>();
            rt::TextFormat f;
            f.size = 22;
            f.color = 0xFFFFFF;
            f.bold = true;
            label->setDefaultTextFormat(f);
            label->setFieldSize(110, 40);
            label->setText("Play");
            label->setX(30);
            label->setY(12);
            b->addChild(label);
            b->setX(100 + i * 230);
            b->setY(650);
            rt::FilterList fl;
            switch (i) {
                case 0: fl.push_back(std::make_shared<rt::GlowFilter>(0xFFFF00, 1, 12, 12, 2, 2)); break;
                case 1: fl.push_back(std::make_shared<rt::DropShadowFilter>(6, 45, 0, 0.6, 8, 8)); break;
                case 2: fl.push_back(std::make_shared<rt::BlurFilter>(4, 4, 1)); break;
                case 3: {
                    std::array<double, 20> grey{0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0,
                                                0.3, 0.59, 0.11, 0, 0, 0,   0,    0,    1, 0};
                    fl.push_back(std::make_shared<rt::ColorMatrixFilter>(grey));
                    break;
                }
                default: {
                    auto d = std::make_shared<rt::DisplacementMapFilter>();
                    d->mapBitmap = map;
                    d->componentX = rt::BitmapDataChannel::RED;
                    d->componentY = rt::BitmapDataChannel::GREEN;
                    d->scaleX = d->scaleY = 8;
                    fl.push_back(d);
                    break;
                }
            }
            b->setFilters(fl);
            stage.addChild(b);
            filtered.push_back(b);
        }
    }
    ~BusyScene() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    void frame() {
        rt::renderStage(cr, runtime.stage(), rt::Matrix{});
        cairo_surface_flush(surface);
    }

    // Every shape gets art it never had.
    void repaint(uint32_t tone) {
        for (size_t k = 0; k < shapes.size(); ++k) paint(shapes[k]->graphics(), int(k / 25), int(k % 25), tone);
    }
};

// Nothing changes between frames: the filtered groups come from the cache.
void BM_RenderBusyScene(benchmark::State& state) {
    BusyScene scene;
    scene.frame();
    for (auto _ : state) scene.frame();
    benchmark::DoNotOptimize(cairo_image_surface_get_data(scene.surface));
}
BENCHMARK(BM_RenderBusyScene)->Unit(benchmark::kMillisecond);

// An animated frame: 50 shapes move and every filtered object changes, so each filter runs again.
void BM_RenderBusySceneAnimated(benchmark::State& state) {
    BusyScene scene;
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (size_t i = 0; i < scene.shapes.size(); i += 10) scene.shapes[i]->setX(std::fmod(n * 3.0 + i, 200));
        for (auto& b : scene.filtered) b->setRotation(std::sin(n * 0.1) * 5);
        scene.frame();
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(scene.surface));
}
BENCHMARK(BM_RenderBusySceneAnimated)->Unit(benchmark::kMillisecond);

// A frame where all 500 shapes show art they never had (a screen's entry): each is drawn once,
// into its kept picture, and shown from it exactly as drawing it straight.
void BM_RenderNewArt(benchmark::State& state) {
    BusyScene scene;
    scene.frame();
    uint32_t tone = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.repaint(++tone);
        state.ResumeTiming();
        scene.frame();
        state.PauseTiming();
        scene.frame();  // a still frame: the next change is new art, not art changing frame after frame
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(scene.surface));
}
BENCHMARK(BM_RenderNewArt)->Unit(benchmark::kMillisecond);

// Scenery six screens wide (hills of curves with outlines, as the race's) scrolling four pixels a
// frame: its tiles are drawn as they come into view.
void BM_RenderScrollingScenery(benchmark::State& state) {
    rt::Runtime runtime{[] {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};
    auto hills = rt::make<rt::Shape>();
    auto& g = hills->graphics();
    g.beginFill(0x9FD0F0);
    g.drawRect(0, 0, 7680, 500);
    g.endFill();
    for (int k = 0; k < 3; ++k) {
        g.lineStyle(3, 0x305020);
        g.beginFill(0x50A040 + 0x101010u * uint32_t(k));
        g.moveTo(0, 500);
        for (int x = 0; x <= 7680; x += 40) g.curveTo(x + 20, 260 + k * 60 + (x * 37 % 90), x + 40, 300 + k * 60);
        g.lineTo(7680, 500);
        g.endFill();
    }
    hills->setY(268);
    runtime.stage().addChild(hills);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 768);
    cairo_t* cr = cairo_create(surface);
    double x = 0;
    for (auto _ : state) {
        x -= 4;
        if (x < -6000) x = 0;
        hills->setX(x);
        rt::renderStage(cr, runtime.stage(), rt::Matrix{});
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_RenderScrollingScenery)->Unit(benchmark::kMillisecond);

}  // namespace
