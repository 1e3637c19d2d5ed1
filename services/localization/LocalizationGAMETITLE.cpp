/*
 * Builds the game's localization engine from the language table, keeps one shared copy in the
 * current runtime's state, and lists the text keys.
 */
#include "services/localization/LocalizationGAMETITLE.h"

#include "runtime/core/Runtime.h"

namespace game {

namespace {
struct SharedGameLocalization {
    rt::Ref<LocalizationGAMETITLE> ins;
};
}  // namespace

// Table order matters: the stored row number indexes these rows, and without a valid one the last
// row sharing the code wins.
LocalizationGAMETITLE::LocalizationGAMETITLE() : Localization(2, MENU_ALIGNMENT_LEFT) {
    for (const auto& row : languageTable())
        addLanguage(readLanguageFile(FILE_PREFIX + row.fileSuffix), row.iconLabel, row.code, row.nativeName);
    loadCookiesOrUseOSlangOrSetDefault();
    // The reserve is the first row's file, whatever language was chosen. It can follow the choice
    // because no field is bound yet for changeLang to rewrite.
    if (!_arrLang.empty()) setReserveDictionary(_arrLang.front()->strFile);
}

// Stringizes each name in the macro list, once, on the first call.
const std::vector<std::string>& LocalizationGAMETITLE::keys() {
    static const std::vector<std::string> all = {
#define GLIM_KEY(name) #name,
        GLIM_GAME_TEXT_KEYS(GLIM_KEY)
#undef GLIM_KEY
    };
    return all;
}

const std::vector<std::string>& LocalizationGAMETITLE::usedKeys() {
    static const std::vector<std::string> used = {
        IDS_TR_PLAY,
        IDS_TR_MORE_GAMES,
        IDS_TR_NEXT,
        IDS_TR_SHOW,
        IDS_TR_RESET,
        IDS_TR_REPLAY,
        IDS_TR_SAVE,
        IDS_TR_LOAD,
        IDS_TR_BACK,
        IDS_TR_RANDOM,
        IDS_TR_YES,
        IDS_TR_NO,
        IDS_TR_OVERWRITE,
        IDS_TR_CHOOSE_A_SLOT,
        IDS_TR_UNLOCK_ITEMS_REWARD_ADS,
        IDS_TR_UNLOCK_LEVEL_REWARD_ADS,
        IDS_TR_LOADING,
        IDS_TR_PLEASE_WAIT,
        IDS_TR_START,
        IDS_TR_GAME_OVER,
        IDS_TR_PLAY_AGAIN,
        IDS_TR_TRY_AGAIN,  // the parental task's wrong-answer notice
        IDS_TR_WELL_DONE,
        IDS_TR_RATE_US,
        IDS_TR_RATE_AND_COMMENT,
        IDS_TR_RATE_NOW,
        IDS_TR_NOT_NOW,
        IDS_TR_DO_NOT_ASK_AGAIN,
        IDS_TR_EXIT_THE_GAME,
        IDS_TR_OK,
        IDS_TR_RESUME_THE_GAME,
        IDS_TR_FANTASTIC,
        IDS_TR_FABULOUS,
        IDS_TR_NICE,
        IDS_TR_AMAZING,
        IDS_TR_AWESOME,
        IDS_TR_EXCELLENT,
    };
    return used;
}

const rt::Ref<LocalizationGAMETITLE>& LocalizationGAMETITLE::INS() {
    auto& shared = rt::Runtime::current().state<SharedGameLocalization>();
    // The slot stays empty until the constructor returns, so nothing the constructor runs may call
    // INS(): it would start building a second engine.
    if (!shared.ins) shared.ins = std::make_shared<LocalizationGAMETITLE>();
    return shared.ins;
}

}  // namespace game
