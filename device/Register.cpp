/*
 * Ties three clip classes to their library symbols and gives the boot controller a maker that
 * wraps the advert object it is handed in a NetworkInfoState.
 */
#include "device/Register.h"

#include "consent/BootUp.h"
#include "device/AdMobAsV3.h"
#include "device/LeaveUi.h"
#include "device/Loading.h"
#include "device/NetworkInfoState.h"
#include "device/RateUsBtn.h"

namespace game {

void registerDeviceClasses(rt::ClassRegistry& classes) {
    classes.registerClass<RateUsBtn>(RateUsBtn::SYMBOL);
    classes.registerClass<Loading>(Loading::SYMBOL);
    classes.registerClass<LeaveUi>(LeaveUi::SYMBOL);
    BootUp::setNetworkStateFactory([](const rt::Value& adMob) -> rt::Ref<rt::Object> {
        return rt::make<NetworkInfoState>(adMob.as<AdMobAsV3>());
    });
}

}  // namespace game
