#pragma once
// The General MIDI instruments of a soundfont, played through FluidSynth into a sound's samples.
// FluidSynth is opened (dlopen) by the rendering thread at the first sound that needs it, as SDL2
// is at the first window: a run that plays nothing, and every headless run, maps none of it.
// One Instruments belongs to one thread.
//
//     std::string why;
//     if (auto ins = Instruments::open(defaultSoundfont(), &why)) ins->render(def, pcm, nullptr);
#include <atomic>
#include <memory>
#include <string>

#include "runtime/media/SoundDef.h"
#include "runtime/media/Synth.h"

namespace rt::media {

// GLIM_SOUNDFONT when set, else the first General MIDI soundfont Debian installs that is there,
// else "" (none).
std::string defaultSoundfont();

class Instruments {
  public:
    // Null when FluidSynth or the soundfont cannot be opened; *why then says which.
    static std::unique_ptr<Instruments> open(const std::string& soundfont, std::string* why);
    ~Instruments();
    Instruments(const Instruments&) = delete;
    Instruments& operator=(const Instruments&) = delete;

    // Adds the instrument and drum parts of def into out (out.size() frames from the sound's
    // start); a loop's notes ring on into its start as they do when it comes round. Returns
    // false when stopAsked was seen.
    bool render(const SoundDef& def, Pcm& out, const std::atomic<bool>* stopAsked);

  private:
    struct Api;
    struct Handles;
    Instruments() = default;
    void clear();
    const Api* api_ = nullptr;
    std::unique_ptr<Handles> h_;
};

}  // namespace rt::media
