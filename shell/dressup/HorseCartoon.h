#pragma once
// The horse screen's cartoon (cartoon_mc): a foal trots in and stops twice, at frame 20 for
// its carrot c_mc and at frame 127 for its apple s_mc. The player drags the item anywhere;
// let go, it flies to its spot (wz_mc, wz_mc1) with a back-out ease, its little animation
// plays and the cartoon goes on. The item is cached as a bitmap while it moves.
#include "runtime/events/Event.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

class HorseCartoon : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DressHorseCartoon";
    static constexpr int FIRST_STOP = 20, SECOND_STOP = 127;
    HorseCartoon();

    void cHandler1();
    void upHandler1();
    void okFun();
    void sHandler1();
    void upHandler();
    void okFun1();

  private:
    struct Piece {
        const char *item, *spot, *joy;
    };
    void wait(const Piece& piece, void (HorseCartoon::*down)(), void (HorseCartoon::*up)());
    void pickUp(const char* item);
    void letGo(const Piece& piece, void (HorseCartoon::*done)());
    void arrive(const Piece& piece);

    static constexpr Piece kCarrot{"c_mc", "wz_mc", "cCartoon_mc"}, kApple{"s_mc", "wz_mc1", "sCartoon_mc"};
};

}  // namespace game
