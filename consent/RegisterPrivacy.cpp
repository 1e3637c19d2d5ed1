/*
 * Hands the registry each class together with the SYMBOL that the class itself declares, so a
 * symbol's name is written in one place only.
 */
#include "consent/RegisterPrivacy.h"

#include "consent/BtnConfig.h"
#include "consent/PrivacyBottomBar.h"
#include "consent/PrivacyView.h"

namespace game {

void registerPrivacyClasses(rt::ClassRegistry& registry) {
    registry.registerClass<PrivacyView>(PrivacyView::SYMBOL);
    registry.registerClass<PrivacyBottomBar>(PrivacyBottomBar::SYMBOL);
    registry.registerClass<BtnConfig>(BtnConfig::SYMBOL);
    registry.registerClass<PrivacyHolder>(PrivacyHolder::SYMBOL);
}

}  // namespace game
