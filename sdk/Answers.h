#pragma once
// The publisher service's answers, read into plain records. Each reader takes the answer's
// text whole; a text that is no JSON object of the answer's kind comes back unparsed, with the
// reason. Fields of another type than expected read as absent: a text where a number is
// expected reads as its number (0 when it is none), a number where a text is expected reads as
// its decimal form, and list entries that are no objects are skipped.
//   auto answer = game::parseAuthAnswer(text);
//   if (answer.parsed && answer.value->success) ...
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Value.h"

namespace game {

template <class T>
struct Answer {
    bool parsed = false;
    std::string why;  // when not parsed
    std::optional<T> value;
};

// An entry of a banner list; the ids in the text form in which the answer gave them.
struct BannerGame {
    std::string game_id, campaign_id, icon, market_url, name;
};
struct BannerList {
    int total = 0;  // as given: may be negative or larger than games
    std::vector<BannerGame> games;
    // The entries that get an icon: the first total of those present.
    size_t count() const;
};

struct MoreGamesEntry {
    int campaign_id = 0, id_game = 0;
    std::string title, icon_url, icon_last_update, market_url;
    int priority = 0, featured = 0;
    bool icon_loaded = false;  // only an entry that holds true
};
struct MoreGamesList {
    int total = 0;
    std::vector<MoreGamesEntry> games;
    size_t count() const;
};

struct InterstitialGame {
    std::string campaign_id, game_id, interstitial_creative_id, market_url;
};
// The interstitial data, held whole for the house interstitial; its games read out.
struct InterstitialData {
    rt::Value whole;
    std::vector<InterstitialGame> games;
};

struct AuthAnswer {
    bool success = false;
    int master_id = 0;
    std::string image_h, image_v;
    std::optional<BannerList> banners;
    std::optional<MoreGamesList> moreapps;
    std::optional<InterstitialData> interstitials;
    int banner_version = 0, banner_align = 0;  // 0: absent
};

struct ImpressionAnswer {
    std::string result;
    std::optional<InterstitialData> interstitials;
};

// An object with a Boolean success.
Answer<AuthAnswer> parseAuthAnswer(std::string_view text);
// An object; its value holds the list only when the answer has a games list.
Answer<std::optional<MoreGamesList>> parseMoreGamesAnswer(std::string_view text);
Answer<std::optional<BannerList>> parseBannerAnswer(std::string_view text);
Answer<ImpressionAnswer> parseImpressionAnswer(std::string_view text);

// At most `limit` bytes of an answer for a trace line, marked when cut, control characters
// escaped: an answer can be megabytes long.
std::string answerExcerpt(std::string_view text, size_t limit = 300);

}  // namespace game
