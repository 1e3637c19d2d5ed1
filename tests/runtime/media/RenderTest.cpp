// Note sequences made into samples (through the soundfont, and as tones without one), the
// renderer's threads and its one notice, and the mixer's fades.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/media/Instruments.h"
#include "runtime/media/Mixer.h"
#include "runtime/media/Render.h"
#include "runtime/media/Sound.h"
#include "runtime/timeline/Library.h"

namespace {

using rt::media::Pcm;
using rt::media::SAMPLE_RATE;

// A sequence of every kind of part, in beats: 120 a minute, so 1.5 beats are 750 ms.
const char* kTune = R"({"tempo": 120, "length": 1.5, "volume": 0.6, "parts": [
  {"instrument": 10, "notes": [[0, 72, 0.5, 100], [0.5, 76, 0.5], [1, 79, 1, 110]]},
  {"drums": true, "volume": 0.5, "notes": [[0, 76, 0.25, 90], [1, 77, 0.25]]},
  {"wave": "noise", "filter": "bandpass", "q": 2, "bend": -12, "decay": 80, "notes": [[0.25, 100, 0.5, 80]]}]})";
// In ms, looping: the synthesised note runs 100 ms past the end, 176 whole waves in all.
const char* kLoop = R"({"length": 400, "loop": true, "volume": 0.5, "parts": [
  {"wave": "sine", "attack": 0, "release": 0, "notes": [[100, 69, 400]]}]})";

rt::SoundDef parse(const char* sound) {
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    rt::Runtime r(o);
    r.library().loadJson(std::string(R"({"symbols": {"s": {"kind": "sound", "sound": )") + sound + "}}}", "t.json");
    return *r.library().findSound("s");
}

float peakOf(const Pcm& p, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < std::min(to, p.size()); ++i) m = std::max(m, std::abs(p[i]));
    return m;
}

std::unique_ptr<rt::media::Instruments> soundfont() {
    std::string why;
    auto ins = rt::media::Instruments::open(rt::media::defaultSoundfont(), &why);
    EXPECT_TRUE(ins) << why << " (scripts/setup installs FluidSynth and a soundfont)";
    return ins;
}

TEST(Render, ASequenceFillsItsLengthBelowFullScaleWithFadedEnds) {
    const rt::SoundDef def = parse(kTune);
    auto instruments = soundfont();
    ASSERT_TRUE(instruments);
    const size_t ms = SAMPLE_RATE / 1000;
    for (rt::media::Instruments* ins : {instruments.get(), static_cast<rt::media::Instruments*>(nullptr)}) {
        SCOPED_TRACE(ins ? "soundfont" : "tones");
        auto pcm = rt::media::render(def, ins);
        ASSERT_TRUE(pcm);
        ASSERT_EQ(pcm->size(), size_t(0.75 * SAMPLE_RATE));
        EXPECT_NEAR(peakOf(*pcm, 0, pcm->size()), 0.6f, 1e-4f);  // the volume is its peak
        // Silent at both ends, and only rising through its first millisecond, falling through its last.
        EXPECT_EQ((*pcm)[0], 0.0f);
        EXPECT_LT(std::abs(pcm->back()), 1e-3f);
        EXPECT_LT(peakOf(*pcm, 0, ms / 2), 0.1f);
        EXPECT_LT(peakOf(*pcm, pcm->size() - ms / 2, pcm->size()), 0.05f);
        EXPECT_GT(peakOf(*pcm, 0, 100 * ms), 0.2f);  // the first notes are heard at once
        if (!ins) {
            EXPECT_EQ(*pcm, *rt::media::render(def, ins)) << "the same samples every time";
        }
    }
}

TEST(Render, ALoopRunsOnIntoItsStartWithoutAJoin) {
    const rt::SoundDef def = parse(kLoop);
    auto pcm = rt::media::render(def, nullptr);
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->size(), size_t(0.4 * SAMPLE_RATE));
    const size_t ms = SAMPLE_RATE / 1000;
    // The note's last 100 ms sound over the first 100 ms, where it starts again.
    EXPECT_GT(peakOf(*pcm, 0, 90 * ms), 0.4f);
    // Round the end to the start the wave goes on as it does between any two samples (440 Hz:
    // at most 2 * pi * 440 / 22050 of the peak a sample).
    const float step = float(2 * 3.15 * 440 / SAMPLE_RATE * 0.5);
    EXPECT_LT(std::abs((*pcm)[0] - pcm->back()), step);
    // The whole instrument form wraps the same way.
    rt::SoundDef tune = parse(kTune);
    tune.loop = true;
    auto instruments = soundfont();
    ASSERT_TRUE(instruments);
    auto looped = rt::media::render(tune, instruments.get());
    EXPECT_GT(std::abs((*looped)[0]), 0.0f);  // the last note still rings at the start
}

TEST(Render, EveryShippedSoundRendersBelowFullScale) {
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    rt::Runtime r(o);
    r.library().loadBuiltIn();
    auto instruments = soundfont();
    ASSERT_TRUE(instruments);
    int sounds = 0;
    r.library().forEachSound([&](const std::string& name, const rt::SoundDef& def) {
        ++sounds;
        auto pcm = rt::media::render(def, instruments.get());
        ASSERT_TRUE(pcm) << name;
        EXPECT_EQ(pcm->size(), rt::media::framesOf(def)) << name;
        float peak = peakOf(*pcm, 0, pcm->size());
        EXPECT_GT(peak, 0.05f) << name << " is all but silent";
        EXPECT_LT(peak, 0.95f) << name;
        if (!def.loop) {
            EXPECT_LT(std::abs(pcm->back()), 1e-3f) << name << " ends with a click";
        }
    });
    EXPECT_GT(sounds, 60);
}

// A wall-clock runtime on SDL's dummy device, whose renderer finds no soundfont.
struct DeviceTest : ::testing::Test {
    std::unique_ptr<rt::Runtime> rt;
    std::vector<std::string> lines;
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        rt::RuntimeOptions o;
        o.headless = false;
        o.traceSink = [](std::string_view) {};
        rt = std::make_unique<rt::Runtime>(o);
        rt->library().loadJson(std::string(R"({"symbols": {"tune": {"kind": "sound", "sound": )") + kTune +
                                   R"(}, "beep": {"kind": "sound", "sound": {"notes": [[440, 50]]}}}})",
                               "t.json");
    }
    std::vector<std::string> soundLines() const {
        std::vector<std::string> out;
        for (auto& l : rt->traceLines())
            if (l.rfind("@sound", 0) == 0 && l.rfind("@sound play", 0) != 0) out.push_back(l);
        return out;
    }
    // Waits until the renderer has made the definition's samples.
    std::shared_ptr<const rt::media::SoundBuffer> rendered(const std::string& name) {
        auto buffer = rt::media::mixer().rendering().request(*rt->library().findSound(name), true);
        for (int i = 0; i < 2000 && !buffer->ready; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return buffer;
    }
};

TEST_F(DeviceTest, WithoutASoundfontTheInstrumentsPlayAsTonesAndOneLineSaysSo) {
    rt::media::mixer().soundfont = "/nonexistent/GM.sf2";
    ASSERT_TRUE(rt::Sound::fromLibrary("tune")->play());
    ASSERT_EQ(rt::SoundMixer::mixerKind(), "sdl");
    auto buffer = rendered("tune");
    ASSERT_TRUE(buffer->ready);
    EXPECT_EQ(buffer->samples, *rt::media::render(*rt->library().findSound("tune"), nullptr));
    for (int i = 0; i < 3; ++i) rt::Sound::fromLibrary(i ? "beep" : "tune")->play();
    EXPECT_EQ(soundLines(), std::vector<std::string>{"@sound instruments play as tones: no soundfont at /nonexistent/GM.sf2"});
}

TEST_F(DeviceTest, TheDeviceRendersEverySoundAheadAndTheHeadlessRecorderNone) {
    ASSERT_TRUE(rt::Sound::fromLibrary("beep")->play());
    EXPECT_TRUE(rendered("tune")->ready);  // never played, rendered all the same
    EXPECT_TRUE(soundLines().empty());     // the soundfont is there: nothing to say

    rt.reset();
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    rt = std::make_unique<rt::Runtime>(o);
    rt->library().loadJson(R"({"symbols": {"beep": {"kind": "sound", "sound": {"notes": [[440, 50]]}}}})", "t.json");
    ASSERT_TRUE(rt::Sound::fromLibrary("beep")->play());
    EXPECT_FALSE(rt::media::mixer().renderer);
}

TEST(Mixer, VoicesFadeInInsideTheirSoundFadeOutWhenStoppedAndWaitForTheirSamples) {
    const int fade = 5 * SAMPLE_RATE / 1000;  // frames
    auto flat = rt::media::SoundBuffer::of(Pcm(SAMPLE_RATE, 0.5f), false);
    std::vector<float> out(2 * 400);
    auto mix = [&](std::vector<rt::media::Voice>& v, int frames) { rt::media::mixVoices(v, 1, 0, out.data(), frames); };

    // Started inside its sound: up from silence over 5 ms, then level.
    std::vector<rt::media::Voice> voices(1);
    voices[0].sound = flat;
    voices[0].startSample = voices[0].cursor = 100;
    voices[0].plays = 1;
    mix(voices, 400);
    EXPECT_LT(out[0], 0.01f);
    EXPECT_LT(out[2 * (fade / 2)], 0.3f);
    EXPECT_FLOAT_EQ(out[2 * (fade + 5)], 0.5f);

    // Stopped: down to silence over 5 ms, then gone.
    voices[0].stopping = true;
    mix(voices, 400);
    EXPECT_GT(out[0], 0.45f);
    EXPECT_LT(out[2 * (fade - 2)], 0.02f);
    EXPECT_EQ(out[2 * (fade + 1)], 0.0f);
    EXPECT_TRUE(voices.empty());

    // Not rendered yet: it waits where it is, then plays from its start.
    auto later = std::make_shared<rt::media::SoundBuffer>();
    voices.resize(1);
    voices[0].sound = later;
    voices[0].plays = 1;
    mix(voices, 400);
    EXPECT_EQ(out[2 * 200], 0.0f);
    EXPECT_EQ(voices[0].cursor, 0u);
    later->samples = Pcm(1000, 0.25f);
    later->ready = true;
    mix(voices, 400);
    EXPECT_FLOAT_EQ(out[2 * 200], 0.25f);  // it starts from silence: no fade of its own

    // Loud voices together bend below full scale instead of clipping.
    std::vector<rt::media::Voice> loud(3);
    for (auto& v : loud) v.sound = flat, v.plays = 1;
    mix(loud, 300);
    EXPECT_LT(out[2 * 250], 1.0f);
    EXPECT_GT(out[2 * 250], 0.95f);
}

}  // namespace
