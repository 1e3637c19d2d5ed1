#pragma once
// A sound as the clip library defines it (notes synthesised into a tone), and SoundSource, where
// sounds are found by class name. The library (timeline/) is the source and the runtime hands it
// over (Runtime::sounds()), so this folder needs nothing from the timeline.
#include <string>
#include <utility>
#include <vector>

namespace rt {

struct SoundDef {
    // A synthesised tone: notes as frequency (Hz) and length (ms).
    std::vector<std::pair<double, double>> notes;
    std::string wave = "sine";
    double volume = 0.5;
};

class SoundSource {
  public:
    // The definition of the sound symbol of that class name; null when there is no such sound.
    virtual const SoundDef* findSound(const std::string& className) const = 0;

  protected:
    ~SoundSource() = default;
};

}  // namespace rt
