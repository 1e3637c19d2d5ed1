#pragma once
// The small library clips of the shell's screens, each a timeline clip with a frame script of
// its own. The labels are one class for many symbols: the symbol's extra data gives the text
// key and the rest, for example
//   "EL_096_9170_643": {"extra": {"key": "IDS_TR_PLAY", "lines": 2, "stop": true,
//                                 "handCursor": true, "rootPointer": true}, ...}
// and the clip writes the key into its child text field `txt` through the root's locTx
// (upper case, setY) when it shows its first frame.
#include <string>
#include <vector>

#include "runtime/timeline/MovieClip.h"

namespace game {

// Label clips and button clips with a label: extra {key, lines, stop, handCursor, rootPointer}.
class ShellLabel : public rt::MovieClip {
  public:
    // The symbols that are label clips.
    static const std::vector<std::string>& symbols();
    ShellLabel();
};

// The home button (ioll_1312): a press calls the root's mcc_func.
class HomeButton : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "ioll_1312";
    HomeButton();
};

// The holder of the language menu (EL_225_1835_645): on its first frame it takes the root's
// menu (LOC.mcComboBox), which is one object, so the holder that ran last shows it.
class LangMenuHolder : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "EL_225_1835_645";
    LangMenuHolder();
};

// The input-blocking transition (dtuftyicopy2_1315): when played, its frame 2 shows the
// root's hide_mc and its frame 11 hides it again; it stops on frames 1 and 12.
class InputBlockTransition : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "dtuftyicopy2_1315";
    InputBlockTransition();
};

// A random picture (sprite300_2653): on its first frame it shows one of its frames, each
// equally likely, and stops there.
class RandomPicture : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "sprite300_2653";
    RandomPicture();
};

// An invisible clip (blank11_4435, also the screens' marker children): alpha 0 on frame 1.
class BlankClip : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "blank11_4435";
    BlankClip();
};

// A hit area (hit_3043): the hand cursor.
class HitArea : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "hit_3043";
    HitArea();
};

// A pass-through overlay (sagedxg_4255, and the overwrite question's dim cover, which must let
// presses reach the slots beneath it): neither it nor its children take the pointer.
class PassThrough : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "sagedxg_4255";
    static inline const std::string DIM_SYMBOL = "DressOverwriteDim";
    PassThrough();
};

}  // namespace game
