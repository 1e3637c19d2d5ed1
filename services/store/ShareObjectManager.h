#pragma once
#include <string>

#include "runtime/core/Value.h"

namespace rt {
class SharedObject;
}

namespace game {

// The horse game's local save store, opened by name on every call (the runtime hands back
// the same open store), so nothing is cached here. One per runtime.
class ShareObjectManager {
  public:
    // The store's name; the step controller's title has the same value.
    static inline const std::string GAME_NAME = "PALFRY";

    static ShareObjectManager& getInstance();

    // Stores data under key and writes the store at once.
    void setShareData(const std::string& key, const rt::Value& data);
    // The stored value (which may itself be null), or null when the key is not stored.
    rt::Value getShareData(const std::string& key) const;
    // False when the key is absent or holds null or undefined; 0, false and "" count.
    bool hasShareData(const std::string& key) const;
    // Removes the key without writing the store; false when it was not there.
    bool deleteSharedData(const std::string& key);

    // A stored whole number (or a text that holds one), else fallback: a damaged or
    // hand-edited store never gives garbage to the gold count.
    int getShareInt(const std::string& key, int fallback = 0) const;

  private:
    static rt::Value& dataOf(rt::SharedObject& so);
};

}  // namespace game
