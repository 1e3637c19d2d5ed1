// Library sounds, channels, the recorder's @sound lines and the mixer's sample arithmetic.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/media/Mixer.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundDef.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"

namespace {

// 100 ms and 250 ms tones, a silent sound symbol without notes, and a clip.
const char* kLibrary = R"({"symbols": {
  "beep": {"kind": "sound", "sound": {"notes": [[440, 100]]}},
  "tune": {"kind": "sound", "sound": {"notes": [[440, 100], [0, 50], [660, 100]], "wave": "square", "volume": 1}},
  "box": {"kind": "sprite", "art": [{"rect": [0, 0, 10, 10], "fill": "#000000"}]}
}})";

struct SoundTest : ::testing::Test {
    std::unique_ptr<rt::Runtime> rt;
    void SetUp() override {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        rt.reset();  // one runtime at a time
        rt = std::make_unique<rt::Runtime>(o);
        rt->library().loadJson(kLibrary, "sounds.json");
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) rt->tick();
    }
    std::vector<std::string> soundLines() const {
        std::vector<std::string> out;
        for (auto& l : rt->traceLines())
            if (l.rfind("@sound", 0) == 0) out.push_back(l);
        return out;
    }
    // Ticks until the channel completes; returns the clock then, or -1 after 10 s.
    double completionTime(const rt::Ref<rt::SoundChannel>& ch, int* count) {
        ch->on(rt::Event::SOUND_COMPLETE, std::string("t"), [count](rt::Event&) { ++*count; });
        for (int i = 0; i < 300; ++i) {
            rt->tick();
            if (*count) return rt::getTimer();
        }
        return -1;
    }
};

TEST_F(SoundTest, LibrarySoundsByClassName) {
    auto beep = rt::Sound::fromLibrary("beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->className(), "beep");
    EXPECT_NEAR(beep->length(), 100, 0.05);
    EXPECT_NEAR(rt::Sound::fromLibrary("tune")->length(), 250, 0.05);
    EXPECT_FALSE(rt::Sound::fromLibrary("box"));      // not a sound
    EXPECT_FALSE(rt::Sound::fromLibrary("missing"));  // not in the library
}

TEST_F(SoundTest, CompletionComesAtTheFirstTickAfterTheLastLoop) {
    // Ticks are 33.3 ms apart: a sound of D ms played n times completes at the first tick at
    // or after n * D, once, with the @sound lines in order.
    struct Case {
        const char* name;
        double start;
        int loops;
        double endsAt;  // ms
    } cases[] = {
        {"beep", 0, 0, 100},  {"beep", 0, 1, 100},   // 0 and 1 both play once
        {"beep", 0, 3, 300},  {"beep", 50, 2, 100},  // each loop starts again at startTime
        {"tune", 0, -5, 250}, {"beep", 1e9, 2, 0},   // a start past the end plays nothing
    };
    for (const auto& c : cases) {
        SetUp();
        int count = 0;
        auto ch = rt::Sound::fromLibrary(c.name)->play(c.start, c.loops);
        ASSERT_TRUE(ch);
        double at = completionTime(ch, &count);
        double expected = std::ceil(c.endsAt / (1000.0 / 30) - 1e-9) * (1000.0 / 30);
        if (c.endsAt == 0) expected = 1000.0 / 30;  // the next tick
        EXPECT_NEAR(at, expected, 1.0) << c.name << " start " << c.start << " loops " << c.loops;
        ticks(5);
        EXPECT_EQ(count, 1);
        EXPECT_FALSE(ch->playing());
        EXPECT_EQ(rt::SoundMixer::activeChannels(), 0);
        auto lines = soundLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string("@sound play ") + c.name + " " + std::to_string(c.loops));
        EXPECT_EQ(lines[1], std::string("@sound complete ") + c.name);
    }
}

TEST_F(SoundTest, EndlessPlayStaysUntilStoppedAndStopSendsNoCompletion) {
    auto ch = rt::Sound::fromLibrary("beep")->play(0, INT_MAX);
    int completes = 0;
    ch->on(rt::Event::SOUND_COMPLETE, std::string("t"), [&](rt::Event&) { ++completes; });
    ticks(90);  // three seconds: thirty loops
    EXPECT_TRUE(ch->playing());
    double pos = ch->position();
    EXPECT_GE(pos, 0);
    EXPECT_LT(pos, 100);  // the position runs round each loop
    ch->stop();
    ch->stop();  // a second stop changes nothing
    double frozen = ch->position();
    ticks(10);
    EXPECT_EQ(ch->position(), frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(ch->playing());
    EXPECT_EQ(soundLines(), (std::vector<std::string>{"@sound play beep 2147483647", "@sound stop beep"}));
}

TEST_F(SoundTest, GlobalStopHaltsEveryChannelWithoutCompletion) {
    std::vector<rt::Ref<rt::SoundChannel>> chans;
    int completes = 0;
    for (const char* n : {"beep", "tune", "beep"}) {
        chans.push_back(rt::Sound::fromLibrary(n)->play(0, 2));
        chans.back()->on(rt::Event::SOUND_COMPLETE, std::string("t"), [&](rt::Event&) { ++completes; });
    }
    ticks(2);
    EXPECT_EQ(rt::SoundMixer::activeChannels(), 3);
    rt::SoundMixer::stopAll();
    EXPECT_EQ(rt::SoundMixer::activeChannels(), 0);
    ticks(30);
    EXPECT_EQ(completes, 0);
    for (auto& c : chans) EXPECT_FALSE(c->playing());
    auto lines = soundLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "@sound stop beep"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "@sound stop tune"), 1);
    // A channel stopped by the global stop stays stopped: its own stop adds nothing.
    chans[0]->stop();
    EXPECT_EQ(soundLines().size(), lines.size());
    // Sounds play again afterwards.
    EXPECT_TRUE(rt::Sound::fromLibrary("beep")->play());
}

TEST_F(SoundTest, NoChannelIsGivenPastTheLimit) {
    auto beep = rt::Sound::fromLibrary("beep");
    std::vector<rt::Ref<rt::SoundChannel>> chans;
    for (int i = 0; i < rt::SoundMixer::MAX_CHANNELS; ++i) chans.push_back(beep->play(0, INT_MAX));
    for (auto& c : chans) ASSERT_TRUE(c);
    EXPECT_FALSE(beep->play());
    chans[5]->stop();
    EXPECT_TRUE(beep->play());  // a stopped channel frees its place
}

TEST_F(SoundTest, TransformsAreClampedAndReachTheOutput) {
    auto beep = rt::Sound::fromLibrary("beep");
    rt::SoundTransform odd(std::numeric_limits<double>::quiet_NaN(), 7);
    auto ch = beep->play(0, 1, &odd);
    EXPECT_EQ(ch->soundTransform().volume, 1);  // not a number: the default
    EXPECT_EQ(ch->soundTransform().pan, 1);     // pan stays within -1..1
    ch->setSoundTransform(rt::SoundTransform(0.25, -0.5));
    EXPECT_EQ(rt::SoundMixer::mixerKind(), "recorder");  // headless: no audio device
    auto& rec = static_cast<rt::media::RecorderOutput&>(*rt::media::mixer().output);
    ASSERT_EQ(rec.voices().size(), 1u);
    EXPECT_EQ(rec.voices().begin()->second.volume, 0.25);
    EXPECT_EQ(rec.voices().begin()->second.pan, -0.5);
    rt::SoundMixer::setSoundTransform(rt::SoundTransform(-3, 0));
    EXPECT_EQ(rt::SoundMixer::soundTransform().volume, 0);
    ch->stop();
    EXPECT_TRUE(rec.voices().empty());
}

TEST_F(SoundTest, AChannelOutlivingItsRuntimeCanStillBeStopped) {
    auto ch = rt::Sound::fromLibrary("beep")->play(0, INT_MAX);
    rt.reset();
    ch->stop();
    EXPECT_FALSE(ch->playing());
}

TEST(Mixer, AWallClockRuntimeOpensTheAudioDeviceAtItsFirstPlay) {
    // SDL's dummy driver stands for a sound card: the device opens and its thread mixes.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::RuntimeOptions o;
    o.headless = false;
    o.traceSink = [](std::string_view) {};
    rt::Runtime r(o);
    r.library().loadJson(kLibrary, "sounds.json");
    EXPECT_EQ(rt::SoundMixer::mixerKind(), "recorder");
    auto ch = rt::Sound::fromLibrary("beep")->play(0, 2);
    ASSERT_TRUE(ch);
    EXPECT_EQ(rt::SoundMixer::mixerKind(), "sdl");
    int completes = 0;
    ch->on(rt::Event::SOUND_COMPLETE, std::string("t"), [&](rt::Event&) { ++completes; });
    // Completion follows the runtime's clock, not the device.
    r.clock().advanceTo(150);
    r.tick();
    EXPECT_EQ(completes, 0);
    r.clock().advanceTo(201);
    r.tick();
    EXPECT_EQ(completes, 1);
    // The runtime ends with the device open and a voice in its thread's hands.
    EXPECT_TRUE(rt::Sound::fromLibrary("tune")->play(0, INT_MAX));
}

TEST(Mixer, SynthesisAndMixingFollowTheNotes) {
    rt::SoundDef def;
    def.notes = {{440, 100}, {0, 100}};
    def.volume = 1;
    auto pcm = rt::media::synthesise(def);
    const size_t n = size_t(0.1 * rt::media::SAMPLE_RATE);
    ASSERT_EQ(pcm->size(), 2 * n);
    float loud = 0, rest = 0;
    for (size_t i = 0; i < n; ++i) loud = std::max(loud, std::abs((*pcm)[i]));
    for (size_t i = n; i < 2 * n; ++i) rest = std::max(rest, std::abs((*pcm)[i]));
    EXPECT_GT(loud, 0.9f);
    EXPECT_EQ(rest, 0.0f);  // frequency 0 is a pause

    // Two plays of the whole sound fill 4n frames, then the voice is gone; pan -1 keeps the
    // right side silent and the volumes multiply.
    std::vector<rt::media::Voice> voices(1);
    voices[0].sound = rt::media::SoundBuffer::of(*pcm);
    voices[0].plays = 2;
    voices[0].volume = 0.5;
    voices[0].pan = -1;
    std::vector<float> out(2 * 5 * n);
    rt::media::mixVoices(voices, 0.5, 0, out.data(), int(5 * n));
    EXPECT_TRUE(voices.empty());
    float left = 0, right = 0, after = 0;
    for (size_t f = 0; f < 4 * n; ++f)
        left = std::max(left, std::abs(out[2 * f])), right = std::max(right, std::abs(out[2 * f + 1]));
    for (size_t f = 4 * n; f < 5 * n; ++f) after = std::max(after, std::abs(out[2 * f]));
    EXPECT_NEAR(left, 0.25f, 0.01f);
    EXPECT_EQ(right, 0.0f);
    EXPECT_EQ(after, 0.0f);
    // The second play starts again at the sound's start.
    EXPECT_EQ(out[2 * (2 * n) + 0], out[0]);
    EXPECT_EQ(out[2 * (2 * n + 10)], out[2 * 10]);
}

TEST(Mixer, EveryWaveHasItsOwnShapeWithinFullScale) {
    std::vector<std::vector<float>> shapes;
    for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
        rt::SoundDef def;
        def.notes = {{441, 50}};
        def.wave = wave;
        def.volume = 1;
        auto pcm = rt::media::synthesise(def);
        for (float v : *pcm) ASSERT_LE(std::abs(v), 1.0f) << wave;
        EXPECT_EQ(*pcm, *rt::media::synthesise(def)) << wave << ": the same sound every time";
        for (const auto& other : shapes) EXPECT_NE(*pcm, other) << wave;
        shapes.push_back(*pcm);
    }
    // A saw rises through its period: past the fade-in, a later sample of one period is higher.
    const auto& saw = shapes[3];
    size_t period = rt::media::SAMPLE_RATE / 441, at = 4 * period;
    EXPECT_LT(saw[at + 1], saw[at + period / 2]);
}

TEST(Mixer, AVoiceSpreadOverManyBuffersEndsExactly) {
    rt::SoundDef def;
    def.notes = {{300, 10}};
    auto pcm = rt::media::synthesise(def);
    std::vector<rt::media::Voice> voices(1);
    voices[0].sound = rt::media::SoundBuffer::of(*pcm);
    voices[0].plays = 3;
    voices[0].startSample = 20;
    voices[0].cursor = 20;
    const size_t total = 3 * (pcm->size() - 20);
    std::vector<float> out(2 * 7);
    size_t frames = 0;
    while (!voices.empty() && frames < 10 * total) {
        rt::media::mixVoices(voices, 1, 0, out.data(), 7);
        frames += 7;
    }
    EXPECT_TRUE(voices.empty());
    EXPECT_GE(frames, total);
    EXPECT_LT(frames, total + 7);
}

}  // namespace
