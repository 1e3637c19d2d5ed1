#pragma once
// The horse-care game of root frame 7 ("horse1"): eight pieces of trash into the bin, the
// fade, then the body (water, soap, rinse, coat tool, mane, tail, spray), the mouth (two drop
// tools and the toothbrush) and the hoof (six drops and the wheel, cleaning, towel, rasp,
// six nails from the plate, the hammer) and the Next button. Its handlers and the state each
// entry resets are root members (define() adds the handlers).
#include <array>
#include <string>

#include "care/CareKit.h"

namespace game {

class HorseCare {
  public:
    explicit HorseCare(game::Main& root);
    void define();  // the game's root members
    void reset();   // a new visit: no tool held or done, the passages and counters at their start
    CareKit kit;

    // --- the state of a visit, root members: the step, the passages and the counters
    game::Member<int> nxt{&kit.root, "nxt", 1};
    game::Member<int> count1{&kit.root, "count1", 0}, count{&kit.root, "count", 1},
        count2{&kit.root, "count2", 1};
    game::Member<bool> horse_dec{&kit.root, "horse_dec"}, first_fin{&kit.root, "first_fin"},
        second_fin{&kit.root, "second_fin"}, third_fin{&kit.root, "third_fin"},
        third_twn{&kit.root, "third_twn"}, first_lev{&kit.root, "first_lev"},
        second_lev{&kit.root, "second_lev"}, third_lev{&kit.root, "third_lev"};
    game::Member<int> item1_inc{&kit.root, "item1_inc"}, item2_inc{&kit.root, "item2_inc"},
        item3_inc{&kit.root, "item3_inc"}, item8_inc{&kit.root, "item8_inc"},
        item12_inc{&kit.root, "item12_inc"};
    game::Member<rt::Value> nail_arrX{&kit.root, "nail_arrX"}, nail_arrY{&kit.root, "nail_arrY"};
    game::Member<int> str1{&kit.root, "str1", 0};  // shared with the face-care game

    // trash
    void start_fun();  // the trash pieces still out are armed for a press
    void strightClik_fun(const rt::Ref<rt::DisplayObject>& piece);
    void trase_relese();
    void check_fun();
    void nxt_level_fun();
    // body scene
    void water_fun1();
    void watertaken_fun();
    void water_handle_move_fun();
    void water_handle_relese_fun();
    void water_tween(int endFrame);
    void water_fin_fun();
    void start_fun1();
    void objtaken_fun(const rt::Ref<rt::DisplayObject>& tool);
    void item_fin_fun();
    void item_fin_fun1();
    void item1_tween();
    void item2_tween();
    void item3_tween();
    void item4_tween();
    // mouth and hoof scenes
    void next_fun1();
    void mouthclik_fun();
    void item5_twen();
    void item6_twen();
    void teeth_check();
    void next_fun2();
    void legclik_fun();
    void item8_twen();
    void item8_chfun1();
    void wheel_fin();
    void item9_tween();
    void item10_tween();
    void item11_tween();
    void next_fun11();
    void Nail_fix_fun();
    void Nail_Clik_fun(const rt::Ref<rt::DisplayObject>& nail);
    void Nail_relese_func1();
    void item12_twen();
    void item12_chfun1();
    void backfu51();
    void nextClik_fun();

  private:
    game::Main& root_;
    game::Member<std::string> str_;  // "str": the trash piece or plate nail held
    int tool_ = 0;                   // the tool on `dum` (its number, as str1)
    std::array<bool, 13> done_{};    // tools whose step has ended: their end runs once

    void rub();
    void release();
    void drop();
    // A rub step reached its end: the tool goes home done (at once when it is not held).
    void complete(const char* soundStop, bool hideBar);
    void dropTaken(const std::string& spot, const char* counter, const char* sound);
    void dropMiss();
    void spotDone(int counter, int total, void (HorseCare::*done)());
    void item5_chfun1();
    void item6_chfun1();
    void item7_done();
    void item9_move();
    void item10_move();
    void item11_move();
    void item7_move();
    void Nail_check_fun();
    void nail_reverse(int nail);
    void doneFollowUp(int k);
    void showHand(const std::string& hand, double x, double y);
    void stopHandlers();
    std::string toolName(int k) const { return "obj" + std::to_string(k); }
};

}  // namespace game
