// Language files: the bytes decoded (byte order marks, UTF-16, UTF-8) and the text read into a
// dictionary.
#include "services/localization/LocLanguage.h"
#include "services/localization/LocalizationDictionary.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    game::LocalizationDictionary dic;
    dic.parseAndFillDic(game::decodeLanguageFile(fuzz::bytes(data, size), "fuzz"));
    return 0;
}
