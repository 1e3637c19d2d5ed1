/*
 * Playing a sound creates three things tied by one voice id: a channel for the caller, an entry in
 * the mixer's playing map and, when there is a definition, a voice in the output. A clock timer
 * ends the sound, and stop, stopAll or that timer removes the entry, whichever comes first. The
 * output is told to drop the voice but does not decide when a sound is complete. The state belongs
 * to the current runtime and is reached through mixer().
 */
#include "runtime/media/Sound.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/media/Mixer.h"
#include "runtime/media/SoundDef.h"
#include "runtime/time/Clock.h"

namespace rt {

using media::mixer;
using media::MixerState;

namespace {

// NaN and infinities become full volume, since clamp would let NaN through into the mix. Values
// above 1 are allowed and amplify, up to 1000.
double clampVolume(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1e3) : 1.0;
}
double clampPan(double p) {
    return std::isfinite(p) ? std::clamp(p, -1.0, 1.0) : 0.0;
}

std::string loopsText(int loops) {
    return std::to_string(loops);
}

// Where a channel is now, from the clock.
double positionOf(const MixerState::Playing& p) {
    double elapsed = Runtime::current().clock().now() - p.startedAt;
    // A loop of no length has to leave here: fmod by zero gives NaN.
    if (p.loopMs <= 0) return p.startMs;
    // With startMs 200, loopMs 800 and 1900 ms elapsed, 300 ms of the third round have passed and
    // the position is 500.
    return p.startMs + std::fmod(std::max(0.0, elapsed), p.loopMs);
}

}  // namespace

// --- SoundChannel

void SoundChannel::stop() {
    if (!playing_) return;
    if (!Runtime::exists()) {  // the runtime that played it is gone, and its mixer with it
        playing_ = false;
        return;
    }
    auto& m = mixer();
    auto it = m.playing.find(voice_);
    if (it != m.playing.end()) {
        // The position and the timer are read from the entry, so both come before the erase.
        finalPosition_ = positionOf(it->second);
        Runtime::current().clock().clear(it->second.timer);
        // The map may hold the last reference to this channel; keeping it here stops the erase
        // from destroying the object while its own method still runs.
        Ref<SoundChannel> keep = std::move(it->second.channel);
        m.playing.erase(it);
        m.output->stop(voice_);
    }
    playing_ = false;
    rt::trace("@sound stop " + name_);
}

double SoundChannel::position() const {
    if (playing_ && Runtime::exists()) {
        auto& m = mixer();
        auto it = m.playing.find(voice_);
        if (it != m.playing.end()) return positionOf(it->second);
    }
    return finalPosition_;
}

void SoundChannel::setSoundTransform(const SoundTransform& t) {
    transform_ = SoundTransform(clampVolume(t.volume), clampPan(t.pan));
    if (playing_ && Runtime::exists())
        mixer().output->setTransform(voice_, transform_.volume, transform_.pan);
}

void SoundChannel::finished() {
    if (!playing_) return;
    // Cleared before the event goes out, so a listener sees a stopped channel and a stop() from
    // inside it does nothing.
    playing_ = false;
    Event e(Event::SOUND_COMPLETE);
    dispatchEvent(e);
}

// --- Sound

Ref<Sound> Sound::fromLibrary(const std::string& className) {
    const SoundDef* def = Runtime::current().sounds().findSound(className);
    if (!def) return nullptr;
    return std::make_shared<Sound>(def, className);
}

Sound::Sound(const SoundDef* def, std::string name) : def_(def), name_(std::move(name)) {}

double Sound::length() const {
    if (!def_) return 0;
    // The rendered length is whole samples; report what is heard.
    double ms = std::min(def_->lengthMs(), media::MAX_SOUND_MS);
    // Rounds down to whole samples: at a rate of 44100, 10.01 ms is 441.441 samples, cut to 441,
    // which is reported as 10 ms.
    return std::floor(ms * media::SAMPLE_RATE / 1000.0) * 1000.0 / media::SAMPLE_RATE;
}

Ref<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform) {
    auto& rtm = Runtime::current();
    auto& m = mixer();
    // Tested before anything is created, so a refused play leaves no channel, timer or voice
    // behind.
    if (int(m.playing.size()) >= SoundMixer::MAX_CHANNELS) return nullptr;
    // A runtime on the wall clock (the window host) plays through the audio device once
    // something plays; without a device the silent recorder stays.
    if (!m.deviceTried && !rtm.headless()) {
        m.deviceTried = true;
        SoundMixer::useAudioDevice();
    }

    SoundTransform t = transform ? SoundTransform(clampVolume(transform->volume), clampPan(transform->pan))
                                 : SoundTransform();
    auto channel = std::make_shared<SoundChannel>(name_, t);
    uint64_t id = m.nextId++;
    channel->setVoiceId(id);

    double len = length();
    double start = std::isfinite(startTime) ? std::clamp(startTime, 0.0, len) : 0.0;
    // Zero and negative loops still play once.
    double plays = std::max(1, loops);
    double loopMs = len - start;
    // Each round begins again at start, not at zero. A 1000 ms sound started at 250 with 3 loops
    // has rounds of 750 ms and completes after 2250 ms.
    double total = loopMs * plays;

    MixerState::Playing p;
    p.channel = channel;
    p.startedAt = rtm.clock().now();
    p.startMs = start;
    p.loopMs = loopMs;
    // Completion comes from the clock: the first tick at or after the end of the last loop.
    p.timer = rtm.clock().setTimeout(
        [id] {
            // The timer holds just the id and looks the entry up again, so an entry that is
            // already gone ends the matter here.
            auto& mm = mixer();
            auto it = mm.playing.find(id);
            if (it == mm.playing.end()) return;
            // The channel and the end position are taken out before the erase. The listener runs
            // last, when the slot is free again, so it can start another sound even if all
            // channels were in use.
            Ref<SoundChannel> ch = std::move(it->second.channel);
            double endPos = it->second.startMs + it->second.loopMs;
            mm.playing.erase(it);
            mm.output->stop(id);
            ch->setFinalPosition(endPos);
            rt::trace("@sound complete " + ch->soundName());
            ch->finished();
        },
        total);
    m.playing[id] = std::move(p);

    // Without a definition the length is 0: the channel exists and its timer is due at once, but
    // the output gets no voice.
    if (def_) {
        media::Voice v;
        v.id = id;
        // Only a device hears samples: the recorder's voices render nothing.
        if (m.output->wantsSamples()) v.sound = m.rendering().request(*def_, true);
        v.startSample = std::min(media::framesOf(*def_), size_t(start * media::SAMPLE_RATE / 1000.0));
        v.cursor = v.startSample;
        v.plays = plays;
        v.volume = t.volume;
        v.pan = t.pan;
        m.output->start(std::move(v));
    }
    rt::trace("@sound play " + name_ + " " + loopsText(loops));
    // The notice is left by a render thread and traced here, so it may appear only at a later play
    // than the one that caused it.
    if (m.renderer)
        if (auto notice = m.renderer->takeNotice()) rt::trace("@sound instruments play as tones: " + *notice);
    return channel;
}

// --- SoundMixer

void SoundMixer::stopAll() {
    auto& m = mixer();
    // The map is emptied first and walked as a local copy, which also keeps the channels alive
    // through the loop.
    auto playing = std::move(m.playing);
    m.playing.clear();
    auto& clock = Runtime::current().clock();
    for (auto& [id, p] : playing) {
        p.channel->setFinalPosition(positionOf(p));
        clock.clear(p.timer);
        m.output->stop(id);
        p.channel->halted();
        rt::trace("@sound stop " + p.channel->soundName());
    }
}

SoundTransform SoundMixer::soundTransform() {
    return mixer().global;
}

void SoundMixer::setSoundTransform(const SoundTransform& t) {
    auto& m = mixer();
    // Kept in the state as well as sent on, so that a device opened later starts with the same
    // setting.
    m.global = SoundTransform(clampVolume(t.volume), clampPan(t.pan));
    m.output->setGlobal(m.global.volume, m.global.pan);
}

int SoundMixer::activeChannels() {
    return int(mixer().playing.size());
}

bool SoundMixer::useAudioDevice() {
    auto& m = mixer();
    m.deviceTried = true;
    if (m.output->kind() == "sdl") return true;
    auto out = media::SdlOutput::open();
    if (!out) return false;  // stay on the silent recorder
    out->setGlobal(m.global.volume, m.global.pan);
    m.output = std::move(out);
    // Every library sound is rendered ahead, off this thread; a sound played first goes first.
    auto& renderer = m.rendering();
    // Not urgent, so these queue behind whatever play asks for.
    Runtime::current().sounds().forEachSound([&](const std::string&, const SoundDef& def) { renderer.request(def, false); });
    return true;
}

void SoundMixer::useRecorder() {
    auto& m = mixer();
    // Marks the choice as made; otherwise the next play on a wall-clock runtime would open the
    // device. Running channels keep their timers and still complete.
    m.deviceTried = true;
    if (m.output->kind() != "recorder") m.output = std::make_unique<media::RecorderOutput>();
}

std::string SoundMixer::mixerKind() {
    return mixer().output->kind();
}

namespace media {

MixerState& mixer() {
    return Runtime::current().state<MixerState>();
}

void RecorderOutput::setTransform(uint64_t id, double volume, double pan) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    it->second.pan = pan;
}

}  // namespace media
}  // namespace rt
