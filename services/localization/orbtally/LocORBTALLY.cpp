/*
 * Loads the publisher panel's languages into its engine and keeps one shared object in the state
 * of each runtime.
 */
#include "services/localization/orbtally/LocORBTALLY.h"

#include "runtime/core/Runtime.h"

namespace game {

namespace {
struct SharedOrbLocalization {
    rt::Ref<LocORBTALLY> ins;
};
}  // namespace

LocORBTALLY::LocORBTALLY() : LocalizationOrb(3, MENU_ALIGNMENT_CENTER) {
    for (const auto& row : languageTable())
        addLanguage(readLanguageFile(FILE_PREFIX + row.fileSuffix), row.iconLabel, row.code, row.nativeName);
    loadCookiesOrUseOSlangOrSetDefault();
    // The reserve is the file of the first row added; the test keeps front() from being read on an
    // empty list.
    if (!_arrLang.empty()) setReserveDictionary(_arrLang.front()->strFile);
}

const rt::Ref<LocORBTALLY>& LocORBTALLY::INS() {
    auto& shared = rt::Runtime::current().state<SharedOrbLocalization>();
    if (!shared.ins) shared.ins = std::make_shared<LocORBTALLY>();
    return shared.ins;
}

}  // namespace game
