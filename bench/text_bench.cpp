// Text layout speed: the fitting loops of the game lay labels out many times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "runtime/core/Runtime.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextLayout.h"

namespace {

rt::RuntimeOptions quiet() {
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    return o;
}

// One layout and measure of a 20-character label whose layouts are cached: the size
// changes every time, as in a fitting loop run again.
void BM_TextLabelWarm(benchmark::State& state) {
    rt::Runtime runtime(quiet());
    auto tf = rt::make<rt::TextField>();
    const std::string label = "Brush the pony mane!";
    rt::TextFormat f;
    int i = 0;
    for (auto _ : state) {
        tf->setText(label);
        f.size = 20 + (i++ & 7);
        tf->setTextFormat(f);
        benchmark::DoNotOptimize(tf->textWidth() + tf->textHeight());
    }
}
BENCHMARK(BM_TextLabelWarm);

// The same with a text never laid out before (fonts loaded, no cached layout).
void BM_TextLabelCold(benchmark::State& state) {
    rt::Runtime runtime(quiet());
    auto tf = rt::make<rt::TextField>();
    rt::TextFormat f;
    f.size = 20;
    tf->setDefaultTextFormat(f);
    char buf[32];
    unsigned n = 0;
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "Brush the pony %05u", n++ % 100000);
        tf->setText(buf);
        benchmark::DoNotOptimize(tf->textWidth() + tf->textHeight());
    }
}
BENCHMARK(BM_TextLabelCold);

// A label fitted from size 40 down until it fits 160 pixels on two lines, run again and again.
void BM_TextFitLoop(benchmark::State& state) {
    rt::Runtime runtime(quiet());
    auto tf = rt::make<rt::TextField>();
    tf->setFieldSize(160, 60);
    tf->setWordWrap(true);
    for (auto _ : state) {
        tf->setText("Choose a dress for the princess");
        rt::TextFormat f;
        for (int size = 40; size > 4; --size) {
            f.size = size;
            tf->setTextFormat(f);
            if (tf->numLines() <= 2 && tf->textHeight() + 5 <= 60) break;
        }
        benchmark::DoNotOptimize(tf->textWidth());
    }
}
BENCHMARK(BM_TextFitLoop);

// A 100,000-character wrapped page laid out from nothing.
void BM_TextLongPage(benchmark::State& state) {
    rt::Runtime runtime(quiet());
    std::string page;
    while (page.size() < 100000) page += "Our privacy rules explain what the game keeps. ";
    page.resize(100000);
    auto tf = rt::make<rt::TextField>();
    tf->setFieldSize(800, 15000);
    tf->setWordWrap(true);
    int n = 0;
    for (auto _ : state) {
        page[0] = char('A' + n++ % 26);  // a new text each time
        tf->setText(page);
        benchmark::DoNotOptimize(tf->textHeight());
    }
}
BENCHMARK(BM_TextLongPage)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The text part of a start: a new runtime's engine (font map, families) and its first label,
// fonts loaded from nothing. The font configuration is made once per process, before timing.
void BM_TextFirstLabel(benchmark::State& state) {
    {
        rt::Runtime warm(quiet());
        auto tf = rt::make<rt::TextField>();
        tf->setText("Brush the pony mane!");
        benchmark::DoNotOptimize(tf->textWidth());
    }
    for (auto _ : state) {
        rt::Runtime runtime(quiet());
        auto tf = rt::make<rt::TextField>();
        rt::TextFormat f;
        f.size = 20;
        tf->setDefaultTextFormat(f);
        tf->setText("Brush the pony mane!");
        benchmark::DoNotOptimize(tf->textWidth());
    }
}
BENCHMARK(BM_TextFirstLabel)->Unit(benchmark::kMillisecond);

}  // namespace
