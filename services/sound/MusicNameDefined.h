/*
 * Gives code a constant for each library sound name, in the form that MusicController's play calls
 * take.
 */
#pragma once
#include <string>

namespace game {

// Class names of the library sounds the horse game plays; several names share one sound.
struct MusicNameDefined {
    // These three constants hold the same text, and playSound() keeps a channel under its sound
    // name, so they also share one key: after playSound(BTN_show), stopSound(btn_click) stops that
    // same sound, and playing any of the three replaces the kept entry.
    static inline const std::string BTN_show = "pop";
    static inline const std::string btn_hide = "pop";
    static inline const std::string btn_click = "pop";
    static inline const std::string sprays = "sprays";
    static inline const std::string gemsSound = "gems";
    static inline const std::string effectsSound = "effects";
    static inline const std::string horsesound = "horsesound";
    static inline const std::string horsesoundjump = "horsesoundjump";
    static inline const std::string horsesoundleg = "horsesoundleg";
    static inline const std::string starmc = "starmc";
    static inline const std::string timesound = "timesound";
    static inline const std::string wat1 = "wat1";
    // The text must match the library's class name, not the constant's: this one looks up
    // "camera", and HIT below looks up "nail".
    static inline const std::string music_print = "camera";
    static inline const std::string BROOM = "broom";
    static inline const std::string HORSE_SHOE = "horseShoe";
    static inline const std::string GLASS = "glass";
    static inline const std::string PET_SOUND = "petSound";
    static inline const std::string LOVE = "loveSound";
    static inline const std::string FLYER = "flyerSound";
    static inline const std::string ADD_GOLD = "addGoldSound";
    static inline const std::string HIT = "nail";
    static inline const std::string EXCELLENT = "excellent";
    static inline const std::string GREAT = "great";
    static inline const std::string GREAT_JOB = "greatJob";
    static inline const std::string VERY_NICE = "veryNice";
    static inline const std::string PET_DRINK = "petDrink";
    static inline const std::string PET_RUN = "petRun";
    static inline const std::string PET_JUMP = "petJump";
};

}  // namespace game
