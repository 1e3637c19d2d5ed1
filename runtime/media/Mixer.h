#pragma once
// The mixer behind Sound: the game-thread bookkeeping of channels (completion is timed by
// the runtime clock, so headless and windowed runs finish sounds at the same tick) and an
// output: a silent recorder, or the SDL audio device. The device mixes without clicks: a voice
// that starts inside its sound fades in, a stopped one fades out, volume changes glide.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/media/Render.h"
#include "runtime/media/Sound.h"

namespace rt::media {

// One playing sound as the output sees it.
struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const SoundBuffer> sound;  // null: silent (the recorder keeps no samples)
    size_t startSample = 0;  // where each loop begins
    double plays = 1;        // loops to play (may be huge)
    double volume = 1, pan = 0;
    // Output side progress.
    size_t cursor = 0;
    double played = 0;
    bool begun = false;     // its first sample has been mixed
    bool stopping = false;  // fading out, then gone
    float fade = 1;         // the start and stop fades
    float gainLeft = 0, gainRight = 0;  // on their way to volume and pan
};

// Mixes voices into interleaved stereo float frames; voices that end are removed. A voice whose
// sound is not rendered yet waits. The sum is kept below full scale by a soft knee.
void mixVoices(std::vector<Voice>& voices, double globalVolume, double globalPan, float* out, int frames);

class Output {
  public:
    virtual ~Output() = default;
    virtual std::string kind() const = 0;
    virtual bool wantsSamples() const = 0;  // false: voices need no rendered sound
    virtual void start(Voice v) = 0;
    virtual void stop(uint64_t id) = 0;
    virtual void setTransform(uint64_t id, double volume, double pan) = 0;
    virtual void setGlobal(double volume, double pan) = 0;
};

// Headless: no sound leaves the process; channel positions follow the runtime clock.
class RecorderOutput : public Output {
  public:
    std::string kind() const override { return "recorder"; }
    bool wantsSamples() const override { return false; }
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
    bool wantsSamples() const override { return true; }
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
    uint64_t nextId = 1;
    bool deviceTried = false;  // the audio device was asked for (or the recorder chosen)
    std::optional<std::string> soundfont;  // unset: defaultSoundfont(), looked up at the first render
    std::unique_ptr<Renderer> renderer;    // made with the first sound to render

    Renderer& rendering();  // the renderer, made at its first use
};

MixerState& mixer();

}  // namespace rt::media
