#pragma once
// The mixer behind Sound: the game-thread bookkeeping of channels (completion is timed by
// the runtime clock, so headless and windowed runs finish sounds at the same tick) and an
// output: a silent recorder, or the SDL audio device.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/media/Sound.h"

namespace rt::media {

inline constexpr int SAMPLE_RATE = 22050;

using Pcm = std::vector<float>;  // mono samples in -1..1

// Synthesises a sound definition (notes as frequency and length) into samples.
std::shared_ptr<const Pcm> synthesise(const SoundDef& def);

// One playing sound as the output sees it.
struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const Pcm> pcm;
    size_t startSample = 0;  // where each loop begins
    double plays = 1;        // loops to play (may be huge)
    double volume = 1, pan = 0;
    // Output side progress.
    size_t cursor = 0;
    double played = 0;
};

// Mixes voices into interleaved stereo float frames; voices that end are removed.
void mixVoices(std::vector<Voice>& voices, double globalVolume, double globalPan, float* out, int frames);

class Output {
  public:
    virtual ~Output() = default;
    virtual std::string kind() const = 0;
    virtual void start(Voice v) = 0;
    virtual void stop(uint64_t id) = 0;
    virtual void setTransform(uint64_t id, double volume, double pan) = 0;
    virtual void setGlobal(double volume, double pan) = 0;
};

// Headless: no sound leaves the process; channel positions follow the runtime clock.
class RecorderOutput : public Output {
  public:
    std::string kind() const override { return "recorder"; }
    void start(Voice v) override { voices_[v.id] = std::move(v); }
    void stop(uint64_t id) override { voices_.erase(id); }
    void setTransform(uint64_t id, double volume, double pan) override;
    void setGlobal(double, double) override {}
    const std::map<uint64_t, Voice>& voices() const { return voices_; }

  private:
    std::map<uint64_t, Voice> voices_;
};

// Window host: an SDL audio device whose callback mixes the voices.
class SdlOutput : public Output {
  public:
    static std::unique_ptr<SdlOutput> open();  // null when no device opens
    ~SdlOutput() override;
    std::string kind() const override { return "sdl"; }
    void start(Voice v) override;
    void stop(uint64_t id) override;
    void setTransform(uint64_t id, double volume, double pan) override;
    void setGlobal(double volume, double pan) override;

  private:
    SdlOutput() = default;
    static void callback(void* self, uint8_t* stream, int len);
    uint32_t device_ = 0;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    double volume_ = 1, pan_ = 0;
};

// Per-runtime mixer state (Runtime::state).
struct MixerState {
    struct Playing {
        Ref<SoundChannel> channel;
        unsigned timer = 0;
        double startedAt = 0;  // clock ms
        double startMs = 0, loopMs = 0;
    };
    std::unique_ptr<Output> output = std::make_unique<RecorderOutput>();
    SoundTransform global;
    std::map<uint64_t, Playing> playing;
    std::map<const SoundDef*, std::shared_ptr<const Pcm>> cache;
    uint64_t nextId = 1;
    bool deviceTried = false;  // the audio device was asked for (or the recorder chosen)
};

MixerState& mixer();

}  // namespace rt::media
