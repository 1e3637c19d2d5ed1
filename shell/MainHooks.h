#pragma once
// Where the game folders that build on the shell plug into the root clip. The shell never
// includes engine/ or care/: their register...Classes functions (called from app/main.cpp's
// registerGame hook, before the root is made) fill this table of the current runtime.
//
//   // engine/Register.cpp
//   game::mainHooks().createHorseGame = [](game::Main& root) -> rt::Ref<rt::DisplayObject> {
//       return rt::make<Horse_GameMain>();
//   };
//   // care/Register.cpp
//   game::mainHooks().extendRoot.push_back([](game::Main& root) {
//       root.defineMember("backfu51", [&root](const std::vector<rt::Value>& args) { ...; return rt::Value();
//       });
//   });
//
// Contracts:
// - createHorseGame runs on each entry of root frame 11 ("game2_play"); the root keeps the
//   result as `mn3`, adds it as its child and, when the game is left (the ending's Replay:
//   root.remove_game1(); the home button: remove_game4()), calls its member "reset_funccc"
//   and removes it. The controller gives its stage clip as its member "m_main" (get), whose
//   child "music_mc1" the sound switch keeps in step. Unset: frame 11 shows no game.
// - extendRoot functions run in order at the end of the root's construction, after the
//   shell's own members: they add root members. The care games define their state and their
//   operations, among them "backfu51", "backfun3", "start_fun", "strightClik_fun" and
//   "person_start_fun" (root frames 7 and 8 call them by name, with the pressed object as the
//   first argument).
#include <functional>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace game {

class Main;

struct MainHooks {
    std::function<rt::Ref<rt::DisplayObject>(Main& root)> createHorseGame;
    std::vector<std::function<void(Main& root)>> extendRoot;
};

// The table of the current runtime.
MainHooks& mainHooks();

}  // namespace game
