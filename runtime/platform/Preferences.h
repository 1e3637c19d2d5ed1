#pragma once
// The application extension: key-value preferences (the app's own, or the platform's shared
// defaults where the consent form writes the IAB TCF keys), a device unique id that stays
// the same for one data folder, and the external files folder. Also the app group's shared
// defaults.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

class ApplicationExtension {
  public:
    bool isSupported() const;
    // Switch between the app's own preferences and the platform's shared defaults.
    void setSharedDefaults(bool shared);
    bool sharedDefaults() const { return shared_; }

    // An absent key gives the default; a value of another kind is converted where it can be.
    std::string getString(const std::string& key, const std::string& fallback = "");
    int getInt(const std::string& key, int fallback = 0);
    bool getBool(const std::string& key, bool fallback = false);
    bool has(const std::string& key);
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void remove(const std::string& key);

    // Writes into the shared defaults whatever the current mode (the consent form does).
    void writeShared(const std::string& key, const nlohmann::json& value);
    void writeShared(const nlohmann::json& entries);  // an object of keys and values, saved once

    std::string deviceUniqueId();
    // <data>/external/Android/data/<application id>/files, made on first use; the other
    // installed packages of the device profile get their own folders beside it.
    std::string externalFilesDir();
    // Whether the app of this package id has its folder beside this app's own (the external
    // files folders' parent), as a real folder. Only ids of the package grammar (isPackageId)
    // are looked up; any other text answers false, so no outside text becomes a path.
    bool packageFolderExists(const std::string& packageId);

  private:
    bool shared_ = false;
};

ApplicationExtension& application();

// App group shared defaults (Apple systems share one store between a publisher's apps).
class AppGroup : public EventDispatcher {
  public:
    static inline const std::string INITIALISED = "appGroupInitialised";
    std::string className() const override { return "AppGroup"; }
    bool isSupported() const;
    // Sets the group up; INITIALISED follows where the service is supported.
    void setup(const std::string& setupKey, const std::string& groupId, const std::string& kind);
    bool initialised() const { return initialised_; }
    const std::string& groupId() const { return group_; }
    // null before set-up or for a key never written.
    std::optional<std::string> getKeyValue(const std::string& key);
    bool setKeyValue(const std::string& key, const std::string& value);

  private:
    bool initialised_ = false;
    std::string group_;
};

AppGroup& appGroup();

}  // namespace rt::platform
