/*
 * Connects the SDK to the start-up and consent code, which reach it through hooks instead of
 * calling it by name.
 */
#include "sdk/Register.h"

#include "consent/BootUp.h"
#include "consent/CtrlEU.h"
#include "sdk/AppGroup.h"
#include "sdk/OrbTally.h"
#include "sdk/banner/McOrbtallyBanner.h"
#include "sdk/banner/Orbtally.h"

namespace game {

void registerSdkClasses(rt::ClassRegistry& classes) {
    classes.registerClass<McOrbtallyBanner>(McOrbtallyBanner::SYMBOL);
    classes.registerClass<Orbtally>(Orbtally::SYMBOL);
    registerOrbtallyScriptCommand();
    auto& boot = BootUp::sdkHooks();
    // The hooks are assigned, not appended, and capture nothing, so they hold no reference to the
    // registry passed in.
    boot.appGroupInit = [] { AppGroup::init(); };
    boot.inited = [] { return OrbTally::inited(); };
    boot.scanInstalledGames = [](const std::string& appIds, const std::string& keys) {
        OrbTally::scanInstalledGames(appIds, keys);
    };
    CtrlEU::hooks().reloadStorageRights = [] { return OrbTally::reloadStorageRights(); };
}

}  // namespace game
