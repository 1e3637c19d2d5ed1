/*
 * Turns JSON text into plain records that don't depend on the parse tree. The four parse functions
 * pass their text and a lambda to readObject, which builds the tree, insists on an object at the
 * root and turns an rt::Error into a reason. The lambda then picks fields by name, through integer
 * and text for single values and through the list readers for nested parts. The tree lives only
 * for that call, so a record has to copy whatever it keeps. The count methods and answerExcerpt
 * work without a tree.
 */
#include "sdk/Answers.h"

#include <algorithm>
#include <charconv>

#include "runtime/core/JsonTree.h"
#include "runtime/net/URLRequest.h"

namespace game {

namespace {

using Node = rt::JsonTree::Node;

// Null, arrays and objects are sorted out by the callers before they get here. Integers become
// doubles, so past 2^53 digits are lost: 9007199254740993 reads as 9007199254740992.
rt::Value scalar(const Node& n) {
    switch (n.type()) {
        case rt::JsonTree::Type::Bool:
            return n.boolean();
        case rt::JsonTree::Type::Integer:
            return double(n.integer());
        case rt::JsonTree::Type::Float:
            return n.number();
        case rt::JsonTree::Type::String:
            return std::string(n.str());
        default:
            return rt::Value();
    }
}

// The design's integer conversion: truncated, wrapped to 32 bits, 0 for what is no number.
int integer(const Node* n) {
    if (!n) return 0;
    // Wraps the 64-bit integer directly, without a detour through double: 4294967297 gives 1 and
    // 2147483648 gives -2147483648.
    if (n->isInteger()) return int(uint32_t(uint64_t(n->integer())));
    if (n->isNumber() || n->isString() || n->isBool()) return scalar(*n).toInt();
    return 0;
}

// A value's text form; objects, lists and absent fields read as the empty text.
std::string text(const Node* n) {
    if (!n) return {};
    switch (n->type()) {
        case rt::JsonTree::Type::String:
            return std::string(n->str());
        case rt::JsonTree::Type::Integer:
            return std::to_string(n->integer());
        case rt::JsonTree::Type::Float:
            return rt::Value(n->number()).toString();
        case rt::JsonTree::Type::Bool:
            return n->boolean() ? "true" : "false";
        case rt::JsonTree::Type::Null:
            return "null";
        default:
            return {};
    }
}

// Copies a subtree recursively, list entries of every type included. Null is handled before
// scalar, whose default would give an empty rt::Value instead of rt::null.
rt::Value toValue(const Node& n) {
    if (n.isArray()) {
        rt::Array a;
        a.reserve(n.size());
        for (const Node& item : n) a.push_back(toValue(item));
        return rt::Value::array(std::move(a));
    }
    if (n.isObject()) {
        rt::Value o = rt::Value::object();
        for (const Node& member : n) o.set(std::string(member.key()), toValue(member));
        return o;
    }
    if (n.isNull()) return rt::null;
    return scalar(n);
}

// A missing or non-array list counts as empty, so callers can pass the result of find unchecked.
template <class F>
void eachObject(const Node* list, F f) {
    if (!list || !list->isArray()) return;
    for (const Node& item : *list)
        if (item.isObject()) f(item);
}

std::optional<BannerList> bannerList(const Node& n) {
    const Node* games = n.find("games");
    if (!n.isObject() || !games || !games->isArray()) return std::nullopt;
    BannerList list;
    list.total = integer(n.find("total"));
    eachObject(games, [&](const Node& g) {
        // Filled by position, so the order must match the fields of BannerGame. All are strings: a
        // swap would still compile.
        list.games.push_back({text(g.find("game_id")), text(g.find("campaign_id")), text(g.find("icon")),
                              text(g.find("market_url")), text(g.find("name"))});
    });
    return list;
}

// An empty games array still gives a list; without an array there is none. total is kept as given,
// even when entries are skipped.
std::optional<MoreGamesList> moreGamesList(const Node& n) {
    const Node* games = n.find("games");
    if (!n.isObject() || !games || !games->isArray()) return std::nullopt;
    MoreGamesList list;
    list.total = integer(n.find("total"));
    eachObject(games, [&](const Node& g) {
        MoreGamesEntry e;
        e.campaign_id = integer(g.find("campaign_id"));
        e.id_game = integer(g.find("id_game"));
        e.title = text(g.find("title"));
        e.icon_url = text(g.find("icon_url"));
        e.icon_last_update = text(g.find("icon_last_update"));
        e.market_url = text(g.find("market_url"));
        e.priority = integer(g.find("priority"));
        e.featured = integer(g.find("featured"));
        const Node* loaded = g.find("icon_loaded");
        // Strictly a Boolean true: 1 or "true" reads as false here.
        e.icon_loaded = loaded && loaded->isBool() && loaded->boolean();
        list.games.push_back(std::move(e));
    });
    return list;
}

// Unlike the two lists, this needs no games array: any object gives data, with games left empty.
std::optional<InterstitialData> interstitialData(const Node* n) {
    if (!n || !n->isObject()) return std::nullopt;
    InterstitialData data;
    data.whole = toValue(*n);
    eachObject(n->find("games"), [&](const Node& g) {
        // Also by position, but here campaign_id comes before game_id, the reverse of BannerGame.
        data.games.push_back({text(g.find("campaign_id")), text(g.find("game_id")),
                              text(g.find("interstitial_creative_id")), text(g.find("market_url"))});
    });
    return data;
}

// Reads the text as a JSON object and hands its root to read; anything else is unparsed.
template <class T, class F>
Answer<T> readObject(std::string_view textIn, F read) {
    Answer<T> answer;
    try {
        rt::JsonTree tree(textIn);
        if (!tree.root().isObject()) {
            answer.why = "the answer is no JSON object";
            return answer;
        }
        // Runs inside the try, so an rt::Error thrown while fields are read is also reported as
        // unparsed.
        return read(tree.root());
    } catch (const rt::Error& e) {
        answer.why = std::string("the answer is no JSON: ") + e.what();
        return answer;
    }
}

size_t clampedCount(int total, size_t present) {
    // The sign test must precede the cast, since -1 as size_t would be huge. With 4 entries, a
    // total of -1 gives 0, 2 gives 2 and 10 gives 4.
    return total <= 0 ? 0 : std::min(size_t(total), present);
}

}  // namespace

size_t BannerList::count() const {
    return clampedCount(total, games.size());
}

size_t MoreGamesList::count() const {
    return clampedCount(total, games.size());
}

Answer<AuthAnswer> parseAuthAnswer(std::string_view in) {
    return readObject<AuthAnswer>(in, [](const Node& root) {
        Answer<AuthAnswer> answer;
        const Node* success = root.find("success");
        // success is the one required field. A false still counts as parsed, so callers check
        // both.
        if (!success || !success->isBool()) {
            answer.why = "the answer has no Boolean success";
            return answer;
        }
        AuthAnswer a;
        a.success = success->boolean();
        a.master_id = integer(root.find("master_id"));
        a.image_h = text(root.find("image_h"));
        a.image_v = text(root.find("image_v"));
        if (const Node* b = root.find("banners")) a.banners = bannerList(*b);
        if (const Node* m = root.find("moreapps")) a.moreapps = moreGamesList(*m);
        a.interstitials = interstitialData(root.find("interstitials"));
        a.banner_version = integer(root.find("banner_version"));
        a.banner_align = integer(root.find("banner_align"));
        answer.parsed = true;
        answer.value = std::move(a);
        return answer;
    });
}

Answer<std::optional<MoreGamesList>> parseMoreGamesAnswer(std::string_view in) {
    return readObject<std::optional<MoreGamesList>>(in, [](const Node& root) {
        Answer<std::optional<MoreGamesList>> answer;
        answer.parsed = true;
        // The outer optional is set even when the list is missing; callers must test the inner one
        // as well.
        answer.value = moreGamesList(root);
        return answer;
    });
}

Answer<std::optional<BannerList>> parseBannerAnswer(std::string_view in) {
    return readObject<std::optional<BannerList>>(in, [](const Node& root) {
        Answer<std::optional<BannerList>> answer;
        answer.parsed = true;
        answer.value = bannerList(root);
        return answer;
    });
}

// No field is required: an empty object parses, with an empty result and no interstitials.
Answer<ImpressionAnswer> parseImpressionAnswer(std::string_view in) {
    return readObject<ImpressionAnswer>(in, [](const Node& root) {
        Answer<ImpressionAnswer> answer;
        ImpressionAnswer a;
        a.result = text(root.find("result"));
        a.interstitials = interstitialData(root.find("interstitials"));
        answer.parsed = true;
        answer.value = std::move(a);
        return answer;
    });
}

std::string answerExcerpt(std::string_view in, size_t limit) {
    size_t n = std::min(in.size(), limit);
    // Steps back while the first dropped byte is a UTF-8 continuation byte. With limit 300 and a
    // character in bytes 299 to 301, n goes from 300 to 299 and the character is left out whole.
    while (n < in.size() && n > 0 && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80)
        --n;  // whole characters
    // Escaping follows the cut, so limit counts input bytes and no escape is split.
    std::string out = rt::detail::traceable(in.substr(0, n));
    if (in.size() > limit) out += "... (" + std::to_string(in.size()) + " bytes)";
    return out;
}

}  // namespace game
