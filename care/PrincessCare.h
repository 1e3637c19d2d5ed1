#pragma once
// The princess face-care game of root frame 8 ("person1"): soap and the first wash, two
// pimple tools, the bow, the cream, two cucumbers with the alarm clock and the second wash,
// the mouth mask, tweezers, brow pencil and lipstick, then Next to the princess screen. Its
// handlers and the state each entry resets are root members (define() adds the handlers).
#include <array>
#include <string>

#include "care/CareKit.h"

namespace game {

class PrincessCare {
  public:
    explicit PrincessCare(game::Main& root);
    void define();
    void reset();  // a new visit: no tool held or done, the step and counters at their start
    CareKit kit;

    // --- the state of a visit, root members
    game::Member<int> nxt{&kit.root, "nxt", 1};  // shared with the horse care game
    game::Member<int> str1{&kit.root, "str1", 0}, cnt{&kit.root, "cnt", 1},
        obj1_inc{&kit.root, "obj1_inc", 0}, obj2_inc{&kit.root, "obj2_inc", 1},
        obj3_inc{&kit.root, "obj3_inc", 1};
    game::Member<bool> first_fin1{&kit.root, "first_fin1"}, first_fin2{&kit.root, "first_fin2"};
    game::MemberFamily<bool> a{&kit.root, "a", 28}, z{&kit.root, "z", 18};

    void person_start_fun();
    void water_fun();
    void twel_fun();
    void bow_fun();
    void objclick_fun(const rt::Ref<rt::DisplayObject>& tool);
    void waterclick_fun();
    void towelclick_fun();
    void bowclick_fun();
    // The layer the water washes at this step (its soap or its cream), or none.
    const char* washLayer() const;
    void water_move_fun();
    void towel_move_fun();
    void water_relese_fun();
    void towel_relese_fun();
    void water_tween_fun();
    void towel_tween_fun();
    void obj_fin_fun();
    void obj_fin_fun1();
    void obj1_tween();
    void obj2_twen();
    void buts_twen();
    void obj4_tween();
    void obj5_twen();
    void obj8_tween();
    void obj9_tween();
    void obj10_tween();
    void clock_final_fun();
    void cuk_final_fun();
    void obj7_twen();
    void mouse_mask_fun();
    void bowel_fun();
    void next_obj_fun1();
    void next_obj_fun2();
    void voice_sound();
    void backfun3();

  private:
    game::Main& root_;
    int tool_ = 0;
    std::array<bool, 11> done_{};  // steps that have ended: their end runs once
    std::array<bool, 2> washed_{}, dried_{};

    void rub();
    void release();
    void dropCucumber();
    void dropMask();
    void miss();
    void complete(void (PrincessCare::*then)());
    void water1_fun();
    void water_final_fun();
    void towel_retun_fun();
    void towel_final_fun();
    void obj_next_fun1();
    void obj_next_fun2();
    void objcom_fun();
    void stopHandlers();
    void showHand(const std::string& hand, double x, double y);
    void effect();
    std::string toolName(int k) const { return "obj" + std::to_string(k); }
};

}  // namespace game
