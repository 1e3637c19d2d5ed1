// The shell's sounds: the music loop, the 34 sound objects, the sound switch and the sound
// bridge of the horse game's activity clips.
#include "runtime/core/Trace.h"
#include "services/sound/MusicController.h"
#include "shell/Main.h"

namespace game {

namespace {

// The sound objects in the order they are made, each an object of its library sound.
struct SoundRow {
    // A pointer to member, so a row names the field and createSounds() applies it to its own root.
    Member<rt::Ref<rt::Sound>> Main::*member;
    const char* librarySound;
};
const SoundRow kSounds[] = {
    {&Main::btnSound, "btn_sound"},       {&Main::horse1Sound, "horse1_sound"},
    {&Main::horse2Sound, "horse2_sound"}, {&Main::horse3Sound, "horse3_sound"},
    {&Main::horse4Sound, "horse4_sound"},
};
// The voices are made between kSounds and this table. With 5 rows there and 18 here, 11 of the 34
// sounds are voices.
const SoundRow kCareSounds[] = {
    {&Main::sparkSound, "CaSound"},  {&Main::starSound, "stars"},     {&Main::watersound, "waters"},
    {&Main::soapSound, "soap"},      {&Main::towelSound, "towels"},   {&Main::btn1Sound, "btn1"},
    {&Main::cleanSound, "clean"},    {&Main::cutSound, "cut"},        {&Main::fixSound, "fix"},
    {&Main::lipSound, "lips"},       {&Main::alarmSound, "alarms"},   {&Main::alarm1Sound, "alarm_fn"},
    {&Main::combSound, "combs"},     {&Main::dusbinSound, "dusbins"}, {&Main::spraySound, "sprays"},
    {&Main::hammerSound, "hammers"}, {&Main::moveSound, "moves1"},    {&Main::teethSound, "teeths"},
};

constexpr int kMusicLoops = 9999;

}  // namespace

void Main::createSounds() {
    for (const auto& row : kSounds) this->*row.member = rt::Sound::fromLibrary(row.librarySound);
    for (int n = 1; n <= voiceSound.size(); ++n)
        voiceSound[n] = rt::Sound::fromLibrary("voice" + std::to_string(n) + "_sound");
    for (const auto& row : kCareSounds) this->*row.member = rt::Sound::fromLibrary(row.librarySound);
}

void Main::musicStart() {
    sf = true;
    mymp3 = rt::Sound::fromLibrary("bg_sound");
    restartMusic();
    volumeSize = 1;
}

// The music from its beginning on a new channel; the channel it replaces is stopped first.
void Main::restartMusic() {
    if (auto old = myChannel.get()) old->stop();
    auto music = mymp3.get();
    // With no sound the channel becomes null, and a press of the switch then leaves sf and the
    // music as they are.
    myChannel = music ? music->play(0, kMusicLoops) : nullptr;
}

// Asks the placed switch, not sf: on a screen with no music_mc the answer is false and
// playEffect() stays silent.
bool Main::soundSwitchOn() const {
    auto* sw = dynamic_cast<rt::MovieClip*>(placed("music_mc").get());
    return sw && sw->currentFrame() == 1;
}

// Null when the switch is off or the sound is missing, so callers test the channel before they
// keep it.
rt::Ref<rt::SoundChannel> Main::playEffect(const rt::Ref<rt::Sound>& sound) {
    if (!sound || !soundSwitchOn()) return nullptr;
    return sound->play();
}

void Main::placeSwitch(double x, double y) {
    if (auto sw = placed("music_mc")) {
        sw->setX(x);
        sw->setY(y);
    }
}

// A press with sf true stops every sound, not the music alone, and shows frame 2; the next press
// starts the music from its beginning and shows frame 1. While there is no music channel, sf stays
// as it is and the switch is only set to match it.
void Main::mouseClick() {
    // The horse game's own switch, kept in step while it runs.
    auto gameSwitch = [this]() -> rt::MovieClip* {
        // The label is tested too, because mn3 still holds the last game after it has been left.
        if (currentFrameLabel() != GAME2_PLAY || !mn3.get()) return nullptr;
        auto stageClip = mn3->get("m_main").as<rt::DisplayObject>();
        return stageClip ? dynamic_cast<rt::MovieClip*>(rt::child(stageClip.get(), "music_mc1").get())
                         : nullptr;
    };
    if (myChannel.get()) {
        if (sf) {
            volumeSize = 0;
            sf = false;
            // myChannel keeps the stopped channel, and that is what lets the next press through
            // the test above.
            rt::SoundMixer::stopAll();
            if (auto* s = gameSwitch()) s->gotoAndStop(2);
        } else {
            volumeSize = 1;
            sf = true;
            restartMusic();
            if (auto* s = gameSwitch()) s->gotoAndStop(1);
        }
    }
    if (auto* sw = dynamic_cast<rt::MovieClip*>(placed("music_mc").get())) sw->gotoAndStop(sf ? 1 : 2);
}

void Main::music_start_pos() {
    placeSwitch(73.75, 41.15);
}

void Main::music_close_pos() {
    placeSwitch(1205.75, 41.15);
}

// When the effect is not played, myChannelBtn keeps its earlier channel.
void Main::sound_fun() {
    if (auto channel = playEffect(btnSound)) myChannelBtn = channel;
}

void Main::soundHandler() {
    playEffect(btnSound);
}

// Plays only "starmc"; any other id is ignored without a trace.
void Main::playSound(const std::string& soundId) {
    if (soundId == "starmc") MusicController::getInstance().playSound("starmc", 1);
}

void Main::commonSnd(const std::string& soundId) {
    if (soundId == "timesound") MusicController::getInstance().playSound("timesound", 1);
}

}  // namespace game
