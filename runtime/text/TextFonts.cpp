#include "runtime/text/TextFonts.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace rt::text {

const std::vector<std::string_view>& gameFontFamilies() {
    static const std::vector<std::string_view> families = {
        "Noto Sans",
        "Noto Serif",
        "Noto Sans Mono",
        "Noto Sans Arabic",
        "Noto Sans Hebrew",
        "Noto Sans Thai",
        "Noto Sans Devanagari",
        "Noto Sans CJK SC",
        "Noto Sans CJK TC",
        "Noto Sans CJK HK",
        "Noto Sans CJK JP",
        "Noto Sans CJK KR",
        // Arrows, stars, shapes and dingbats that players' texts and menus may hold.
        "Noto Sans Symbols",
        "Noto Sans Symbols2",
    };
    return families;
}

namespace {

// The system's font folders and caches, as Debian's configuration names them; only the chosen
// families are taken from them. Fonts without an italic or bold face are slanted or emboldened,
// as the system's configuration does, and the generic names lead to the base faces.
std::string configXml() {
    std::string x =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
        "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>\n"
        "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
        "<cachedir>~/.fontconfig</cachedir>\n<selectfont><acceptfont>\n";
    for (auto f : gameFontFamilies())
        x += "<pattern><patelt name=\"family\"><string>" + std::string(f) + "</string></patelt></pattern>\n";
    x += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont>\n";
    for (auto [generic, face] : {std::pair{"sans-serif", "Noto Sans"}, std::pair{"sans", "Noto Sans"},
                                 std::pair{"serif", "Noto Serif"}, std::pair{"monospace", "Noto Sans Mono"}})
        x += std::string("<alias><family>") + generic + "</family><prefer><family>" + face +
             "</family></prefer></alias>\n";
    // The family list alone picks the faces (the text engine puts a language's own faces first),
    // so every request asks fontconfig with one language: requests that differ only in language
    // then share Pango's match and sort of the fonts, which a language menu repeated 27 times
    // a size. The language still shapes the text and breaks its lines.
    x += "<match target=\"pattern\"><edit name=\"lang\" mode=\"assign_replace\"><string>en</string></edit></match>\n";
    x += "<match target=\"font\"><test name=\"slant\"><const>roman</const></test>"
         "<test target=\"pattern\" name=\"slant\" compare=\"not_eq\"><const>roman</const></test>"
         "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix><double>1</double>"
         "<double>0.2</double><double>0</double><double>1</double></matrix></times></edit>"
         "<edit name=\"slant\" mode=\"assign\"><const>oblique</const></edit></match>\n"
         "<match target=\"font\"><test name=\"weight\" compare=\"less_eq\"><const>medium</const></test>"
         "<test target=\"pattern\" name=\"weight\" compare=\"more_eq\"><const>bold</const></test>"
         "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit>"
         "<edit name=\"weight\" mode=\"assign\"><const>bold</const></edit></match>\n"
         "</fontconfig>\n";
    return x;
}

bool hasFamily(FcConfig* config, const char* family) {
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
            if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    }
    return false;
}

FcConfig* makeConfig() {
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return nullptr;
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    std::string xml = configXml();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config) || !hasFamily(config, "Noto Sans")) {
        FcConfigDestroy(config);
        return nullptr;
    }
    // Current before any font map exists, so fontconfig never loads its own configuration.
    FcConfigSetCurrent(config);
    return config;
}

}  // namespace

FcConfig* gameFontConfig() {
    static std::once_flag once;
    static FcConfig* config = nullptr;
    std::call_once(once, [] { config = makeConfig(); });
    return config;
}

}  // namespace rt::text
