#pragma once
// A sound as the clip library defines it, in one of two forms: tones (notes as frequency and
// length, synthesised), or a note sequence (parts of timed notes played by General MIDI
// instruments of a soundfont or by synthesised voices). SoundSource is where sounds are found by
// class name: the library (timeline/) is the source and the runtime hands it over
// (Runtime::sounds()), so this folder needs nothing from the timeline.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// One note of a sequence; times and lengths in the sound's unit (ms, or beats with a tempo).
struct SoundNote {
    double time = 0;
    double key = 60;  // MIDI key: 60 is middle C, 69 the A of 440 Hz; for drums, the drum
    double length = 1;
    double velocity = 100;  // 1..127
    bool operator==(const SoundNote&) const = default;
};

struct SoundPart {
    enum class Kind { Instrument, Drums, Synth };
    Kind kind = Kind::Synth;
    int instrument = 0;  // General MIDI program 0..127 (Kind::Instrument)
    double volume = 1;   // 0..1, the part's share of the sound
    std::vector<SoundNote> notes;
    // A synthesised voice (Kind::Synth); envelope times in ms.
    std::string wave = "sine";  // sine, square, triangle, saw, noise
    double attack = 5, release = 30;
    double decay = 0;     // > 0: the level falls by e every decay ms
    std::string filter;   // "", lowpass, bandpass, highpass
    double cutoff = 0;    // where the filter sits, in semitones above the note's pitch
    double q = 1;         // the filter's resonance
    double bend = 0;      // semitones the pitch slides over each note
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    bool operator==(const SoundPart&) const = default;
};

struct SoundDef {
    // --- tones: notes as frequency (Hz) and length (ms)
    std::vector<std::pair<double, double>> notes;
    std::string wave = "sine";
    double volume = 0.5;  // tones: their amplitude; a sequence: its peak

    // --- a note sequence (the form when parts is not empty)
    std::vector<SoundPart> parts;
    double tempo = 0;    // beats a minute; 0: times and lengths are in ms
    double length = 0;   // in the sound's unit; 0: where the last note ends
    bool loop = false;   // its end runs on into its start
    bool operator==(const SoundDef&) const = default;

    bool sequence() const { return !parts.empty(); }
    double msPerUnit() const { return tempo > 0 ? 60000.0 / tempo : 1.0; }
    // The length in ms as defined (before it is cut to whole samples and to ten minutes).
    double lengthMs() const;
    bool usesInstruments() const;
};

class SoundSource {
  public:
    // The definition of the sound symbol of that class name; null when there is no such sound.
    virtual const SoundDef* findSound(const std::string& className) const = 0;
    // Every sound the source holds, for rendering ahead of the first play.
    virtual void forEachSound(const std::function<void(const std::string&, const SoundDef&)>& f) const {
        (void)f;
    }

  protected:
    ~SoundSource() = default;
};

}  // namespace rt
