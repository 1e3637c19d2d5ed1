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
                auto& gr = s->graphics();
                uint32_t colour = 0x204060u * uint32_t(g + 1) + 0x0A1408u * uint32_t(i);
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

}  // namespace
