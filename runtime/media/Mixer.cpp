#include "runtime/media/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/media/SoundDef.h"

namespace rt::media {

std::shared_ptr<const Pcm> synthesise(const SoundDef& def) {
    auto pcm = std::make_shared<Pcm>();
    double volume = std::isfinite(def.volume) ? std::clamp(def.volume, 0.0, 1.0) : 0.5;
    const double maxSamples = 600.0 * SAMPLE_RATE;  // ten minutes at most
    for (auto& [freqIn, lenIn] : def.notes) {
        if (!std::isfinite(lenIn) || lenIn <= 0) continue;
        double freq = std::isfinite(freqIn) ? std::clamp(freqIn, 0.0, SAMPLE_RATE / 2.0) : 0.0;
        size_t n = size_t(std::min(lenIn * SAMPLE_RATE / 1000.0, maxSamples - double(pcm->size())));
        if (n == 0) continue;
        // A short fade in and out keeps note boundaries from clicking.
        size_t ramp = std::min<size_t>(SAMPLE_RATE / 200, n / 2);
        double phase = 0, step = freq / SAMPLE_RATE;
        uint32_t noise = 0x9E3779B9u;  // fixed seed: the same sound every time
        for (size_t i = 0; i < n; ++i) {
            double s = 0;
            if (freq > 0) {
                if (def.wave == "square")
                    s = phase < 0.5 ? 1 : -1;
                else if (def.wave == "triangle")
                    s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                else if (def.wave == "saw")
                    s = 2 * phase - 1;
                else if (def.wave == "noise") {
                    noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                    s = double(noise) / 2147483647.5 - 1;
                } else
                    s = std::sin(2 * std::numbers::pi * phase);
            }
            double env = 1;
            if (ramp > 0) {
                if (i < ramp) env = double(i) / ramp;
                if (n - 1 - i < ramp) env = std::min(env, double(n - 1 - i) / ramp);
            }
            pcm->push_back(float(s * env * volume));
            phase += step;
            phase -= std::floor(phase);
        }
    }
    return pcm;
}

void mixVoices(std::vector<Voice>& voices, double globalVolume, double globalPan, float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (auto& v : voices) {
        const Pcm& pcm = *v.pcm;
        double pan = std::clamp(v.pan + globalPan, -1.0, 1.0);
        double gain = v.volume * globalVolume;
        float left = float(gain * (pan > 0 ? 1 - pan : 1)), right = float(gain * (pan < 0 ? 1 + pan : 1));
        for (int f = 0; f < frames && v.played < v.plays; ++f) {
            if (v.cursor >= pcm.size()) {
                v.played += 1;
                v.cursor = v.startSample;
                if (v.played >= v.plays || v.cursor >= pcm.size()) {
                    v.played = v.plays;
                    break;
                }
            }
            float s = pcm[v.cursor++];
            out[2 * f] += s * left;
            out[2 * f + 1] += s * right;
        }
        if (v.cursor >= pcm.size() && v.played + 1 >= v.plays) v.played = v.plays;
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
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
    mixVoices(out->voices_, out->volume_, out->pan_, reinterpret_cast<float*>(stream),
              len / int(2 * sizeof(float)));
}

void SdlOutput::start(Voice v) {
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(v));
}

void SdlOutput::stop(uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SdlOutput::setTransform(uint64_t id, double volume, double pan) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == id) v.volume = volume, v.pan = pan;
}

void SdlOutput::setGlobal(double volume, double pan) {
    std::lock_guard lock(mutex_);
    volume_ = volume;
    pan_ = pan;
}

}  // namespace rt::media
