#pragma once
// Script commands of the device layer: network on|off, ad fill|nofill|fail|dismiss|reward|close,
// push JSON, deactivate, activate, quit; and adprobe, a stand-in advert caller for tests of
// the simulated network (adprobe init | load KIND | show KIND, KIND interstitial, rewarded or
// rewardedInterstitial, on the settings' advert units), which traces each event it receives
// as "@adprobe EVENT KIND" (EVENT: loaded, failedToLoad, shown, failedToShow, dismissed,
// reward) and "@adprobe initialised".
namespace rt {

void registerPlatformScriptCommands();

}  // namespace rt
