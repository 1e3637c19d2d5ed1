#pragma once
// The facade's process-wide state, one per runtime, shared by its two source files (the start
// and schedulers, the protocol). Not for other code: it reaches the facade through OrbTally.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/events/Event.h"
#include "runtime/net/URLLoader.h"
#include "runtime/time/Timer.h"
#include "sdk/Answers.h"
#include "sdk/StorageInstalledGames.h"
#include "sdk/moreapps/MoreGamesApp.h"

namespace game {

class InterstitialAds;

struct BannerBox {
    std::string type;
    double x = 0, y = 0, width = 0, height = 0;
    double cont_x = 0, cont_y = 0, cont_width = 0, cont_height = 0, thumb_size = 0;
};

// Owns the listeners of the SDK, so they end with the runtime's state.
struct OrbTallyState : rt::Object {
    rt::WeakRef<rt::DisplayObject> STAGE;
    bool haveInitData = false;
    std::string initKey;
    int initBannerVersion = 2, initBannerAlign = 0;

    bool inited = false;
    bool off = false;  // no valid game key: the SDK never starts
    std::string key;   // params.key, set at the start
    std::optional<BannerBox> box;
    std::string age = "-1";
    int getAuthLoaded = 0;
    int authSendings = 0;  // numbers the requests in the trace
    rt::Ref<rt::Timer> getAuthLoadTimer;
    int moreGameListloaded = -1;
    rt::Ref<rt::Timer> moreGameListloadTimer;
    int master_id = 0;
    bool moreGamesEnable = false;
    std::string moreGamesAppList;
    std::unique_ptr<StorageInstalledGames> storageInstalledGames;
    bool appDeactivatedNow = false;
    int bannerVersion = 2, bannerAlign = 0;
    rt::Ref<MoreGamesApp> moreGamesApp;  // made at the start

    std::optional<MoreGamesList> moreGames;
    std::optional<InterstitialData> interstitials;
    // The house interstitial, made at the start; it keeps the data it accepted.
    std::shared_ptr<InterstitialAds> interstitial;
    std::optional<BannerList> bannerNext, bannerShown;
    rt::WeakRef<rt::DisplayObject> bannerHost;
    std::string imageH, imageV;

    // Requests on their way; each leaves the list with its answer or error.
    std::vector<rt::Ref<rt::URLLoader>> loaders;

    void onKey(rt::KeyboardEvent& e);
    void onActivate();
    void onDeactivate();
    void onNetworkChange();
    void authTick();
    void listTick();
};

OrbTallyState& orbState();

// The facade's log: "[ORBTALLY] [OrbTally] " and the text.
void orbLog(const std::string& text);

// Sends the request; onAnswer gets the body of a 2xx answer, anything else is logged under the
// request's name with the ids masked. The loader is kept until then.
void orbSend(const std::string& name, const rt::URLRequest& request,
             std::function<void(const std::string& body)> onAnswer = {});

// The value of installed_games: "null" without the registry, without the select right or for
// a child; else the registry's keys.
std::string orbInstalledGames();

// Closes the more-games panel; true when it was open (then "moreAppsDismissed" went out).
bool orbHideMoreGames();

// The authentication answer's handling (its request's listener; benchmarks).
void orbHandleAuthAnswer(const std::string& body);

// The authentication request, and the banner list request.
void orbGetAuth(const std::string& key);
void orbGetCampaign();

}  // namespace game
