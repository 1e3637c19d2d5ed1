#pragma once
// Library sounds, channels and the mixer.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {

struct SoundDef;

struct SoundTransform {
    double volume = 1, pan = 0;
    SoundTransform() = default;
    SoundTransform(double v, double p = 0) : volume(v), pan(p) {}
};

class SoundChannel : public EventDispatcher {
  public:
    std::string className() const override { return "SoundChannel"; }
    void stop();              // no SOUND_COMPLETE follows
    double position() const;  // ms
    const SoundTransform& soundTransform() const { return transform_; }
    void setSoundTransform(const SoundTransform& t);
    const std::string& soundName() const { return name_; }
    bool playing() const { return playing_; }

    // Mixer side.
    struct Impl;
    SoundChannel(std::string name, SoundTransform t) : name_(std::move(name)), transform_(t) {}
    void finished();                     // the last loop ended: SOUND_COMPLETE
    void halted() { playing_ = false; }  // stopped by the global stop: no completion
    uint64_t voiceId() const { return voice_; }
    void setVoiceId(uint64_t id) { voice_ = id; }
    void setFinalPosition(double ms) { finalPosition_ = ms; }

  private:
    std::string name_;
    SoundTransform transform_;
    bool playing_ = true;
    uint64_t voice_ = 0;
    double finalPosition_ = 0;
};

class Sound : public EventDispatcher {
  public:
    // A sound of the library symbol of that class name; null when the library has no such sound.
    static Ref<Sound> fromLibrary(const std::string& className);
    explicit Sound(const SoundDef* def, std::string name);
    std::string className() const override { return name_; }
    double length() const;  // ms
    // null when no channel is free.
    Ref<SoundChannel> play(double startTime = 0, int loops = 0, const SoundTransform* transform = nullptr);

  private:
    const SoundDef* def_;
    std::string name_;
};

// The global mixer controls.
struct SoundMixer {
    static void stopAll();  // every channel stops; no SOUND_COMPLETE
    static SoundTransform soundTransform();
    static void setSoundTransform(const SoundTransform& t);
    static constexpr int MAX_CHANNELS = 32;
    static int activeChannels();
    // A headless runtime keeps the silent recorder; a wall-clock runtime (the window host)
    // opens the audio device at its first play. These choose explicitly: useAudioDevice
    // returns whether a device opened (without one the recorder stays).
    static bool useAudioDevice();
    static void useRecorder();
    static std::string mixerKind();  // "sdl" or "recorder"
};

}  // namespace rt
