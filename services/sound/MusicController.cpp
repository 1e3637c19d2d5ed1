/*
 * Starts library sounds and keeps their channels in m_soundDic, where the stop, query and volume
 * calls find them by key. start() does the work for both play calls; a completion listener then
 * marks the entry as ended and, for a counted sound, drops it. Lookups that need a current entry
 * go through live(). The background music has its own channel outside the map, first started by
 * setIsRunning(), but follows the same volume and on flag.
 */
#include "services/sound/MusicController.h"

#include <cstdint>
#include <limits>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"

namespace game {

namespace {
const std::string kListener = "MusicController.complete";
}

MusicController::MusicController() {
    m_bgSound = rt::Sound::fromLibrary("bgAudio");
}

MusicController& MusicController::getInstance() {
    return rt::Runtime::current().state<MusicController>();
}

void MusicController::playSound(const std::string& soundName, int loop) {
    // Only a sound that is not in the library is traced; start() also answers true when no channel
    // was free.
    if (!start(soundName, soundName, loop)) rt::traceAll("soundError:", soundName);
}

void MusicController::playKeySound(const std::string& soundName, const std::string& soundKey, int loop) {
    start(soundName, soundKey.empty() ? soundName : soundKey, loop);
}

bool MusicController::start(const std::string& soundName, const std::string& key, int loop) {
    rt::Ref<rt::Sound> sound = rt::Sound::fromLibrary(soundName);
    if (!sound) return false;
    int plays = loop == -1 ? std::numeric_limits<int32_t>::max() : loop;
    rt::Ref<rt::SoundChannel> channel = sound->play(0, plays);
    if (!channel) return true;  // every channel is in use: dropped without a word

    Kept kept;
    kept.channel = channel;
    kept.endless = loop == -1;
    // Shared, because Kept is copied into the map while the listener writes the same flag.
    kept.ended = std::make_shared<bool>(false);
    bool counted = loop != 0 && loop != -1;
    // The listener takes a raw pointer: a Ref held by the channel's own listener would keep the
    // channel alive.
    rt::SoundChannel* raw = channel.get();
    channel->addEventListener(rt::Event::SOUND_COMPLETE, rt::ListenerId::keyed(kListener, this),
                              [this, raw, counted, ended = kept.ended](rt::Event&) {
                                  *ended = true;
                                  if (counted) completed(raw);
                              });

    auto old = m_soundDic.find(key);
    if (old != m_soundDic.end()) {
        // A replaced sound plays on to its end, but an endless one has no end and no key
        // would reach it any more: it is stopped instead.
        if (old->second.endless && old->second.channel != channel) old->second.channel->stop();
    }
    m_soundDic[key] = kept;
    applyVolume(*channel);
    return true;
}

// Searches by channel, not by key: if a newer sound has taken the key meanwhile, nothing matches
// and the newer entry stays.
void MusicController::completed(rt::SoundChannel* channel) {
    channel->removeEventListener(rt::Event::SOUND_COMPLETE, rt::ListenerId::keyed(kListener, this));
    for (auto it = m_soundDic.begin(); it != m_soundDic.end(); ++it) {
        if (it->second.channel.get() == channel) {
            m_soundDic.erase(it);
            return;
        }
    }
}

MusicController::Kept* MusicController::live(const std::string& key) {
    auto it = m_soundDic.find(key);
    if (it == m_soundDic.end()) return nullptr;
    // A sound started with loop 0 that played out has ended set and stays; one that stopped
    // without completing is erased.
    if (!it->second.channel->playing() && !*it->second.ended) {
        m_soundDic.erase(it);
        return nullptr;
    }
    return &it->second;
}

void MusicController::stopSound(const std::string& soundName) {
    auto it = m_soundDic.find(soundName);
    if (it == m_soundDic.end()) return;
    // The channel is moved out first, so it outlives the erased entry and can still be stopped.
    rt::Ref<rt::SoundChannel> channel = std::move(it->second.channel);
    m_soundDic.erase(it);
    channel->stop();
}

bool MusicController::isActive(const std::string& soundName) {
    return live(soundName) != nullptr;
}

rt::Ref<rt::SoundChannel> MusicController::getSoundChannel(const std::string& musicName) {
    Kept* k = live(musicName);
    return k ? k->channel : nullptr;
}

void MusicController::setSoundVolume(const std::string& soundName, double value) {
    Kept* k = live(soundName);
    if (!k) return;
    // The value is not stored: the next setBgSoundVolume() or setIsRunning() puts the shared
    // volume back on this channel.
    k->channel->setSoundTransform(rt::SoundTransform(m_isRunning ? value : 0, 0));
}

double MusicController::getSoundVolume(const std::string& soundName) {
    Kept* k = live(soundName);
    return k ? k->channel->soundTransform().volume : -1;
}

void MusicController::applyVolume(rt::SoundChannel& channel) const {
    channel.setSoundTransform(rt::SoundTransform(m_isRunning ? m_volumeSize : 0, 0));
}

void MusicController::applyVolumeToAll() {
    for (auto& [key, kept] : m_soundDic) applyVolume(*kept.channel);
}

void MusicController::setBgSoundVolume(double value) {
    // Kept even while sound is off, so the next setIsRunning(true) applies it.
    m_volumeSize = value;
    if (m_isRunning && m_channel) m_channel->setSoundTransform(rt::SoundTransform(value, 0));
    applyVolumeToAll();
}

void MusicController::setIsRunning(bool value) {
    if (!m_bgSound) return;
    m_isRunning = value;
    // The first call starts the music even when value is false, then at volume 0; later calls only
    // change its volume.
    if (!m_channel) m_channel = m_bgSound->play(0, 9999);
    if (m_channel) m_channel->setSoundTransform(rt::SoundTransform(value ? m_volumeSize : 0, 0));
    applyVolumeToAll();
}

void MusicController::muteSound(int value) {
    if (value == 0) previousSoundState = m_isRunning;
    if (previousSoundState) setBgSoundVolume(value);
}

void MusicController::stopAllSound() {
    // Emptying the map before the stops means a change to m_soundDic during them cannot upset this
    // loop. The background music is not in the map and plays on.
    auto all = std::move(m_soundDic);
    m_soundDic.clear();
    for (auto& [key, kept] : all) kept.channel->stop();
}

}  // namespace game
