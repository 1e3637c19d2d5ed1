/*
 * Registers the script commands that act as the device around a game: network state, advert
 * outcomes, the consent answer, push payloads and the app's life cycle. Each handler checks its
 * words, throws an Error with a usage text when they do not fit, and otherwise calls the matching
 * platform service, looked up when the command runs and not at registration. Only adprobe keeps
 * state here: its adverts live in the current Runtime, so a show acts on the advert that an
 * earlier load created, and their events come back as trace lines.
 */
#include "runtime/platform/ScriptCommands.h"

#include <map>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/ScriptCommands.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Push.h"

namespace rt {

namespace {

using platform::AdKind;

// The count must match exactly, so extra words are refused as well as missing ones; handlers may
// index args freely after this.
void expectArgs(const std::vector<std::string>& args, size_t n, const char* usage) {
    if (args.size() != n) throw Error(std::string("usage: ") + usage);
}

// The probe's adverts, one per kind.
struct ProbeState {
    // Filled on demand by probeAd(), one entry for each kind that a script has used.
    std::map<AdKind, Ref<platform::AdObject>> ads;
};

// The match is exact and case-sensitive; an unknown word throws before probeAd() can create an
// entry for it.
AdKind kindOf(const std::string& word) {
    if (word == "interstitial") return AdKind::Interstitial;
    if (word == "rewarded") return AdKind::Rewarded;
    if (word == "rewardedInterstitial") return AdKind::RewardedInterstitial;
    throw Error("unknown advert kind \"" + word + "\" (interstitial, rewarded, rewardedInterstitial)");
}

// Creates the advert on the first request for its kind and returns the same one afterwards, so its
// listeners are attached once and each event is traced once.
Ref<platform::AdObject> probeAd(AdKind kind) {
    auto& probe = Runtime::current().state<ProbeState>();
    // A reference into the map, so the assignment below stores the advert. If creation throws, the
    // entry stays null and the next call tries again.
    auto& ad = probe.ads[kind];
    if (!ad) {
        // The game's own units, as the settings give them (the reward unit serves both
        // rewarded kinds where no rewarded-interstitial unit is set).
        const auto& units = platform::settings();
        std::string unit = kind == AdKind::Interstitial ? units.interstitialUnit
                           : kind == AdKind::Rewarded || units.rewardedInterstitialUnit.empty()
                               ? units.rewardedUnit
                               : units.rewardedInterstitialUnit;
        ad = platform::ads().createAd(kind, unit);
        std::string name = platform::adKindName(kind);
        for (const auto* type : {&platform::AdObject::LOADED, &platform::AdObject::FAILED_TO_LOAD,
                                 &platform::AdObject::SHOWN, &platform::AdObject::FAILED_TO_SHOW,
                                 &platform::AdObject::DISMISSED, &platform::AdObject::REWARD}) {
            // The name is captured by value because the listener outlives this call. substr(3)
            // cuts the first three characters of the event type, leaving the bare event word for
            // the trace; a type shorter than that would throw.
            ad->on(*type, std::string("adprobe"),
                   [name](Event& e) { rt::trace("@adprobe " + e.type().substr(3) + " " + name); });
        }
    }
    return ad;
}

}  // namespace

void registerPlatformScriptCommands() {
    registerScriptCommand("network",
                          [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
                              expectArgs(args, 1, "network on|off");
                              // Checked apart from the count, since the comparison below would
                              // otherwise take a misspelt word as off.
                              if (args[0] != "on" && args[0] != "off") throw Error("usage: network on|off");
                              platform::network().setReachable(args[0] == "on");
                          });
    registerScriptCommand("ad", [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
        expectArgs(args, 1, "ad fill|nofill|fail|dismiss|reward|close");
        // The first three words set how a load turns out, while the other three act on an advert
        // being shown, hence two different calls.
        const std::string& w = args[0];
        if (w == "fill" || w == "nofill" || w == "fail")
            platform::ads().scriptLoadOutcome(w);
        else if (w == "dismiss" || w == "reward" || w == "close")
            platform::ads().scriptShownAction(w);
        else
            throw Error("usage: ad fill|nofill|fail|dismiss|reward|close");
    });
    registerScriptCommand("consentform",
                          [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
                              expectArgs(args, 1, "consentform consent|refuse");
                              if (args[0] != "consent" && args[0] != "refuse")
                                  throw Error("usage: consentform consent|refuse");
                              platform::consent().scriptAnswer(args[0] == "consent");
                          });
    registerScriptCommand("push",
                          [](ScriptContext&, const std::vector<std::string>& args, const std::string& rest) {
                              // The payload is taken from the raw rest of the line, because args
                              // is split into words and JSON may hold spaces. A line with nothing
                              // but blanks is a usage error.
                              if (rest.find_first_not_of(" \t") == std::string::npos)
                                  throw Error("usage: push [select] JSON");
                              // What the payload holds is the game's to judge; the service only drops what no
                              // push service would carry (traced).
                              if (!args.empty() && args[0] == "select") {
                                  // Skips the word select, 6 letters long, and the blanks after
                                  // it: from a rest of "select {}" the cut leaves " {}", start is
                                  // 1 and the payload is "{}". Only the first occurrence is looked
                                  // for, so the same word inside the JSON does no harm.
                                  std::string payload = rest.substr(rest.find("select") + 6);
                                  size_t start = payload.find_first_not_of(" \t");
                                  if (start == std::string::npos) throw Error("usage: push select JSON");
                                  platform::push().select(payload.substr(start));
                              } else {
                                  // The result is ignored here, as it is for select(), so a
                                  // dropped payload does not stop the script.
                                  platform::push().receive(rest);
                              }
                          });
    registerScriptCommand("deactivate",
                          [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
                              expectArgs(args, 0, "deactivate");
                              platform::app().deactivate();
                          });
    registerScriptCommand("activate",
                          [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
                              expectArgs(args, 0, "activate");
                              platform::app().activate();
                          });
    registerScriptCommand("quit",
                          [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
                              expectArgs(args, 0, "quit");
                              platform::app().quit();
                          });
    registerScriptCommand("adprobe",
                          [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
                              if (args.size() == 1 && args[0] == "init") {
                                  auto& net = platform::ads();
                                  // Listening comes before initialise(), so the event is caught
                                  // however soon it is sent.
                                  net.on(platform::Adverts::INITIALISED, std::string("adprobe"),
                                         [](Event&) { rt::trace("@adprobe initialised"); });
                                  net.initialise();
                                  return;
                              }
                              // The return ends the command here; falling through would reach the
                              // usage error at the end.
                              if (args.size() == 2 && args[0] == "load")
                                  return probeAd(kindOf(args[1]))->load();
                              // A show without an earlier load is passed on too: probeAd() creates
                              // the advert and show() is called on it unloaded, which lets a
                              // script try that case.
                              if (args.size() == 2 && args[0] == "show")
                                  return probeAd(kindOf(args[1]))->show();
                              throw Error("usage: adprobe init | load KIND | show KIND");
                          });
}

}  // namespace rt
