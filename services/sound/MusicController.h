#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/core/Object.h"
#include "runtime/media/Sound.h"

namespace game {

// The horse game's sound player: library sounds by class name, each channel kept under a
// key so that callers can ask whether it still plays, stop it or change its volume. One
// shared volume and one on flag apply to all of them. One per runtime (getInstance()).
class MusicController : public rt::Object {
  public:
    MusicController();
    static MusicController& getInstance();

    // loop: -1 endless, 0 once (kept after it ends), n >= 1 n times (dropped when done).
    void playSound(const std::string& soundName, int loop = -1);
    void play(const std::string& soundName, int loop = -1) { playSound(soundName, loop); }
    // As playSound, kept under soundKey (empty: the sound name); failures are silent.
    void playKeySound(const std::string& soundName, const std::string& soundKey, int loop = -1);
    void stopSound(const std::string& soundName);
    void stop(const std::string& soundName) { stopSound(soundName); }
    bool isActive(const std::string& soundName);
    rt::Ref<rt::SoundChannel> getSoundChannel(const std::string& musicName);
    void setSoundVolume(const std::string& soundName, double value);
    double getSoundVolume(const std::string& soundName);  // -1 when nothing is kept there
    void setBgSoundVolume(double value);
    double soundVolume() const { return m_volumeSize; }
    bool isRunning() const { return m_isRunning; }
    void setIsRunning(bool value);
    void muteSound(int value);
    void stopAllSound();

  private:
    struct Kept {
        rt::Ref<rt::SoundChannel> channel;
        bool endless = false;
        std::shared_ptr<bool> ended;  // played out to its natural end
    };
    bool start(const std::string& soundName, const std::string& key, int loop);
    // The entry under key, or null; an entry whose channel was silenced from outside (the
    // global stop of all sound) is dropped here, so it cannot read as active for ever.
    Kept* live(const std::string& key);
    void applyVolume(rt::SoundChannel& channel) const;
    void applyVolumeToAll();
    void completed(rt::SoundChannel* channel);

    bool m_isRunning = true;
    rt::Ref<rt::Sound> m_bgSound;
    rt::Ref<rt::SoundChannel> m_channel;
    double m_volumeSize = 1;
    bool previousSoundState = false;
    std::map<std::string, Kept> m_soundDic;
};

}  // namespace game
