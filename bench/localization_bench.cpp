// Localization speed: fitting a label, and a whole language change of a screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextLayout.h"
#include "runtime/timeline/Library.h"
#include "services/localization/LocalizationGAMETITLE.h"

namespace {

rt::RuntimeOptions quietOptions() {
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    return o;
}

rt::Ref<rt::TextField> labelField(double w, double h, double size) {
    auto tf = rt::make<rt::TextField>();
    tf->setFieldSize(w, h);
    rt::TextFormat f;
    f.size = size;
    tf->setDefaultTextFormat(f);
    return tf;
}

// The language choice happens at construction; benchmarks pick rows through the menu's path.
class BenchLoc : public game::LocalizationGAMETITLE {
  public:
    void choose(size_t row) { changeLang(_arrLang.at(row)); }
};

// One two-line label of 20 characters fitted into its field again and again: the fit from
// size 24 down to where the label needs two lines and fits the box.
void BM_LocFitTwoLineLabel(benchmark::State& state) {
    rt::Runtime runtime(quietOptions());
    BenchLoc loc;
    auto tf = labelField(110, 50, 24);
    const std::string label = "Brush the pony mane!";
    for (auto _ : state) {
        loc.writeInArea(tf, label, 2);
        benchmark::DoNotOptimize(tf->textHeight());
    }
}
BENCHMARK(BM_LocFitTwoLineLabel)->Unit(benchmark::kMicrosecond);

// The same with a label never laid out before each time (nothing in the layout cache).
void BM_LocFitTwoLineLabelCold(benchmark::State& state) {
    rt::Runtime runtime(quietOptions());
    BenchLoc loc;
    auto tf = labelField(110, 50, 24);
    char buf[32];
    unsigned n = 0;
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "Brush the pony %05u", n++ % 100000);
        loc.writeInArea(tf, buf, 2);
        benchmark::DoNotOptimize(tf->textHeight());
    }
}
BENCHMARK(BM_LocFitTwoLineLabelCold)->Unit(benchmark::kMicrosecond);

// A screen of 40 labels bound to the keys that screens write, in fields of three sizes;
// each iteration is one language change to the next of the 27 rows (every bound field
// rewritten and fitted, and the choice written to the store). Arg 1 empties the layout cache
// before each change.
void BM_LocLanguageChange(benchmark::State& state) {
    rt::Runtime runtime(quietOptions());
    runtime.library().loadFile(runtime.assetPath("library/services.json"));
    BenchLoc loc;
    std::vector<rt::Ref<rt::TextField>> fields;
    const auto& keys = game::LocalizationGAMETITLE::usedKeys();
    for (int i = 0; i < 40; ++i) {
        double w = i % 3 == 0 ? 100 : i % 3 == 1 ? 160 : 220;
        auto tf = labelField(w, 40, 22);
        tf->setX(20 + (i % 5) * 240);
        tf->setY(20 + (i / 5) * 60);
        runtime.stage().addChild(tf);
        loc.locText(tf, keys[size_t(i) % keys.size()], i % 2 ? 2 : 1, true, game::Localization::CASE_UP);
        fields.push_back(tf);
    }
    bool cold = state.range(0) == 1;
    size_t row = 0;
    // Every language once first: the figure is a change on a running game, fonts loaded.
    for (size_t k = 0; k < loc.languages().size(); ++k) loc.choose(row = (row + 1) % loc.languages().size());
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            rt::text::Engine::current().clearCache();
            state.ResumeTiming();
        }
        row = (row + 1) % loc.languages().size();
        loc.choose(row);
        benchmark::DoNotOptimize(fields.back()->textWidth());
    }
    state.counters["fields"] = double(loc.boundFieldCount());
}
BENCHMARK(BM_LocLanguageChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
