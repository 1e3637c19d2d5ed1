// The publisher service protocol: every request with its keys in their order, and what the
// SDK takes from each answer. A request's state is set only once its answer has been read, so
// a page that is no answer (a captive portal, a proxy's error) never switches the SDK off.
#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "runtime/core/Trace.h"
#include "runtime/net/URLLoader.h"
#include "sdk/Data.h"
#include "sdk/OrbTally.h"
#include "sdk/OrbTallyState.h"
#include "sdk/Path.h"
#include "sdk/Privacy.h"
#include "sdk/banner/Banner.h"
#include "sdk/extension/Orbtally.h"
#include "sdk/interstitial/InterstitialAds.h"

namespace game {

namespace {

constexpr const char* kAuthFailed = "Cant't load the OrbTally API. Put a correct game key.";

void addDeviceId(Query& q, const char* name) {
    // Without an id the key is left out of the query altogether, not sent empty.
    if (auto id = OrbTally::getGUID()) q.add(name, *id, Grammar::DeviceId);
}

// Entries with campaign 12, game 7 and campaign 15, game 9 give "12_7,15_9"; an empty list gives
// an empty string. The result is stored and later sent with the more-games impression.
std::string campaignList(const MoreGamesList& list) {
    std::string out;
    for (const auto& e : list.games) {
        if (!out.empty()) out += ',';
        out += std::to_string(e.campaign_id) + "_" + std::to_string(e.id_game);
    }
    return out;
}

// An answer for the trace: cut short, and without the device id should the service echo it.
std::string excerpt(const std::string& body) {
    std::string text = answerExcerpt(body);
    // Takes trackingId() directly and not getGUID(), so the id is masked in the trace even when
    // the measure right is missing and requests leave it out.
    if (auto id = sdkprivacy::trackingId()) {
        // The search goes on 3 characters further, just past the inserted "***": a match at 10 is
        // replaced and the next search starts at 13.
        for (size_t at = text.find(*id); at != std::string::npos; at = text.find(*id, at + 3))
            text.replace(at, id->size(), "***");
    }
    return text;
}

int asInteger(const std::string& text) {
    return rt::Value(text).toInt();
}

// A report whose answer is not read.
void report(const std::string& name, const Query& q) {
    // No answer handler is passed, so the body is dropped, but a failed sending is still logged by
    // orbSend().
    orbSend(name, rt::URLRequest(q.url()));
}

}  // namespace

void orbHandleAuthAnswer(const std::string& body) {
    auto& s = orbState();
    // After the 6 s reopening two requests can be under way at once. The first readable answer
    // wins, and a later one must not replace lists already in use.
    if (s.getAuthLoaded == 1) {
        OrbTally::debugLog("getAuth: a later answer, already answered");
        return;
    }
    auto answer = parseAuthAnswer(body);
    if (!answer.parsed) {
        orbLog("getAuth: " + answer.why + "; the request may go out again");
        return;
    }
    // Set after the parsing but before the success check. An unreadable body leaves the request
    // open for another try, while a refused key counts as answered and is not sent again. The
    // throw below leaves lists and backgrounds untouched.
    s.getAuthLoaded = 1;
    const AuthAnswer& a = *answer.value;
    s.master_id = a.master_id;
    if (!a.success) throw rt::Error(kAuthFailed);
    s.imageH = a.image_h;
    s.imageV = a.image_v;
    banner::makeBackgrounds(a.image_h, a.image_v);
    // The lists are optional in the answer: a missing one leaves what was held before in place.
    if (a.banners) {
        s.bannerNext = a.banners;
        banner::listPrepared(*s.bannerNext);
    }
    // Set even when the answer has no more-games list, so showMoreGamesApp() does not send a
    // separate request after it.
    s.moreGameListloaded = 1;
    if (a.moreapps) {
        s.moreGames = a.moreapps;
        if (s.moreGamesApp) s.moreGamesApp->newGamesListFromServer(*a.moreapps);
    }
    if (a.interstitials) {
        s.interstitials = a.interstitials;
        if (s.interstitial) s.interstitial->newGamesListFromServer(a.interstitials, true);
    }
    size_t entries = a.moreapps ? a.moreapps->count() : 0;
    // A missing list and an empty one are treated alike: the feature is switched off and a panel
    // that is already open is closed.
    if (entries == 0) {
        s.moreGamesEnable = false;
        orbHideMoreGames();
    } else {
        s.moreGamesEnable = true;
        s.moreGamesAppList = campaignList(*a.moreapps);
    }
    // Only the values each can have: an answer cannot set the alignment back to 0.
    if (a.banner_version == 1 || a.banner_version == 2) s.bannerVersion = a.banner_version;
    if (a.banner_align == -1 || a.banner_align == 1) s.bannerAlign = a.banner_align;
    OrbTally::debugLog("getAuth: answered, " + std::to_string(entries) + " more games, " +
                       std::to_string(a.banners ? a.banners->count() : 0) + " banners, " +
                       std::to_string(a.interstitials ? a.interstitials->games.size() : 0) +
                       " interstitials");
}

namespace {

void handleMoreAppsAnswer(const std::string& body) {
    auto& s = orbState();
    OrbTally::debugLog("getMoreApps: " + excerpt(body));
    auto answer = parseMoreGamesAnswer(body);
    // Two kinds of failure are kept apart. A body that cannot be parsed leaves the state alone, so
    // listTick() can reopen the request; a body that parses but holds no list counts as answered,
    // sets 1 and throws.
    if (!answer.parsed) {
        orbLog("getMoreApps: " + answer.why + "; the request may go out again");
        return;
    }
    s.moreGameListloaded = 1;
    if (!*answer.value) throw rt::Error("OrbTally.getMoreApps: " + excerpt(body));
    // The ids are gathered before the next line moves the list out of the answer.
    s.moreGamesAppList = campaignList(**answer.value);
    s.moreGames = std::move(*answer.value);
    if (s.moreGamesApp) s.moreGamesApp->newGamesListFromServer(*s.moreGames);
}

}  // namespace

// Sends one request and keeps its loader in the state until it completes or fails. onAnswer may be
// empty, and it is called only on completion: a refused address, an I/O error or an rt::Error from
// load() ends in a log line, so callers that need a retry depend on their own state and timer.
void orbSend(const std::string& name, const rt::URLRequest& request,
             std::function<void(const std::string& body)> onAnswer) {
    if (!Path::allowed(request.url)) {
        orbLog(name + ": not sent: the publisher service is reached over https only");
        return;
    }
    auto& s = orbState();
    auto loader = std::make_shared<rt::URLLoader>();
    // The handlers capture a plain pointer because the loader itself holds them; a shared pointer
    // there would make the loader own itself and never be freed.
    rt::URLLoader* raw = loader.get();
    auto done = [raw] {
        auto& list = orbState().loaders;
        // Removes by identity, so other requests under way stay, and a second call for the same
        // loader finds nothing to remove.
        std::erase_if(list, [raw](const auto& l) { return l.get() == raw; });
    };
    loader->on(rt::Event::COMPLETE, "orbtally", [raw, done, onAnswer](rt::Event&) {
        // The body is copied out first, because done() may drop the last reference to the loader.
        // The answer is handled after the removal, so a handler that throws leaves no finished
        // loader in the list.
        std::string body = raw->data().toString();
        done();
        if (onAnswer) onAnswer(body);
    });
    loader->on(rt::IOErrorEvent::IO_ERROR, "orbtally", [name, done](rt::Event& e) {
        done();
        // The error names the address, its ids already masked by the loader.
        orbLog(name + ": " + rt::detail::traceable(static_cast<rt::IOErrorEvent&>(e).text));
    });
    // The list keeps the loader alive once this function returns. It is added before load(), so
    // that done() finds it even if load() fails at once.
    s.loaders.push_back(loader);
    try {
        loader->load(request);
    } catch (const rt::Error& e) {
        done();
        orbLog(name + ": not sent: " + e.what());
    }
}

std::string orbInstalledGames() {
    auto* reg = orbState().storageInstalledGames.get();
    // The text "null" stands in when there is no registry, in a child's session or without the
    // right to personalised ads, so the installed_games key is present in the query in each case.
    if (!reg || sdkprivacy::isChild() || !AdvertConsent::selectPersonalisedAdsSupported()) return "null";
    return reg->istalledGames();
}

void orbGetAuth(const std::string& key) {
    auto& s = orbState();
    // install becomes true only when storage is permitted and holds no UDID yet. On a first run
    // the key is missing, "1" is saved and install is true; on the next run "1" is found and it
    // stays false. Without the storage right nothing is read or written, and install is false as
    // well.
    bool install = false;
    std::optional<std::string> stored;
    if (AdvertConsent::storageSupported()) {
        // The store only tells that this installation has authenticated: it keeps "1", and an id
        // that an earlier version kept there is replaced.
        stored = Data::load("UDID");
        if (!stored) {
            install = true;
            Data::save("UDID", "1");
            stored = "1";
            orbLog("Registered Device");
        } else if (*stored != "1") {
            Data::save("UDID", "1");
        }
    }
    // Whether each id is at hand, never its value.
    std::string extensionId;
    // The extension's id serves only the trace line below and is not sent, so a failure here just
    // shows as "none".
    rt::absorb([&] { extensionId = extension::Orbtally::service().uniqueId(); });
    bool iba = BootUp::created() && BootUp::instance().isIBA();
    OrbTally::debugLog("getAuth #" + std::to_string(++s.authSendings) + ": device id " +
                       (OrbTally::getGUID() ? "present" : "none") + ", extension id " +
                       (extensionId.empty() ? "none" : "present") + ", stored id " +
                       (stored ? "present" : "none") + ", isIBA " + (iba ? "true" : "false"));

    Query q("getAuth/index");
    q.add("key", key, Grammar::GameKey).add("install", install ? "true" : "false", Grammar::Flag);
    addDeviceId(q, "udid");
    q.add("instantiate", "true", Grammar::Flag)
        .add("installed_games", orbInstalledGames(), Grammar::InstalledGames)
        .add("age", s.age, Grammar::Rating);
    orbSend("getAuth", rt::URLRequest(q.url()), orbHandleAuthAnswer);
}

// Fetches banners for a later showing: the answer goes to bannerNext, and the list on show is left
// alone.
void orbGetCampaign() {
    auto& s = orbState();
    Query q("campaign/view");
    q.add("key", s.key, Grammar::GameKey)
        .add("installed_games", orbInstalledGames(), Grammar::InstalledGames)
        .add("age", s.age, Grammar::Rating);
    orbSend("getCampaign", rt::URLRequest(q.url()), [](const std::string& body) {
        auto answer = parseBannerAnswer(body);
        if (!answer.parsed) {
            orbLog("getCampaign: " + answer.why);
            return;
        }
        // An answer without a list throws before the assignment, so the banners prepared earlier
        // stay available.
        if (!*answer.value) throw rt::Error("OrbTally.getCampaign: " + excerpt(body));
        auto& next = orbState().bannerNext;
        next = std::move(*answer.value);
        banner::listPrepared(*next);
    });
}

// Does not look at the request state. loadListForMoreGamesApp() checks it, marks it as sent and
// starts the timer, so a direct call goes past that gate.
void OrbTally::getMoreApps() {
    auto& s = orbState();
    Query q("campaign/viewMoreapps");
    q.add("key", s.key, Grammar::GameKey)
        .add("installed_games", orbInstalledGames(), Grammar::InstalledGames)
        .add("age", s.age, Grammar::Rating);
    orbSend("getMoreApps", rt::URLRequest(q.url()), handleMoreAppsAnswer);
}

void OrbTally::moreAppSendClick(const MoreGamesEntry& entry) {
    Query q("sendData/moreappsClick");
    q.add("id_campaign", entry.campaign_id).add("game_id", entry.id_game).add("master_id", master_id());
    addDeviceId(q, "device_id");
    report("moreAppSendClick", q);
}

void OrbTally::moreAppSendImpressions() {
    Query q("sendData/moreappsImpression");
    // Reports the whole of the last list, not the entries the player has looked at. The text is
    // rebuilt by each answer that brings games.
    q.add("id_campaigns", moreGamesAppList(), Grammar::CampaignList).add("master_id", master_id());
    addDeviceId(q, "device_id");
    report("moreAppSendImpressions", q);
}

// The keys that the interstitial's click and impression share, in their order.
Query interstitialQuery(const std::string& route, const InterstitialGame& game) {
    Query q(route);
    q.add("id_campaign", game.campaign_id, Grammar::Integer)
        .add("master_id", OrbTally::master_id())
        .add("interstitial_creative_id", game.interstitial_creative_id, Grammar::Integer)
        .add("game_id", game.game_id, Grammar::Integer)
        .add("key", OrbTally::gameKey(), Grammar::GameKey);
    addDeviceId(q, "device_id");
    return q;
}

void OrbTally::interstitialClick(const InterstitialGame& game) {
    report("interstitialClick", interstitialQuery("sendData/interstitialClick", game));
}

void OrbTally::interstitialSendImpressions(const InterstitialGame& game) {
    Query q = interstitialQuery("sendData/interstitialImpression", game);
    // These two are added here and not in interstitialQuery(), because the click report does not
    // carry them; they come after device_id.
    q.add("age", age(), Grammar::Rating).add("installed_games", orbInstalledGames(), Grammar::InstalledGames);
    // Uses orbSend() in place of report() because this answer can bring the data for the next
    // interstitial. An answer that fails one of the three conditions below is dropped silently and
    // the present data stays.
    orbSend("interstitialSendImpressions", rt::URLRequest(q.url()), [](const std::string& body) {
        auto answer = parseImpressionAnswer(body);
        // Kept for the next showing; the interstitial up now stays as it is.
        if (answer.parsed && answer.value->result == "ok" && answer.value->interstitials) {
            auto& s = orbState();
            s.interstitials = std::move(answer.value->interstitials);
            // The false differs from the authentication answer, which passes true.
            if (s.interstitial) s.interstitial->newGamesListFromServer(s.interstitials, false);
        }
    });
}

void OrbTally::impressionBannerV1() {
    const auto& shown = orbState().bannerShown;
    std::string ids;
    // With no banner list shown the ids stay empty and the report is still sent.
    if (shown) {
        for (size_t i = 0; i < shown->count(); ++i) {
            if (!ids.empty()) ids += ',';
            // Banner ids are text, so each goes through asInteger() first: campaign "5" and game
            // "8" give "5_8", the same form that campaignList() builds from numbers.
            ids += std::to_string(asInteger(shown->games[i].campaign_id)) + "_" +
                   std::to_string(asInteger(shown->games[i].game_id));
        }
    }
    Query q("sendData/impression");
    q.add("id_campaigns", ids, Grammar::CampaignList).add("master_id", master_id());
    addDeviceId(q, "device_id");
    orbSend("impressionBannerV1", rt::URLRequest(q.url()),
            [](const std::string& body) { orbLog("Impression: " + excerpt(body)); });
}

void OrbTally::impressionBannerV2(const BannerGame& game) {
    Query q("sendData/impression");
    // Same route as version 1, but with the single id_campaign in place of the id_campaigns list,
    // and the game's id in a key of its own after the device id.
    q.add("id_campaign", asInteger(game.campaign_id)).add("master_id", master_id());
    addDeviceId(q, "device_id");
    q.add("game_id", asInteger(game.game_id));
    report("impressionBannerV2", q);
}

void OrbTally::bannerClick(const BannerGame& game, int masterId) {
    rt::URLVariables form;
    // An id that is not an integer only drops this field; the click is still sent with the rest.
    if (matches(game.game_id, Grammar::Integer))
        form.set("id_game", game.game_id);
    else
        orbLog("click_fnc: id_game left out, it is not " + std::string(grammarName(Grammar::Integer)));
    // The form does not go through Query, so the grammar of the device id is checked by hand here.
    if (auto id = getGUID(); id && matches(*id, Grammar::DeviceId)) form.set("device_id", *id);
    form.set("creative_id", asInteger(game.campaign_id));
    form.set("master_id", masterId);
    rt::URLRequest request(Path::url() + "sendData/click&");
    request.method = rt::URLRequestMethod::POST;
    request.data = form;
    orbSend("click_fnc", request);
}

}  // namespace game
