#pragma once
// The clips a care stage engine is built from: targets that answer the engine when their
// animation reaches a given frame, the tap game inside the second target of stage frame 15,
// the drag game of stage frame 17, the tool panel, the praise bubble, the horse with its idle
// timer, the ear view and the pictures that follow the chosen horse. Each finds its engine as
// the stage's `bgclip` and calls it only while that engine is its own.
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/utils/Member.h"

namespace game {

class CareStage;

// The engine a clip belongs to, while it is the one the stage shows; null otherwise.
CareStage* careEngineOf(const rt::DisplayObject* clip);
// Plays "starmc" (or another bridge sound) through the root, when there is one.
void careRootSound(const rt::DisplayObject* clip, const std::string& soundId);

// A target: waits on frame 1 with its marker `target1` hidden until the engine moves it.
class CareTarget : public rt::MovieClip {
  public:
    CareTarget();

  protected:
    // Frame f stops the clip, plays "starmc" when asked and calls the engine's callback.
    void stopAt(int f, bool star, void (CareStage::*callback)() = nullptr);
};

// place11: first target of the first tool; frame 17 hands the tool back.
class Symbol137_4129 : public CareTarget {
  public:
    Symbol137_4129();
};

// place21: waits on frame 7 for its tap game, reports at frame 11.
class Symbol138_4135 : public CareTarget {
  public:
    static constexpr int TAP_WAIT = 7;
    Symbol138_4135();
};

// place31 (or the plate): the time sound at 26, reports at 121.
class Symbol139_4092 : public CareTarget {
  public:
    Symbol139_4092();
};

// plate (or place31): reports at 20, silent.
class Symbol49_4134 : public CareTarget {
  public:
    Symbol49_4134();
};

// A rubbed target of 40 frames: "starmc" on reaching 40.
class Symbol10copy4_4221 : public CareTarget {
  public:
    Symbol10copy4_4221();
};

// A target of 80 frames, silent at 40, "starmc" at 80.
class Symbol143_4232 : public CareTarget {
  public:
    Symbol143_4232();
};

// place51: the ear's target; reports at 9, its last frame is the groomed ear.
class Symbol141_4197 : public CareTarget {
  public:
    Symbol141_4197();
};

// The three spray spots of the ear view: report at 80.
class Symbol90copy3_4228 : public CareTarget {
  public:
    Symbol90copy3_4228();
};

// The two rub spots of the ear view: "starmc" at 20, nobody called.
class Symbol144_4222 : public CareTarget {
  public:
    Symbol144_4222();
};

// The ear view: frames 1 to 19 show each horse's ear, 20 the magnified view.
class Symbol51_4220 : public rt::MovieClip {
  public:
    static constexpr int MAGNIFIED = 20;
    Symbol51_4220();
};

// The tap game: four gems armed at frames 14, 34, 49 and 54; the fourth press plays the
// holding target on 2000 ms later.
class Symbol3copy9_4138 : public rt::MovieClip {
  public:
    static constexpr double PLAY_ON_MS = 2000;
    Symbol3copy9_4138();
    ~Symbol3copy9_4138() override;
    Member<int> clickfun{this, "clickfun", 0};
    bool armedGem(int n) const;
    bool playOnPending() const { return m_delay != 0; }

  private:
    void arm(int n);
    void fffun(int n);
    void fun1();
    void cancel();
    unsigned m_delay = 0;
};

// place101: the drag game of six pieces (frames 19 to 24), then the second phase to 136.
class Symbol11copy3_4104 : public CareTarget {
  public:
    static constexpr int PIECES = 6;
    Symbol11copy3_4104();
    Member<int> str{this, "str", 0};
    Member<int> str1{this, "str1", 0};
    Member<rt::Ref<rt::DisplayObject>> dummy_mc{this, "dummy_mc"};
    void itemfun1(int n);
    void itemfuns1();

  private:
    void arm();
    void endPieces();
};

// The tool panel: six pages of two tools each; entering a page hides its ticks.
class CarePanel : public rt::MovieClip {
  public:
    CarePanel(int lastPageFirst);
};
class Symbol19copy3_4330 : public CarePanel {
  public:
    Symbol19copy3_4330() : CarePanel(11) {}
};
class Symbol19copy2_4393 : public CarePanel {
  public:
    Symbol19copy2_4393() : CarePanel(10) {}
};

// The praise bubble: six frames of localized praise, each written when the frame is entered.
class Symbol1copy5_4329 : public rt::MovieClip {
  public:
    static const char* const KEYS[6];
    Symbol1copy5_4329();
};

// Six frames without text; each entry restarts its `anim`.
class Symbol1copy30_4238 : public rt::MovieClip {
  public:
    Symbol1copy30_4238();
};

// A picture with one frame per horse: shows the chosen horse.
class HorseFramePicture : public rt::MovieClip {
  public:
    HorseFramePicture();
};
class Symbol2copy7_3878 : public HorseFramePicture {};
class Symbol37_4136 : public HorseFramePicture {};
class Yuanjian7_4562 : public HorseFramePicture {};
class Mazhang_3806 : public HorseFramePicture {};

// The idle timer: at frame 60 the horse takes its idle pose while the root's stayval1 is 1.
class anim001_4240 : public rt::MovieClip {
  public:
    static constexpr int LAST = 60;
    anim001_4240();
};

// The gem sound trigger `sudCtrl`: every entry into frame 2 plays "gems" once.
class dfdf_4391 : public rt::MovieClip {
  public:
    dfdf_4391();
};

// A tool animation: played from 2, back to 1 at 15.
class Symbol140_4271 : public rt::MovieClip {
  public:
    Symbol140_4271();
};

}  // namespace game
