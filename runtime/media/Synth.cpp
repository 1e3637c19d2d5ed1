/*
 * Computes how long a sound is and makes its samples. Tones are written one after another by
 * synthesise, each note appended to the last. A sequence starts from a silent buffer of framesOf
 * samples; addSynthPart adds each note at its own time, so parts and notes may overlap, and
 * finishSequence then scales the sum and fades its ends. asTones rewrites an instrument part so
 * that it can take the same path. No state is kept between calls, so a definition gives the same
 * samples each time.
 */
#include "runtime/media/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace rt {

double SoundDef::lengthMs() const {
    if (!sequence()) {
        double ms = 0;
        for (auto& [freq, len] : notes) {
            (void)freq;
            if (std::isfinite(len) && len > 0) ms += len;
        }
        return ms;
    }
    // A length that is set wins over the notes. At tempo 120 a unit is 500 ms, so length 8 gives
    // 4000 ms.
    if (length > 0) return length * msPerUnit();
    // Notes of a sequence overlap, so the latest end counts; the tones above follow one another
    // and are summed.
    double end = 0;
    for (const auto& p : parts)
        for (const auto& n : p.notes) end = std::max(end, n.time + n.length);
    return end * msPerUnit();
}

bool SoundDef::usesInstruments() const {
    return std::any_of(parts.begin(), parts.end(), [](const SoundPart& p) { return p.kind != SoundPart::Kind::Synth; });
}

namespace media {

namespace {

constexpr double kPi = std::numbers::pi;

// Twelve keys double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
double keyHz(double key) {
    return 440.0 * std::exp2((key - 69) / 12);
}

// The tests come before the cast because converting NaN or a negative double to size_t is
// undefined.
size_t samplesOf(double ms) {
    return std::isfinite(ms) && ms > 0 ? size_t(std::min(ms, MAX_SOUND_MS) * SAMPLE_RATE / 1000.0) : 0;
}

// Fixed seeds: the same noise every time.
struct Noise {
    // Must not be zero: shifts and xors of zero stay zero, and the noise would become a constant
    // -1.
    uint32_t state;
    double next() {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return double(state) / 2147483647.5 - 1;
    }
};

// The smoothing of a step in a square or saw wave, which keeps its overtones from folding back
// below the sample rate as whistles.
double polyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt its step per sample. The correction climbs from 0 to 1 in
    // the last step before the wrap and from -1 back to 0 in the first step after it. Subtracted
    // from a saw, it brings both sides of the jump to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A state-variable filter (the trapezoidal form: stable at any cutoff); band-pass at unity gain.
class Filter {
  public:
    enum Mode { Low, Band, High };
    // k_ is the damping, the inverse of q, so a higher q rings more; the clamp also keeps a q of
    // zero from dividing.
    Filter(Mode mode, double q) : mode_(mode), k_(1 / std::clamp(q, 0.1, 30.0)) {}
    void tune(double hz) {
        // Held below half the sample rate, where the tangent runs off to infinity. Only the
        // coefficients change here, so a note can be retuned while it sounds; tune must run before
        // the first sample, as they start at zero.
        double g = std::tan(kPi * std::clamp(hz, 10.0, 0.45 * SAMPLE_RATE) / SAMPLE_RATE);
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // ic1_ and ic2_ carry the filter's memory from sample to sample, so samples must come in order
    // and each note needs a filter of its own.
    double run(double x) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        if (mode_ == Low) return v2;
        if (mode_ == Band) return k_ * v1;
        return x - k_ * v1 - v2;
    }

  private:
    Mode mode_;
    double k_, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

Wave waveOf(const std::string& w) {
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    return Wave::Sine;
}

}  // namespace

std::shared_ptr<const Pcm> synthesise(const SoundDef& def) {
    auto pcm = std::make_shared<Pcm>();
    double volume = std::isfinite(def.volume) ? std::clamp(def.volume, 0.0, 1.0) : 0.5;
    const double maxSamples = MAX_SOUND_MS / 1000.0 * SAMPLE_RATE;
    for (auto& [freqIn, lenIn] : def.notes) {
        if (!std::isfinite(lenIn) || lenIn <= 0) continue;
        // A frequency of 0, or one that is not finite, makes a rest: the note keeps its length but
        // is silent.
        double freq = std::isfinite(freqIn) ? std::clamp(freqIn, 0.0, SAMPLE_RATE / 2.0) : 0.0;
        // Limited to the room left under the longest sound; once that is used up, n is 0 and the
        // remaining notes are skipped.
        size_t n = size_t(std::min(lenIn * SAMPLE_RATE / 1000.0, maxSamples - double(pcm->size())));
        if (n == 0) continue;
        // A short fade in and out keeps note boundaries from clicking.
        size_t ramp = std::min<size_t>(SAMPLE_RATE / 200, n / 2);
        double phase = 0, step = freq / SAMPLE_RATE;
        Noise noise{0x9E3779B9u};
        for (size_t i = 0; i < n; ++i) {
            double s = 0;
            if (freq > 0) {
                if (def.wave == "square")
                    s = phase < 0.5 ? 1 : -1;
                else if (def.wave == "triangle")
                    s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                else if (def.wave == "saw")
                    s = 2 * phase - 1;
                else if (def.wave == "noise")
                    s = noise.next();
                else
                    s = std::sin(2 * kPi * phase);
            }
            double env = 1;
            // A one-sample note has a ramp of 0 and must not divide by it.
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

size_t framesOf(const SoundDef& def) {
    if (def.sequence()) return samplesOf(def.lengthMs());
    size_t total = 0;
    const double maxSamples = MAX_SOUND_MS / 1000.0 * SAMPLE_RATE;
    for (auto& [freq, len] : def.notes) {
        (void)freq;
        if (std::isfinite(len) && len > 0) total += size_t(std::min(len * SAMPLE_RATE / 1000.0, maxSamples - double(total)));
    }
    return total;
}

void addSynthPart(const SoundPart& part, const SoundDef& def, Pcm& out, const std::atomic<bool>* stopAsked) {
    const size_t frames = out.size();
    if (frames == 0) return;
    const double unit = def.msPerUnit();
    const Wave wave = waveOf(part.wave);
    const bool filtered = !part.filter.empty();
    const Filter::Mode mode = part.filter == "lowpass" ? Filter::Low : part.filter == "highpass" ? Filter::High : Filter::Band;
    // The factor per sample that leaves 1/e, about 0.37, of the level after decay ms.
    const double decayPerSample = part.decay > 0 ? std::exp(-1000.0 / (part.decay * SAMPLE_RATE)) : 1.0;
    uint32_t seed = 0x9E3779B9u;
    for (const SoundNote& note : part.notes) {
        if (stopAsked && *stopAsked) return;
        seed += 0x85EBCA6Bu;  // each note its own noise, the same every time
        size_t start = samplesOf(note.time * unit);
        // At least one sample, so the divisions by n below hold even for a note without length.
        size_t n = std::max<size_t>(1, samplesOf(note.length * unit));
        if (!def.loop) {
            if (start >= frames) continue;
            n = std::min(n, frames - start);
        } else {
            // A start beyond the end wraps round: in a loop of 1000 frames, 1200 becomes 200.
            start %= frames;
            n = std::min(n, 2 * frames);  // past twice round a loop a note only folds over itself
        }
        double attack = part.attack * SAMPLE_RATE / 1000.0, release = part.release * SAMPLE_RATE / 1000.0;
        if (attack + release > double(n)) {  // a short note: both shrink in proportion
            // With an attack of 5 ms and a release of 30 ms, a note of 14 ms scales both by 0.4,
            // to 2 and 12 ms.
            double s = double(n) / (attack + release);
            attack *= s, release *= s;
        }
        const double amp = std::clamp(note.velocity, 0.0, 127.0) / 127.0 * part.volume;
        const double f0 = keyHz(note.key);
        Filter filter(mode, part.q);
        Noise noise{seed};
        double phase = 0, freq = f0, level = 1;
        for (size_t i = 0; i < n; ++i) {
            // Pitch and filter are refreshed every 16 samples to spare the costly exp2 and tan
            // calls. Sample 0 is included, which tunes the filter before its first use.
            if (i % 16 == 0) {
                // The bend follows the share of the note played, so it spreads over the whole note
                // whatever its length.
                double t = double(i) / SAMPLE_RATE, semis = part.bend * double(i) / double(n);
                if (part.vibratoDepth > 0) semis += part.vibratoDepth * std::sin(2 * kPi * part.vibratoRate * t);
                freq = std::min(f0 * std::exp2(semis / 12), 0.45 * SAMPLE_RATE);
                if (filtered) filter.tune(freq * std::exp2(part.cutoff / 12));
            }
            const double dt = freq / SAMPLE_RATE;
            double s = 0;
            switch (wave) {
                case Wave::Sine: s = std::sin(2 * kPi * phase); break;
                case Wave::Square:
                    s = (phase < 0.5 ? 1 : -1) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                    break;
                case Wave::Triangle: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
                case Wave::Saw: s = 2 * phase - 1 - polyBlep(phase, dt); break;
                case Wave::Noise: s = noise.next(); break;
            }
            if (filtered) s = filter.run(s);
            double env = level;
            // With an attack of 0 this test fails at once, so nothing divides by zero; the release
            // below works the same way.
            if (double(i) < attack) env *= double(i) / attack;
            if (double(n - 1 - i) < release) env *= double(n - 1 - i) / release;
            level *= decayPerSample;
            size_t at = start + i;
            if (at >= frames) at %= frames;  // only a loop gets here
            // Added, not assigned: other notes and parts may already sound here. In a loop, a note
            // running past the end rings on over the start.
            out[at] += float(s * env * amp);
            phase += dt;
            phase -= std::floor(phase);
        }
    }
}

SoundPart asTones(const SoundPart& from) {
    SoundPart t;
    t.kind = SoundPart::Kind::Synth;
    t.volume = from.volume;
    t.notes = from.notes;
    if (from.kind == SoundPart::Kind::Drums) {
        // A drum's key picks its drum, low keys the deep ones: a band of noise from about
        // 150 Hz to 3 kHz.
        t.wave = "noise";
        t.filter = "bandpass";
        t.q = 1.5;
        t.attack = 1;
        t.release = 15;
        t.decay = 45;
        // Key 35 becomes 50 (about 147 Hz) and key 81 becomes 100.6 (about 2.7 kHz); keys outside
        // that range take the nearer end. With cutoff left at 0, the band sits on this pitch.
        for (auto& n : t.notes) n.key = 50 + std::clamp(n.key - 35, 0.0, 46.0) * 1.1;
        return t;
    }
    const int p = from.instrument;
    // Programs 16 to 23 and 40 to 95 hold their level while the note lasts, except 45 to 47, which
    // in General MIDI are plucked or struck. Everything else dies away through decay.
    const bool held = (p >= 16 && p <= 23) || (p >= 40 && p <= 79 && p != 45 && p != 46 && p != 47) || (p >= 80 && p <= 95);
    t.wave = "triangle";
    if (held) {
        t.attack = 25;
        t.release = 80;
        t.vibratoRate = 5;
        t.vibratoDepth = 0.08;
    } else {
        t.attack = 3;
        t.release = 40;
        t.decay = 300;
    }
    return t;
}

void finishSequence(const SoundDef& def, Pcm& pcm) {
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::abs(s));
    const double target = std::clamp(def.volume, 0.0, 0.98);
    // A silent mix is left alone, as its peak of 0 cannot be divided by. Otherwise a peak of 2
    // with volume 0.5 gives a gain of 0.25, so part volumes matter only relative to each other.
    if (peak > 0) {
        const float gain = float(target / peak);
        for (float& s : pcm) s *= gain;
    }
    if (def.loop || pcm.empty()) return;  // a loop's ends meet: fading them would dip each round
    // Raised-cosine fades: 3 ms in (the very first sample silent), 12 ms out to silence.
    const size_t in = std::min<size_t>(3 * SAMPLE_RATE / 1000, pcm.size() / 2);
    // Each fade is capped at half the sound, so in a very short one they meet but do not overlap.
    const size_t out = std::min<size_t>(12 * SAMPLE_RATE / 1000, pcm.size() / 2);
    for (size_t i = 0; i < in; ++i) pcm[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
    for (size_t i = 0; i < out; ++i)
        pcm[pcm.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
}

}  // namespace media
}  // namespace rt
