#pragma once
// Library clips that play the shell's sounds, each only while the sound switch shows frame 1.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

// The star burst (tugyiiucopy7_1825): plays through once when it comes on screen; frame 2
// plays starSound; frame 13 stops.
class StarBurst : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "tugyiiucopy7_1825";
    StarBurst();
};

// The sparkle (zzdhfgkcopy4_1785): plays through once; frame 3 plays sparkSound; frame 31 stops.
class Sparkle : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "zzdhfgkcopy4_1785";
    Sparkle();
};

// The two reaction clips of the horse: they rest on frame 1; played from frame 2 by their
// owner, frame 2 plays horse3Sound (the first) or horse4Sound (the second), then they play
// on to their last frame and stop back on frame 1. Their class names are not Latin.
class HorseReaction : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL_3 = "马儿反应一";
    static inline const std::string SYMBOL_4 = "马儿反应二";
    explicit HorseReaction(int sound);
};
class HorseReaction3 : public HorseReaction {
  public:
    HorseReaction3() : HorseReaction(3) {}
};
class HorseReaction4 : public HorseReaction {
  public:
    HorseReaction4() : HorseReaction(4) {}
};

}  // namespace game
