#include "shell/dressup/RegisterDressUp.h"

#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Foresight.h"
#include "runtime/timeline/Library.h"
#include "shell/MainHooks.h"
#include "shell/ScreenClips.h"
#include "shell/dressup/BackgroundButton.h"
#include "shell/dressup/HorseCartoon.h"
#include "shell/dressup/PageArrows.h"
#include "shell/dressup/PartLayer.h"
#include "shell/dressup/ResetDialog.h"
#include "shell/dressup/SkinColour.h"
#include "shell/dressup/Wardrobe.h"
#include "shell/dressup/WardrobeItem.h"

namespace game {

void registerDressUpClasses(rt::ClassRegistry& classes) {
    std::vector<std::string> items;
    for (const auto& [figure, parts] : {std::pair{std::string("DressPrincess"), 9}, {std::string("DressHorse"), 6}}) {
        for (int k = 1; k <= parts; ++k) {
            std::string n = std::to_string(k);
            classes.registerClass<PartLayer>(figure + "Part" + n);
            classes.registerClass<WardrobeItem>(figure + "Item" + n);
            classes.registerClass<WardrobeItem>(figure + "Icon" + n);
            items.push_back(figure + "Item" + n);
            items.push_back(figure + "Icon" + n);
        }
        classes.registerClass<Wardrobe>(figure + "Wardrobe");
    }
    // Each wardrobe item and tab icon adds its thumbnail by code: told to the renderer's
    // foresight, a studio's thumbnails are drawn ahead with the rest of its screen.
    mainHooks().extendRoot.push_back([items](Main&) {
        rt::Foresight& foresight = rt::Runtime::current().foresight();
        for (const std::string& item : items)
            foresight.addedByCode(item, [item](const std::string& name) {
                const rt::SymbolDef* s = rt::Runtime::current().library().find(item);
                return s ? WardrobeItem::thumbnailSymbol(*s, name) : std::string();
            }, rt::Matrix{});
    });
    classes.registerClass<PartLayer>("DressPrincessPart1n");
    classes.registerClass<PageArrows>(PageArrows::PRINCESS);
    classes.registerClass<PageArrows>(PageArrows::HORSE);
    classes.registerClass<ResetDialog>(ResetDialog::SYMBOL);
    classes.registerClass<BackgroundButton>(BackgroundButton::SYMBOL);
    classes.registerClass<SkinColour>(SkinColour::SYMBOL);
    classes.registerClass<HorseCartoon>(HorseCartoon::SYMBOL);
    // Captions write their key on their first frame, as the shell's labels do.
    for (const char* caption :
         {"EL_528_5238_1709", "EL_619_7379_1710", "EL_619_7379_1710copy", "DressLoadCaption"})
        classes.registerClass<ShellLabel>(caption);
    // A lock overlay lets taps through to the item under it.
    classes.registerClass<PassThrough>("DressWardrobeLock");
}

}  // namespace game
