// The publisher service's answers (authentication, more-games and banner lists, interstitial
// impression) read whole: whatever they hold, the lists stay within the entries present and
// every report built from them has exactly the keys that passed their grammar, each value
// percent-encoded, so an answer can neither add a key nor cut the query.
#include <string>

#include "sdk/Answers.h"
#include "sdk/Path.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// "r=ROUTE" then "&name=value" for each key that was kept, values only of URL-safe bytes.
void checkUrl(const game::Query& q, int added) {
    std::string url = q.url();
    // The route contains '/', which the safe set below leaves out, so the fixed start is compared
    // once and cut off. From then on each '&' in the rest can be counted as the start of a key.
    std::string head = game::Path::url() + q.route();
    if (url.compare(0, head.size(), head) != 0) fuzz::fail("the URL lost its route", url, head);
    std::string keys = url.substr(head.size());
    int pairs = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        char c = keys[i];
        if (c == '&') {
            ++pairs;
            continue;
        }
        // '=' is let through because it joins a name to its value, and '%' because it begins an
        // escape. A raw space, '#', '?' or quote from an answer ends the run here.
        bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == ',' || c == '%' || c == '=';
        if (!safe) fuzz::fail("a value put an unsafe character into the URL", url, std::string(1, c));
    }
    // `added` is the number of add() calls the caller made. With five adds and two refused,
    // exactly three '&' must be left; a value carrying a raw '&' would raise the count.
    if (pairs != added - q.refused())
        fuzz::fail("the URL has another number of keys", url, std::to_string(pairs));
}

void reports(const game::MoreGamesList& list) {
    // A count below the number of entries is accepted; only one above it fails. The loop goes by
    // the entries, not by the count.
    if (list.count() > list.games.size()) fuzz::fail("more-games count past its entries", "", "");
    for (const auto& e : list.games) {
        game::Query q("sendData/moreappsClick");
        q.add("id_campaign", e.campaign_id)
            .add("game_id", e.id_game)
            .add("title", e.title, game::Grammar::DeviceId);
        // The 3 must match the add() calls chained above, so a key added there changes this number
        // too.
        checkUrl(q, 3);
    }
}

void reports(const game::BannerList& list) {
    if (list.count() > list.games.size()) fuzz::fail("banner count past its entries", "", "");
    for (const auto& g : list.games) {
        game::Query q("sendData/impression");
        // Name, icon and market URL go under keys that do not belong to them on purpose, so that
        // free text from the answer meets the stricter grammars.
        q.add("id_campaign", g.campaign_id, game::Grammar::Integer)
            .add("game_id", g.game_id, game::Grammar::Integer)
            .add("installed_games", g.name, game::Grammar::InstalledGames)
            .add("age", g.icon, game::Grammar::Rating)
            .add("id_campaigns", g.market_url, game::Grammar::CampaignList);
        checkUrl(q, 5);
        std::string icon = game::Path::icon(g.icon);
        // Any of these four characters would end the path early or start a query.
        if (icon.find_first_of("?#& ") != std::string::npos)
            fuzz::fail("an icon name cut its URL", icon, g.icon);
    }
}

void reports(const game::InterstitialData& data) {
    for (const auto& g : data.games) {
        game::Query q("sendData/interstitialImpression");
        q.add("id_campaign", g.campaign_id, game::Grammar::Integer)
            .add("interstitial_creative_id", g.interstitial_creative_id, game::Grammar::Integer)
            .add("game_id", g.game_id, game::Grammar::Integer)
            .add("key", g.market_url, game::Grammar::GameKey);
        checkUrl(q, 4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    std::string_view text = fuzz::bytes(data, size);
    auto auth = game::parseAuthAnswer(text);
    // The value is read only after a successful parse, and each of its three sections may still be
    // absent.
    if (auth.parsed) {
        if (auth.value->banners) reports(*auth.value->banners);
        if (auth.value->moreapps) reports(*auth.value->moreapps);
        if (auth.value->interstitials) reports(*auth.value->interstitials);
    }
    auto more = game::parseMoreGamesAnswer(text);
    // Here a successful parse may still hold no list, hence the second test and the double
    // dereference.
    if (more.parsed && *more.value) reports(**more.value);
    auto banners = game::parseBannerAnswer(text);
    if (banners.parsed && *banners.value) reports(**banners.value);
    auto impression = game::parseImpressionAnswer(text);
    if (impression.parsed && impression.value->interstitials) reports(*impression.value->interstitials);
    // The three readers agree on what is JSON.
    if (auth.parsed && !(more.parsed && banners.parsed && impression.parsed))
        fuzz::fail("an answer read as authentication is no list answer", text, auth.why);
    std::string excerpt = game::answerExcerpt(text, 64);
    // For a limit of 64 this allows 64 * 3 + 40 = 232 bytes, so the limit is not a strict byte
    // count of the result.
    if (excerpt.size() > 64 * 3 + 40) fuzz::fail("the excerpt grew past its limit", excerpt, "");
    return 0;
}
