/*
 * Renders the instrument and drum parts of a sound through a FluidSynth library loaded at run
 * time. Opening finds the library's functions, builds one synth with a soundfont and lets it
 * settle. Rendering turns notes into timed on and off events, writes audio in chunks between them
 * and mixes both channels down into the caller's samples. The synth outlives a render, so
 * rendering first pads to a block boundary and ends by silencing the voices and draining the
 * reverb.
 */
#include "runtime/media/Instruments.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace rt::media {

namespace {

bool isFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr int kDrumChannel = 9;  // General MIDI's drum kit
constexpr int kReverbSend = 40;  // a little room around every instrument
constexpr double kTailMs = 2500; // how long a released note and its reverb may still be heard

}  // namespace

std::string defaultSoundfont() {
    // A path from the environment is returned untested; if it names no regular file, open fails
    // and reports that path.
    if (const char* env = std::getenv("GLIM_SOUNDFONT"); env && *env) return env;
    for (const char* p : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                          "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (isFile(p)) return p;
    return "";
}

// The FluidSynth functions used, looked up once in the library.
struct Instruments::Api {
    decltype(&::new_fluid_settings) newSettings;
    decltype(&::delete_fluid_settings) deleteSettings;
    decltype(&::fluid_settings_setnum) setnum;
    decltype(&::fluid_settings_setint) setint;
    decltype(&::new_fluid_synth) newSynth;
    decltype(&::delete_fluid_synth) deleteSynth;
    decltype(&::fluid_synth_sfload) sfload;
    decltype(&::fluid_synth_all_sounds_off) allSoundsOff;
    decltype(&::fluid_synth_program_change) programChange;
    decltype(&::fluid_synth_cc) cc;
    decltype(&::fluid_synth_noteon) noteon;
    decltype(&::fluid_synth_noteoff) noteoff;
    decltype(&::fluid_synth_write_float) writeFloat;
    decltype(&::fluid_set_log_function) setLog;

    static const Api* load() {
        // The static is initialised once, under the language's own lock, and a failure is kept
        // too: later calls return null without trying again.
        static const Api* const api = [] () -> const Api* {
            void* lib = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
            if (!lib) return nullptr;
            static Api a;
            bool ok = true;
            auto get = [&](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
                // One missing symbol makes the whole load fail, so a non-null Api has every
                // pointer set.
                ok = ok && fn;
            };
            get(a.newSettings, "new_fluid_settings");
            get(a.deleteSettings, "delete_fluid_settings");
            get(a.setnum, "fluid_settings_setnum");
            get(a.setint, "fluid_settings_setint");
            get(a.newSynth, "new_fluid_synth");
            get(a.deleteSynth, "delete_fluid_synth");
            get(a.sfload, "fluid_synth_sfload");
            get(a.allSoundsOff, "fluid_synth_all_sounds_off");
            get(a.programChange, "fluid_synth_program_change");
            get(a.cc, "fluid_synth_cc");
            get(a.noteon, "fluid_synth_noteon");
            get(a.noteoff, "fluid_synth_noteoff");
            get(a.writeFloat, "fluid_synth_write_float");
            get(a.setLog, "fluid_set_log_function");
            if (!ok) return nullptr;
            // Its messages would reach the player's terminal; failures show in what it returns.
            for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) a.setLog(level, nullptr, nullptr);
            return &a;
        }();
        return api;
    }
};

struct Instruments::Handles {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // Samples written so far: FluidSynth works in blocks of 64, and a sound that starts on a
    // block's start sounds the same each time.
    unsigned long long written = 0;
};

std::unique_ptr<Instruments> Instruments::open(const std::string& soundfont, std::string* why) {
    // Returning through fail also destroys ins when it exists, and its destructor frees whatever
    // had been created by then.
    auto fail = [&](std::string what) {
        if (why) *why = std::move(what);
        return nullptr;
    };
    if (soundfont.empty()) return fail("no soundfont in /usr/share/sounds/sf2");
    if (!isFile(soundfont)) return fail("no soundfont at " + soundfont);
    const Api* api = Api::load();
    if (!api) return fail("FluidSynth (libfluidsynth.so.3) cannot be opened");
    std::unique_ptr<Instruments> ins(new Instruments());
    ins->api_ = api;
    ins->h_ = std::make_unique<Handles>();
    auto& h = *ins->h_;
    h.settings = api->newSettings();
    if (!h.settings) return fail("FluidSynth cannot start");
    api->setnum(h.settings, "synth.sample-rate", SAMPLE_RATE);
    api->setnum(h.settings, "synth.gain", 0.5);
    api->setint(h.settings, "synth.polyphony", 96);
    api->setint(h.settings, "synth.cpu-cores", 1);  // no threads of its own
    api->setint(h.settings, "synth.chorus.active", 0);
    api->setint(h.settings, "synth.reverb.active", 1);
    api->setnum(h.settings, "synth.reverb.room-size", 0.35);
    api->setnum(h.settings, "synth.reverb.damp", 0.4);
    api->setnum(h.settings, "synth.reverb.level", 0.7);
    h.synth = api->newSynth(h.settings);
    if (!h.synth) return fail("FluidSynth cannot start");
    if (api->sfload(h.synth, soundfont.c_str(), 1) == FLUID_FAILED) return fail("the soundfont " + soundfont + " cannot be read");
    // A new synth comes up to its level over its first blocks: let it, before the first sound.
    std::vector<float> scratch(2048);
    // The buffer is split in two: left goes to the first 1024 floats, right to the rest. 1024 is
    // 16 blocks of 64, so the first sound needs no padding.
    api->writeFloat(h.synth, 1024, scratch.data(), 0, 1, scratch.data() + 1024, 0, 1);
    h.written = 1024;
    return ins;
}

Instruments::~Instruments() {
    clear();
}

void Instruments::clear() {
    if (!h_) return;
    // The synth was built from the settings, so it goes first. Either handle may be null when open
    // gave up half way.
    if (h_->synth) api_->deleteSynth(h_->synth);
    if (h_->settings) api_->deleteSettings(h_->settings);
    h_.reset();
}

// Adds to what out already holds, so the samples must come in initialised. After a stop, the part
// rendered so far stays in out.
bool Instruments::render(const SoundDef& def, Pcm& out, const std::atomic<bool>* stopAsked) {
    const long long frames = (long long)out.size();
    if (frames == 0) return true;
    const Api& api = *api_;
    fluid_synth_t* synth = h_->synth;
    const double perUnit = def.msPerUnit() * SAMPLE_RATE / 1000.0;
    const long long tail = (long long)(kTailMs * SAMPLE_RATE / 1000.0);

    struct Event {
        long long at;
        int channel, key, velocity;  // velocity 0: note off
    };
    struct Note {
        long long on, off;
        int channel, key, velocity;
    };
    std::vector<Note> notes;
    int next = 0;
    for (const SoundPart& part : def.parts) {
        if (part.kind == SoundPart::Kind::Synth) continue;
        int channel = kDrumChannel;
        if (part.kind == SoundPart::Kind::Instrument) {
            // Melodic parts take channels 0 to 8 and 10 to 15 in turn, 15 in total; a sixteenth
            // gets none and stays silent. Drum parts share channel 9.
            if (next == kDrumChannel) ++next;
            if (next > 15) continue;  // the library allows no more
            channel = next++;
            api.programChange(synth, channel, std::clamp(part.instrument, 0, 127));
        } else {
            api.programChange(synth, channel, 0);
        }
        // Channel volume follows the square of the controller.
        api.cc(synth, channel, 7, int(std::lround(127 * std::sqrt(std::clamp(part.volume, 0.0, 1.0)))));
        api.cc(synth, channel, 91, kReverbSend);
        for (const SoundNote& n : part.notes) {
            Note x;
            x.on = std::llround(n.time * perUnit);
            // The end is rounded from its own time, not from a rounded length, so a note that
            // follows directly starts on the same frame. At least one frame keeps the off event
            // after the on event, even for zero length.
            x.off = std::max(x.on + 1, (long long)std::llround((n.time + n.length) * perUnit));
            x.channel = channel;
            x.key = int(std::clamp(std::lround(n.key), 0L, 127L));
            // Velocity 0 marks a note off in the events below, so a note's own velocity starts at
            // 1.
            x.velocity = int(std::clamp(std::lround(n.velocity), 1L, 127L));
            notes.push_back(x);
        }
    }

    // A loop starts as it sounds when it comes round: the notes still ringing at its end are
    // played again, one round earlier, before it starts.
    long long preroll = 0;
    // With 1000 frames, a tail of 200 and a note from 700 to 900, 1100 passes the end, so
    // rendering must start 300 frames early. The earliest such note decides.
    if (def.loop)
        for (const Note& n : notes)
            if (n.off + tail > frames) preroll = std::max(preroll, frames - n.on);
    preroll = std::min(preroll, frames);

    std::vector<Event> events;
    auto add = [&](const Note& n, long long shift) {
        events.push_back({n.on + shift, n.channel, n.key, n.velocity});
        events.push_back({n.off + shift, n.channel, n.key, 0});
    };
    for (const Note& n : notes) {
        if (n.on < frames) add(n, 0);
        // The note at 700 is then also queued at -300. Notes that start after it are queued too,
        // even those that have died away by the end.
        if (def.loop && n.on - frames >= -preroll) add(n, -frames);
    }
    // In time order; at one moment the note offs first, so a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.at != b.at ? a.at < b.at : (a.velocity == 0) > (b.velocity == 0);
    });

    constexpr int kChunk = 512;
    std::vector<float> left(kChunk), right(kChunk);
    auto write = [&](int len) {
        api.writeFloat(synth, len, left.data(), 0, 1, right.data(), 0, 1);
        h_->written += (unsigned long long)len;
    };
    // After 1000 written samples 1000 % 64 is 40, so 24 more are written and thrown away; the
    // outer % 64 turns a full 64 into 0.
    if (int pad = int((64 - h_->written % 64) % 64)) write(pad);
    size_t e = 0;
    bool stopped = false;
    for (long long pos = -preroll; pos < frames;) {
        // Checked once per chunk, so at most 512 frames pass before a stop is noticed. It breaks
        // out instead of returning, because the synth must still be silenced below.
        if (stopAsked && *stopAsked) {
            stopped = true;
            break;
        }
        while (e < events.size() && events[e].at <= pos) {
            const Event& ev = events[e++];
            if (ev.velocity > 0)
                api.noteon(synth, ev.channel, ev.key, ev.velocity);
            else
                api.noteoff(synth, ev.channel, ev.key);
        }
        // A chunk ends where the next event is due. With a note at 700, the writes from 0 are 512
        // and 188 long, and the note starts on its exact frame. Events up to pos have already been
        // sent, so len is at least 1.
        long long until = e < events.size() ? std::min(events[e].at, frames) : frames;
        int len = int(std::clamp(until - pos, 1LL, (long long)kChunk));
        write(len);
        // Frames before 0 belong to the early start of a loop: they bring the synth into the right
        // state and are dropped.
        for (int i = 0; i < len; ++i)
            if (pos + i >= 0) out[size_t(pos + i)] += 0.5f * (left[size_t(i)] + right[size_t(i)]);
        pos += len;
    }

    // Silence, and the reverb emptied, before the next sound.
    api.allSoundsOff(synth, -1);
    // Ends at the first quiet chunk; four tails, 10 seconds of sound, is the upper bound if it
    // does not die away.
    for (long long flushed = 0; flushed < 4 * tail; flushed += kChunk) {
        write(kChunk);
        float peak = 0;
        for (int i = 0; i < kChunk; ++i) peak = std::max({peak, std::abs(left[size_t(i)]), std::abs(right[size_t(i)])});
        if (peak < 3e-5f) break;  // some 80 dB below the notes: nothing to hear
    }
    return !stopped;
}

}  // namespace rt::media
