#pragma once
// The SDK's small local store "OrbTally_data": one key, UDID, whose presence tells that this
// installation has authenticated before. It holds "1", never an id.
//   if (!game::Data::load("UDID")) game::Data::save("UDID", "1");
#include <optional>
#include <string>

namespace game {

struct Data {
    static inline const std::string STORE = "OrbTally_data";
    // Sets the key and writes the store at once; a failed write is traced and otherwise ignored.
    static void save(const std::string& name, const std::string& value);
    // The key's value, or none when it was never written.
    static std::optional<std::string> load(const std::string& name);
};

}  // namespace game
