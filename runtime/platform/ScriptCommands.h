#pragma once
// Script commands of the device layer: network on|off, ad fill|nofill|fail|dismiss|reward|close,
// push JSON, deactivate, activate, quit; and adprobe, a stand-in advert caller for tests of
// the simulated network (adprobe init | load KIND | show KIND, KIND interstitial, rewarded or
// rewardedInterstitial), which traces each event it receives as "@adprobe EVENT KIND".
namespace rt {

void registerPlatformScriptCommands();

}  // namespace rt
