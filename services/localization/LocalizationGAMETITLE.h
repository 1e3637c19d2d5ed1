#pragma once
// The game's localization class: the engine with the game's 27 language files, its text keys
// and the language menu. The root makes one object of its own (LOC); INS is the shared one.
#include <string>
#include <vector>

#include "services/localization/Localization.h"
#include "services/localization/TextKeys.h"

namespace game {

class LocalizationGAMETITLE : public Localization {
  public:
    static inline const std::string FILE_PREFIX = "LocalizationGAMETITLE_";
    static inline const std::string CLASS_NAME = "LocalizationGAMETITLE";

    // Adds the 27 rows with their files, chooses the language (and stores it), then sets the
    // reserve to row 0's file.
    LocalizationGAMETITLE();

#define GLIM_KEY(name) static inline const std::string name = #name;
    GLIM_GAME_TEXT_KEYS(GLIM_KEY)
#undef GLIM_KEY

    // Every key, in the order of the class.
    static const std::vector<std::string>& keys();
    // The keys that screens write (each language file holds a text for them).
    static const std::vector<std::string>& usedKeys();

    // The shared object of the current runtime, made at the first read of either.
    static const rt::Ref<LocalizationGAMETITLE>& INS();
    static const rt::Ref<LocalizationGAMETITLE>& instance() {
        return INS();
    }
};

}  // namespace game
