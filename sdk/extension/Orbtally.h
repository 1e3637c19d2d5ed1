#pragma once
// The wrapper of the SDK's own native extension "com.orbtally.Plugin", one instance per run.
// Where the device has the extension it is the native variant, which opens the context and
// asks the native side; elsewhere the default variant answers with its own constants. Its
// device id feeds only the SDK's debug trace, and only as present or not.
//   game::extension::Orbtally::init();  // rt::Error where the native context cannot be opened
//   bool any = !game::extension::Orbtally::service().uniqueId().empty();
#include <functional>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace game::extension {

class Orbtally : public rt::EventDispatcher {
    class Token {
        friend class Orbtally;
        Token() = default;
    };

  public:
    static inline const std::string EXT_CONTEXT_ID = "com.orbtally.Plugin";
    static inline const std::string VERSION_DEFAULT = "0";
    static inline const std::string IMPLEMENTATION_DEFAULT = "unknown";
    static inline const std::string VENDOR = "vendor";
    // The error event of the native side, its level text as the event's data.
    static inline const std::string ERROR = "error";

    // The instance, made on first use: native where the context opens, else the default one.
    static Orbtally& service();
    // Makes the native instance (in place of a default one); rt::Error "The native extension
    // context could not be created" where its context cannot be opened.
    static void init();
    static bool isSupported();

    Orbtally(Token, bool native);
    ~Orbtally() override;
    std::string className() const override { return "Orbtally"; }

    bool native() const { return native_; }
    std::string version() const;         // "1.1.129"; the default variant "1"
    std::string nativeVersion() const;   // "0" when the call fails
    std::string implementation() const;  // "unknown" when the call fails; the default variant "default"
    // The native side's device id of the type; the default variant has none and answers ""
    // (never a hardware address).
    std::string uniqueId(const std::string& type = VENDOR) const;
    // Stops listening, releases the native context and forgets the instance.
    void dispose();

    // Listening to package removals also asks the native side to report them.
    void listenForPackageRemovals(std::function<void(rt::Event&)> fn, const std::string& key);

  private:
    static rt::Ref<Orbtally> makeNative();
    void onStatus(rt::Event& e);
    bool native_;
};

}  // namespace game::extension
