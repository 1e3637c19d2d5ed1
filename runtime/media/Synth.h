#pragma once
// The sounds made without a soundfont: tones (the library's plain form), the synthesised voices
// of a note sequence (oscillators and noise through an envelope, a filter, a bend and a vibrato),
// and the tones that stand in for instruments when no soundfont can be opened. Every function
// here is pure and deterministic: the same definition gives the same samples.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/media/SoundDef.h"

namespace rt::media {

inline constexpr int SAMPLE_RATE = 22050;
inline constexpr double MAX_SOUND_MS = 600000;  // ten minutes

using Pcm = std::vector<float>;  // mono samples in -1..1

// Synthesises the tone form (notes as frequency and length) into samples.
std::shared_ptr<const Pcm> synthesise(const SoundDef& def);

// The whole samples a sound lasts: its length in ms, cut to ten minutes.
size_t framesOf(const SoundDef& def);

// Adds one synthesised part of a sequence into out (out.size() frames from the sound's start);
// a loop's notes that run past its end go on from its start. stopAsked, when given, is polled
// between notes.
void addSynthPart(const SoundPart& part, const SoundDef& def, Pcm& out, const std::atomic<bool>* stopAsked = nullptr);

// The part a soundfont would play, as tones: plucked or held by the instrument's family, drums
// as short bursts of filtered noise.
SoundPart asTones(const SoundPart& instrumentPart);

// The last step of every sequence: scaled so that its peak is the definition's volume (below full
// scale), and, unless it loops, faded over its first and last milliseconds.
void finishSequence(const SoundDef& def, Pcm& pcm);

}  // namespace rt::media
