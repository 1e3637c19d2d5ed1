/*
 * Asks the runtime for the version text and application identifier at construction, and builds a
 * debug line from the stored answers.
 */
#include "consent/PlatformPrivacy.h"

#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"

namespace game {

PlatformPrivacy::PlatformPrivacy() {
    platformOS = rt::Capabilities::version().substr(0, 3);
    applicationID = rt::platform::app().applicationId();
    hasApplication = !applicationID.empty();
    // The flag is taken first, because "none" would otherwise count as an identifier.
    if (!hasApplication) applicationID = "none";
    isMobile = platformOS != "WIN" && platformOS != "MAC" && platformOS != "LNX";
}

std::string PlatformPrivacy::describe() const {
    return "platform " + platformOS + ", application " + applicationID +
           (hasApplication ? "" : " (no application object)") + (isMobile ? ", mobile" : ", desktop");
}

}  // namespace game
