/*
 * Mixes the playing voices into interleaved stereo and feeds the result to an SDL audio device.
 * SDL calls the callback from its own thread, so the voice list and the global volume and pan are
 * used under one mutex there and in the control methods. Those methods just change stored state;
 * mixVoices smooths the change, ends voices and removes them.
 */
#include "runtime/media/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/media/Instruments.h"
#include "runtime/media/SoundDef.h"

namespace rt::media {

Renderer& MixerState::rendering() {
    // Built at the first call and kept, so the soundfont is chosen then.
    if (!renderer) renderer = std::make_unique<Renderer>(soundfont ? *soundfont : defaultSoundfont());
    return *renderer;
}

namespace {

constexpr float kFadeStep = 1.0f / (5 * SAMPLE_RATE / 1000);  // 5 ms fades
// Volume and pan glide to a change over about 10 ms.
const float kGlide = float(1 - std::exp(-1.0 / (0.010 * SAMPLE_RATE)));

// Linear up to 0.9, then bending towards full scale, which it never reaches.
float softLimit(float x) {
    float a = std::abs(x);
    if (a <= 0.9f) return x;
    // For 1.0 this gives 0.9 + 0.1 * tanh(1), about 0.976. The curve leaves 0.9 with slope 1, so
    // there is no kink.
    return std::copysign(0.9f + 0.1f * std::tanh((a - 0.9f) / 0.1f), x);
}

}  // namespace

void mixVoices(std::vector<Voice>& voices, double globalVolume, double globalPan, float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (auto& v : voices) {
        if (!v.sound || !v.sound->ready.load(std::memory_order_acquire)) {
            if (v.stopping || !v.sound) v.played = v.plays;  // nothing heard yet, nothing to fade
            continue;
        }
        const Pcm& pcm = v.sound->samples;
        double pan = std::clamp(v.pan + globalPan, -1.0, 1.0);
        double gain = v.volume * globalVolume;
        // Pan lowers the far side and never raises the near one: at 0.25, left gets 0.75 of the
        // gain and right all of it.
        float left = float(gain * (pan > 0 ? 1 - pan : 1)), right = float(gain * (pan < 0 ? 1 + pan : 1));
        // The first mix takes the gains directly, since there is no earlier level to glide from. A
        // sound begun in the middle still fades in from 0.
        if (!v.begun) {
            v.begun = true;
            v.gainLeft = left, v.gainRight = right;
            // A sound that starts from silence needs no fade of its own.
            v.fade = v.startSample == 0 && v.sound->fadesIn ? 1.0f : 0.0f;
        }
        for (int f = 0; f < frames && v.played < v.plays; ++f) {
            if (v.cursor >= pcm.size()) {
                v.played += 1;
                v.cursor = v.startSample;
                // The second test ends a voice whose startSample lies at or past the end, which
                // would otherwise read outside pcm below.
                if (v.played >= v.plays || v.cursor >= pcm.size()) {
                    v.played = v.plays;
                    break;
                }
            }
            if (v.stopping) {
                v.fade -= kFadeStep;
                if (v.fade <= 0) {
                    v.played = v.plays;
                    break;
                }
            } else if (v.fade < 1) {
                v.fade = std::min(1.0f, v.fade + kFadeStep);
            }
            v.gainLeft += (left - v.gainLeft) * kGlide;
            v.gainRight += (right - v.gainRight) * kGlide;
            float s = pcm[v.cursor++] * v.fade;
            out[2 * f] += s * v.gainLeft;
            out[2 * f + 1] += s * v.gainRight;
        }
        // When the last play ends exactly with this buffer, the voice is finished now rather than
        // kept for another callback.
        if (v.cursor >= pcm.size() && v.played + 1 >= v.plays) v.played = v.plays;
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = softLimit(out[i]);
    std::erase_if(voices, [](const Voice& v) { return v.played >= v.plays; });
}

std::unique_ptr<SdlOutput> SdlOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<SdlOutput> out(new SdlOutput());
    SDL_AudioSpec want{}, have{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlOutput::callback;
    want.userdata = out.get();
    // The final 0 allows no change of format, so SDL converts where needed and the callback can
    // rely on stereo floats.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlOutput::~SdlOutput() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlOutput::callback(void* self, uint8_t* stream, int len) {
    auto* out = static_cast<SdlOutput*>(self);
    std::lock_guard lock(out->mutex_);
    // The length counts bytes: 8192 of them are 1024 frames of two 4-byte floats.
    mixVoices(out->voices_, out->volume_, out->pan_, reinterpret_cast<float*>(stream),
              len / int(2 * sizeof(float)));
}

void SdlOutput::start(Voice v) {
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(v));
}

void SdlOutput::stop(uint64_t id) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == id) v.stopping = true;  // the callback fades it out and drops it
}

void SdlOutput::setTransform(uint64_t id, double volume, double pan) {
    std::lock_guard lock(mutex_);
    // An unknown id, such as that of a voice already dropped, changes nothing; a playing voice
    // glides to the new values.
    for (auto& v : voices_)
        if (v.id == id) v.volume = volume, v.pan = pan;
}

void SdlOutput::setGlobal(double volume, double pan) {
    std::lock_guard lock(mutex_);
    volume_ = volume;
    pan_ = pan;
}

}  // namespace rt::media
