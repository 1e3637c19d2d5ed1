#pragma once
// The publisher's app group: shared defaults that its games on one Apple device read and
// write ("group.vorelune"). Enabled once the extension reports it is set up, and only on a
// device whose manufacturer string names Mac or iOS, so Android never uses it.
//   game::AppGroup::init();  // once, before consent
//   if (game::AppGroup::instance().isEnabled()) ...
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace game {

class AppGroup : public rt::EventDispatcher {
    class Token {
        friend class AppGroup;
        Token() = default;
    };

  public:
    static inline const std::string GROUP_IDENTIFIER = "group.vorelune";
    static inline const std::string STORE_KIND = "contentProvider";

    // Makes the one instance of the runtime and sets the extension up with the settings'
    // 8-digit key; later calls do nothing.
    static void init();
    // rt::Error "Call init method first" before init().
    static AppGroup& instance();
    static bool created();

    explicit AppGroup(Token);
    std::string className() const override { return "AppGroup"; }

    bool isEnabled() const { return enabled_; }
    // null when the group holds nothing under the key (or is not set up).
    std::optional<std::string> getKeyValue(const std::string& key);
    // Whether the extension reports the value stored.
    bool setKeyValue(const std::string& key, const std::string& value);

  private:
    void onInitialised();
    bool enabled_ = false;
};

}  // namespace game
