// The game's sounds made into samples (through the soundfont, and as tones without it), what the
// game thread pays when the audio device opens, and the mixing that the audio thread does for
// every buffer while sounds play.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/media/Instruments.h"
#include "runtime/media/Mixer.h"
#include "runtime/media/Render.h"
#include "runtime/timeline/Library.h"

namespace {

struct Sounds {
    std::unique_ptr<rt::Runtime> runtime;
    std::vector<const rt::SoundDef*> defs;
    explicit Sounds(bool music = true) {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
        runtime->library().loadBuiltIn();
        runtime->library().forEachSound([&](const std::string& name, const rt::SoundDef& def) {
            if (music || name != "bg_sound") defs.push_back(&def);
        });
    }
};

// FluidSynth opened and the soundfont read: once for each rendering thread.
void BM_SoundOpenInstruments(benchmark::State& state) {
    for (auto _ : state) {
        std::string why;
        auto ins = rt::media::Instruments::open(rt::media::defaultSoundfont(), &why);
        if (!ins) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(ins.get());
    }
}
BENCHMARK(BM_SoundOpenInstruments)->Unit(benchmark::kMillisecond);

// Every sound of the game (arg 1) or every sound but the music (arg 0), on one thread.
void BM_SoundRenderAll(benchmark::State& state) {
    Sounds sounds(state.range(0) != 0);
    std::string why;
    auto ins = rt::media::Instruments::open(rt::media::defaultSoundfont(), &why);
    if (!ins) state.SkipWithError(why.c_str());
    for (auto _ : state)
        for (const auto* def : sounds.defs) benchmark::DoNotOptimize(rt::media::render(*def, ins.get()));
}
BENCHMARK(BM_SoundRenderAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same without a soundfont: the instruments as tones.
void BM_SoundRenderAllAsTones(benchmark::State& state) {
    Sounds sounds;
    for (auto _ : state)
        for (const auto* def : sounds.defs) benchmark::DoNotOptimize(rt::media::render(*def, nullptr));
}
BENCHMARK(BM_SoundRenderAllAsTones)->Unit(benchmark::kMillisecond);

// The game thread's share when the device opens: every sound queued for the rendering threads.
void BM_SoundQueueAll(benchmark::State& state) {
    Sounds sounds;
    for (auto _ : state) {
        auto renderer = std::make_unique<rt::media::Renderer>(rt::media::defaultSoundfont());
        for (const auto* def : sounds.defs) benchmark::DoNotOptimize(renderer->request(*def, false));
        state.PauseTiming();
        renderer.reset();  // stops its threads mid-render
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundQueueAll)->Unit(benchmark::kMicrosecond);

// One device buffer (1024 frames, 46 ms) with arg voices playing: the music and effects.
void BM_SoundMixBuffer(benchmark::State& state) {
    Sounds sounds;
    std::string why;
    auto ins = rt::media::Instruments::open(rt::media::defaultSoundfont(), &why);
    std::vector<std::shared_ptr<rt::media::SoundBuffer>> buffers;
    for (const auto* def : sounds.defs) {
        buffers.push_back(rt::media::SoundBuffer::of(*rt::media::render(*def, ins.get()), !def->loop));
        if (buffers.size() == size_t(state.range(0))) break;
    }
    std::vector<float> out(2 * 1024);
    std::vector<rt::media::Voice> voices(buffers.size());  // each loops on and on
    for (size_t i = 0; i < voices.size(); ++i) {
        voices[i].sound = buffers[i];
        voices[i].plays = 1e12;
        voices[i].volume = 0.8;
    }
    for (auto _ : state) {
        rt::media::mixVoices(voices, 1, 0, out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = double(voices.size());
}
BENCHMARK(BM_SoundMixBuffer)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
