/*
 * Keeps named strings in one local shared object and flushes it at each save.
 */
#include "sdk/Data.h"

#include "runtime/storage/SharedObject.h"

namespace game {

void Data::save(const std::string& name, const std::string& value) {
    auto so = rt::SharedObject::getLocal(STORE);
    so->data().set(name, value);
    so->flush();  // a failure is traced by the store
}

std::optional<std::string> Data::load(const std::string& name) {
    auto so = rt::SharedObject::getLocal(STORE);
    if (!so->data().has(name)) return std::nullopt;
    rt::Value v = so->data().get(name);
    // A key present with a nullish value loads as an empty string, so callers still see it as
    // written.
    return v.isNullish() ? std::string() : v.toString();
}

}  // namespace game
