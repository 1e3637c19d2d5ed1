/*
 * Plays library sounds through the one shared MusicController and checks which keys stay active,
 * which channel each key holds and how loud it is. A play puts its channel in a table under the
 * sound's name or a key the caller gives, and later calls find it by that key. Playback moves on
 * only as the tests run ticks, so they set the moment at which a sound ends. The second fixture
 * adds a background sound to the library, which changes what the on flag and the stop of all
 * sounds do.
 */
#include <gtest/gtest.h>

#include "BusSupport.h"
#include "runtime/media/Sound.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

// "pop" lasts 90 ms, "petDrink" 240 ms, "petRun" 250 ms a loop; a headless tick is 1/30 s.
class MusicTest : public ServicesTest {
  protected:
    MusicController& music = MusicController::getInstance();
    // Read from the library in milliseconds, so the waits below follow the sound if its notes
    // change.
    double lengthOf(const std::string& name) { return rt::Sound::fromLibrary(name)->length(); }
};

TEST_F(MusicTest, EveryNameOfTheTableIsALibrarySoundButTheShellsOwn) {
    for (const std::string* n :
         {&MusicNameDefined::BTN_show,    &MusicNameDefined::gemsSound,      &MusicNameDefined::effectsSound,
          &MusicNameDefined::horsesound,  &MusicNameDefined::horsesoundjump, &MusicNameDefined::horsesoundleg,
          &MusicNameDefined::starmc,      &MusicNameDefined::timesound,      &MusicNameDefined::wat1,
          &MusicNameDefined::music_print, &MusicNameDefined::BROOM,          &MusicNameDefined::HORSE_SHOE,
          &MusicNameDefined::GLASS,       &MusicNameDefined::PET_SOUND,      &MusicNameDefined::LOVE,
          &MusicNameDefined::FLYER,       &MusicNameDefined::ADD_GOLD,       &MusicNameDefined::HIT,
          &MusicNameDefined::EXCELLENT,   &MusicNameDefined::GREAT,          &MusicNameDefined::GREAT_JOB,
          &MusicNameDefined::VERY_NICE,   &MusicNameDefined::PET_DRINK,      &MusicNameDefined::PET_RUN,
          &MusicNameDefined::PET_JUMP})
        EXPECT_TRUE(rt::Sound::fromLibrary(*n)) << *n;
}

// The count settles both the length and what is left behind: 1 and 2 free the key when the last
// play ends, while 0 plays once and keeps the key until it is stopped.
TEST_F(MusicTest, PlayCountsDecideHowLongAKeyStaysActive) {
    struct Case {
        int loop;
        double playsFor;   // ms of sound
        bool activeAfter;  // once it has played out
    };
    double pop = lengthOf("pop");
    for (auto c : {Case{1, pop, false}, Case{2, 2 * pop, false}, Case{0, pop, true}}) {
        SCOPED_TRACE("loop " + std::to_string(c.loop));
        music.playSound("pop", c.loop);
        // The checks stand 40 ms either side of the expected end, a little more than one tick of
        // about 33 ms. For "pop" at 90 ms, one play is checked after 50 and 130 ms, two plays
        // after 140 and 220 ms.
        runFor(c.playsFor - 40);
        EXPECT_TRUE(music.isActive("pop"));
        runFor(80);
        EXPECT_EQ(music.isActive("pop"), c.activeAfter);
        music.stopSound("pop");
        EXPECT_FALSE(music.isActive("pop"));
    }
}

// A counted sound ends by itself, so replacing its table entry need not cut it off.
TEST_F(MusicTest, TheSameNameAgainKeepsTheNewerChannelAndTheOlderPlaysOut) {
    music.playSound("pop", 1);
    auto first = music.getSoundChannel("pop");
    ticks(1);
    music.playSound("pop", 1);
    auto second = music.getSoundChannel("pop");
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->playing());
    // The first ends on its own; the table still holds the second.
    while (first->playing()) runtime.tick();
    // The end of the older channel must not clear the key, which by now belongs to the newer one.
    EXPECT_TRUE(second->playing());
    EXPECT_EQ(music.getSoundChannel("pop"), second);
    while (second->playing()) runtime.tick();
    EXPECT_FALSE(music.isActive("pop"));
}

TEST_F(MusicTest, AnEndlessSoundLoopsUntilStopped) {
    music.play(MusicNameDefined::PET_RUN);
    auto ch = music.getSoundChannel("petRun");
    // Ten loops of 250 ms, about 2.5 s, so a sound that played only once or twice would have ended
    // long before the check.
    runFor(10 * lengthOf("petRun"));
    EXPECT_TRUE(music.isActive("petRun"));
    music.stop("petRun");
    EXPECT_FALSE(music.isActive("petRun"));
    EXPECT_FALSE(ch->playing());
}

// The table holds one channel for a key. An endless sound pushed out of it could no longer be
// stopped by name and would never end, so it is stopped on replacement, unlike a counted one.
TEST_F(MusicTest, AReplacedEndlessSoundIsStoppedRatherThanLostForEver) {
    music.playSound("petRun");
    auto first = music.getSoundChannel("petRun");
    music.playSound("petRun");
    EXPECT_FALSE(first->playing());
    EXPECT_TRUE(music.getSoundChannel("petRun")->playing());
    music.stopSound("petRun");
    // Counts channels in the mixer itself, which would show a loop that the table had lost.
    EXPECT_EQ(rt::SoundMixer::activeChannels(), 0);
}

TEST_F(MusicTest, TheGlobalStopLeavesNoKeyActive) {
    // Endless, counted and once-played sounds, all cut by the app-wide stop of every sound.
    music.playSound("petRun");
    music.playSound("petDrink", 2);
    music.playSound("gems", 0);
    // This goes straight to the mixer and not through the controller, yet the keys must still be
    // freed. "gems" has count 0 but is cut while still sounding, so it loses its key as well.
    rt::SoundMixer::stopAll();
    for (auto name : {"petRun", "petDrink", "gems"}) {
        EXPECT_FALSE(music.isActive(name)) << name;
        EXPECT_FALSE(music.getSoundChannel(name)) << name;
        EXPECT_EQ(music.getSoundVolume(name), -1) << name;
    }
    // A caller that starts its sound only when it is not active plays it again.
    if (!music.isActive("petDrink")) music.playSound("petDrink", 2);
    EXPECT_TRUE(music.getSoundChannel("petDrink")->playing());
}

// The counterpart of the cut "gems" above: here the sound has already ended, so the global stop
// finds no playing channel to cut and the key stays.
TEST_F(MusicTest, ASoundThatPlayedOutOnceStaysActiveThroughTheGlobalStop) {
    music.playSound("pop", 0);
    runFor(lengthOf("pop") + 40);
    rt::SoundMixer::stopAll();
    EXPECT_TRUE(music.isActive("pop"));
}

TEST_F(MusicTest, UnknownNamesAreTracedAndLeaveTheTableAlone) {
    // The first argument names the sound and the second the key, so "ghost" is now a live key
    // although the library has no sound of that name. The failed play on the next line must not
    // disturb it.
    music.playKeySound("pop", "ghost");
    music.playSound("ghost", 1);
    EXPECT_TRUE(traced("soundError: ghost"));
    EXPECT_TRUE(music.isActive("ghost"));
    // With a separate key an unknown sound is passed over without a trace, whereas playSound
    // reports it.
    music.playKeySound("nosuch", "ghost2");
    EXPECT_FALSE(traced("ghost2"));
    EXPECT_FALSE(traced("soundError: nosuch"));
    music.playSound("UnLock");  // a clip, not a sound
    EXPECT_TRUE(traced("soundError: UnLock"));
    EXPECT_FALSE(music.isActive("UnLock"));
    // Keys that hold nothing.
    music.stopSound("nothing");
    music.setSoundVolume("nothing", 0.3);
    // -1 lies outside the volume range, so callers can tell an empty key from a muted channel,
    // which gives 0.
    EXPECT_EQ(music.getSoundVolume("nothing"), -1);
    EXPECT_FALSE(music.getSoundChannel("nothing"));
}

TEST_F(MusicTest, KeysLetOneSoundPlayTwiceSideBySide) {
    music.playKeySound(MusicNameDefined::FLYER, "");
    music.playKeySound(MusicNameDefined::FLYER, "fly1");
    music.playKeySound(MusicNameDefined::FLYER, "fly2");
    EXPECT_TRUE(music.isActive("flyerSound"));
    // Stopping one key leaves the other two channels of the same sound playing.
    music.stopSound("fly1");
    EXPECT_FALSE(music.isActive("fly1"));
    EXPECT_TRUE(music.isActive("fly2"));
    EXPECT_TRUE(music.getSoundChannel("fly2")->playing());
    EXPECT_TRUE(music.isActive("flyerSound"));
}

TEST_F(MusicTest, SharedVolumeReachesKeptAndLaterChannelsOneChannelMayDiffer) {
    music.playSound("petRun");
    music.setBgSoundVolume(0.5);  // no background channel here: the rest still changes
    EXPECT_EQ(music.soundVolume(), 0.5);
    // The shared volume is applied at once to channels already held, and "gems" below takes it on
    // when it starts.
    EXPECT_EQ(music.getSoundVolume("petRun"), 0.5);
    music.playSound("gems");
    EXPECT_EQ(music.getSoundVolume("gems"), 0.5);
    music.setSoundVolume("gems", 0.8);
    EXPECT_DOUBLE_EQ(music.getSoundVolume("gems"), 0.8);
    EXPECT_EQ(music.getSoundChannel("petRun")->soundTransform().pan, 0);
}

// An argument of 0 mutes and 1 unmutes. The volume before the mute is not restored: 0.4 becomes 0,
// then 1.
TEST_F(MusicTest, MuteThenUnmuteComesBackAtFullVolume) {
    music.playSound("petRun");
    music.muteSound(1);  // without an earlier mute: nothing
    music.setBgSoundVolume(0.4);
    music.muteSound(1);
    // Had the unmute acted without a mute before it, this would read 1 instead of 0.4.
    EXPECT_DOUBLE_EQ(music.getSoundVolume("petRun"), 0.4);
    music.muteSound(0);
    EXPECT_EQ(music.getSoundVolume("petRun"), 0);
    music.muteSound(1);
    EXPECT_EQ(music.getSoundVolume("petRun"), 1);
}

TEST_F(MusicTest, StopAllSoundEmptiesTheTable) {
    music.playSound("petRun");
    music.playKeySound("flyerSound", "fly1");
    music.stopAllSound();
    EXPECT_FALSE(music.isActive("petRun"));
    EXPECT_FALSE(music.isActive("fly1"));
    EXPECT_EQ(rt::SoundMixer::activeChannels(), 0);
}

// With no "bgAudio" in the library the request to turn off is ignored: the flag stays true and the
// other channels keep their volume.
TEST_F(MusicTest, WithoutBackgroundMusicTheOnFlagCannotChange) {
    music.playSound("petRun");
    music.setIsRunning(false);
    EXPECT_TRUE(music.isRunning());
    EXPECT_EQ(music.getSoundVolume("petRun"), 1);
}

// A start refused for want of a free channel leaves no key and no trace, so only isActive tells
// the caller. The separate keys keep each play from replacing the one before, which would leave
// the mixer short of full.
TEST_F(MusicTest, AFullMixerDropsTheStartSilently) {
    for (int i = 0; i < rt::SoundMixer::MAX_CHANNELS; ++i)
        music.playKeySound("petRun", "k" + std::to_string(i));
    music.playSound("pop", 1);
    EXPECT_FALSE(music.isActive("pop"));
    EXPECT_FALSE(traced("soundError"));
}

class BackgroundMusicTest : public ServicesTest {
  protected:
    // This fixture keeps no controller member as MusicTest does: a member initialiser would run
    // before this body, and so before the sound is loaded.
    BackgroundMusicTest() {
        load(R"({"symbols": {"bgAudio": {"kind": "sound", "sound": {"notes": [[220, 500]]}}}})");
    }
};

TEST_F(BackgroundMusicTest, TheOnFlagStartsTheMusicAndSilencesEveryChannel) {
    auto& music = MusicController::getInstance();  // made now: the library has "bgAudio"
    music.playSound("petRun");
    music.setIsRunning(false);
    EXPECT_FALSE(music.isRunning());
    EXPECT_TRUE(traced("@sound play bgAudio 9999"));
    EXPECT_EQ(music.getSoundVolume("petRun"), 0);
    music.playSound("gems");
    EXPECT_EQ(music.getSoundVolume("gems"), 0);
    music.setSoundVolume("gems", 0.7);
    // While the flag is off, a volume set for one channel does not make it audible, and a sound
    // started in that time begins at 0.
    EXPECT_EQ(music.getSoundVolume("gems"), 0);
    music.setIsRunning(true);
    EXPECT_EQ(music.getSoundVolume("petRun"), 1);
    EXPECT_EQ(tracedCount("@sound play bgAudio"), 1);  // started once only
    music.stopAllSound();
    // "petRun" and "gems" are gone, so the one channel left is the background music, which
    // stopAllSound does not touch.
    EXPECT_EQ(rt::SoundMixer::activeChannels(), 1);  // the music plays on
}

}  // namespace
