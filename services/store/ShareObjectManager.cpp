/*
 * Reads and writes keyed values in one named shared object, which each call opens again and passes
 * through dataOf() to be sure of an object to work on.
 */
#include "services/store/ShareObjectManager.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/storage/SharedObject.h"

namespace game {

ShareObjectManager& ShareObjectManager::getInstance() {
    return rt::Runtime::current().state<ShareObjectManager>();
}

// The reference points into so, so the caller must keep so open while using it. Even a read can
// replace damaged data with an empty object.
rt::Value& ShareObjectManager::dataOf(rt::SharedObject& so) {
    // Code elsewhere could have put something else there; the store always keeps an object.
    if (!so.data().isObject()) so.data() = rt::Value::object();
    return so.data();
}

void ShareObjectManager::setShareData(const std::string& key, const rt::Value& data) {
    auto so = rt::SharedObject::getLocal(GAME_NAME);
    dataOf(*so).obj()[key] = data;
    so->flush();
}

rt::Value ShareObjectManager::getShareData(const std::string& key) const {
    auto so = rt::SharedObject::getLocal(GAME_NAME);
    auto& map = dataOf(*so).obj();
    auto it = map.find(key);
    return it == map.end() ? rt::Value(rt::null) : it->second;
}

bool ShareObjectManager::hasShareData(const std::string& key) const {
    return !getShareData(key).isNullish();
}

bool ShareObjectManager::deleteSharedData(const std::string& key) {
    auto so = rt::SharedObject::getLocal(GAME_NAME);
    return dataOf(*so).obj().erase(key) != 0;
}

int ShareObjectManager::getShareInt(const std::string& key, int fallback) const {
    rt::Value v = getShareData(key);
    double d = NAN;
    if (v.isNumber())
        d = v.toNumber();
    else if (v.isString() && !v.str().empty())
        d = rt::stringToNumber(v.str());
    // The range is checked before the cast, as converting a double outside int's range is
    // undefined. So 12 and "12" give 12, while 12.5, true or 3000000000 give fallback.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 2147483647.0) return fallback;
    return int(d);
}

}  // namespace game
