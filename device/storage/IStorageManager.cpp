/*
 * Holds what both storage forms share: turning a name into a key, reading a stored value as a
 * whole number, and decoding picture bytes. Decoding answers through events, and the loader stays
 * in loads_ until one of them takes it out.
 */
#include "device/storage/IStorageManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/net/Loader.h"

namespace game {

// Only the first of each sign goes: "a/b.c.d" becomes "abc.d". Names that differ only there share
// a key, as "ab.c" and "a.bc" do.
std::string storageKey(const std::string& name) {
    std::string key = name;
    if (auto dot = key.find('.'); dot != std::string::npos) key.erase(dot, 1);
    if (auto slash = key.find('/'); slash != std::string::npos) key.erase(slash, 1);
    return key;
}

int storedWholeNumber(const rt::Value& v) {
    if (v.isInt()) return v.toInt();
    if (v.isBool()) return v.toBool() ? 1 : 0;
    if (v.isNumber()) {
        // The fraction is cut towards zero, so -2.7 reads -2. The range is tested before the cast,
        // because casting a double outside int is undefined; NaN and infinities read 0.
        double d = std::trunc(v.toNumber());
        bool fits =
            std::isfinite(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
        return fits ? int(d) : 0;
    }
    if (!v.isString()) return 0;
    // Only what saveInt writes counts: a counter edited into "1e9", "0x10" or "../x" reads 0.
    std::string_view s = v.str();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is taken off by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "12x" stops at the x and reads 0, as does a number too large
    // for int.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
    return out;
}

void IStorageManager::decodePicture(const std::vector<uint8_t>& bytes, const std::string& name,
                                    OnLoaded onLoaded) {
    auto loader = rt::make<rt::Loader>();
    // The listeners belong to the loader, so a Ref in them would be a cycle that keeps it alive.
    // The plain pointer serves only to find its entry.
    rt::Loader* raw = loader.get();
    auto done = [this, raw] {
        std::erase_if(loads_, [raw](const rt::Ref<rt::Object>& l) { return l.get() == raw; });
    };
    const auto& info = loader->contentLoaderInfo();
    info->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("loaded", this),
                           [onLoaded = std::move(onLoaded), done](rt::Event& e) {
                               struct Drop {
                                   std::function<void()> fn;
                                   ~Drop() { fn(); }
                               } drop{done};  // also when the handler throws
                               if (onLoaded) onLoaded(e);
                           });
    info->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("failed", this),
                           [name, done](rt::Event& e) {
                               auto* io = dynamic_cast<rt::IOErrorEvent*>(&e);
                               rt::trace(std::string(TAG) + name + " is no picture: " + (io ? io->text : ""));
                               done();
                           });
    // Held before loading starts, so an answer that comes during loadBytes finds the entry to
    // remove.
    loads_.push_back(loader);
    loader->loadBytes(bytes);
}

}  // namespace game
