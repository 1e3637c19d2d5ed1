/*
 * Looks after the stored unlock and gold values, so that readers get well-formed data.
 * Constructing an SOData fills in missing lock entries and replaces malformed ones, and gold()
 * makes the same kind of check for itself on every read. Both write defaults back to the store.
 */
#include "engine/steps/SOData.h"

#include <cmath>

#include "runtime/core/Trace.h"
#include "services/store/SaveType.h"
#include "services/store/ShareObjectManager.h"
#include "services/store/StoredValue.h"

namespace game {

namespace {

void repair(const std::string& key, const rt::Value& held, const rt::Value& fallback) {
    // The bad value is logged before it is overwritten, as it is lost afterwards.
    rt::traceError("[SOData] " + key + " held " + describeStored(held) + "; back to its default");
    ShareObjectManager::getInstance().setShareData(key, fallback);
}

// Gold only ever counts up from 0.
bool isGold(const rt::Value& v) {
    if (!v.isNumber()) return false;
    double d = v.toNumber();
    // Rejects NaN, infinities, fractions and negatives; the upper bound is the largest 32-bit int,
    // so toInt() in gold() cannot overflow.
    return std::isfinite(d) && d == std::trunc(d) && d >= 0 && d <= 2147483647.0;
}

bool isLockDress(const rt::Value& v) {
    if (!v.isObject()) return false;
    // Checks only that the flags are booleans: an empty object passes, and missing keys are not
    // added.
    for (const auto& [key, flag] : v.obj())
        if (!flag.isBool()) return false;
    return true;
}

}  // namespace

const std::vector<std::string>& SOData::lockedDressKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        auto range = [&](const std::string& part, int from, int to) {
            // Both ends are included, so ("p1", 26, 29) gives p1_26, p1_27, p1_28 and p1_29.
            for (int n = from; n <= to; ++n) k.push_back(part + "_" + std::to_string(n));
        };
        range("p1", 26, 29);
        range("p1New", 2, 9);
        range("p2New", 2, 9);
        range("p3New", 2, 9);
        range("p2", 26, 33);
        // Listed one by one because the numbers skip 30 and 34.
        for (int n : {28, 29, 31, 32, 33, 35, 36, 37}) k.push_back("p3_" + std::to_string(n));
        range("p4", 15, 18);
        return k;
    }();
    return keys;
}

rt::Value SOData::defaultLockDress() {
    rt::Value flags = rt::Value::object();
    for (const auto& key : lockedDressKeys()) flags.set(key, true);
    return flags;
}

SOData::SOData() {
    auto& store = ShareObjectManager::getInstance();
    if (!store.hasShareData(SaveType::LOCK_PET)) {
        store.setShareData(SaveType::LOCK_PET, rt::Value(std::string()));
    } else if (rt::Value held = store.getShareData(SaveType::LOCK_PET); !held.isString()) {
        repair(SaveType::LOCK_PET, held, rt::Value(std::string()));
    }
    if (!store.hasShareData(SaveType::LOCK_DRESS)) {
        store.setShareData(SaveType::LOCK_DRESS, defaultLockDress());
    } else if (rt::Value held = store.getShareData(SaveType::LOCK_DRESS); !isLockDress(held)) {
        repair(SaveType::LOCK_DRESS, held, defaultLockDress());
    }
    // Missing gold is left alone here, since gold() creates it as 0 on first read.
    if (store.hasShareData(SaveType::SCROE))
        if (rt::Value held = store.getShareData(SaveType::SCROE); !isGold(held))
            repair(SaveType::SCROE, held, rt::Value(0));
}

int SOData::gold() {
    auto& store = ShareObjectManager::getInstance();
    if (!store.hasShareData(SaveType::SCROE)) store.setShareData(SaveType::SCROE, rt::Value(0));
    rt::Value held = store.getShareData(SaveType::SCROE);
    // Checked again on each read, because the store may have changed since construction, or no
    // SOData may have been made at all.
    if (!isGold(held)) {
        repair(SaveType::SCROE, held, rt::Value(0));
        return 0;
    }
    return held.toInt();
}

}  // namespace game
