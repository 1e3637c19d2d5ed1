/*
 * Stops on frame 1 and passes itself to the EU-zone check there.
 */
#include "tests/e2e/screens/PrivacyTestScreen.h"

#include "consent/PrivacyPolicy.h"

namespace game {

PrivacyTestScreen::PrivacyTestScreen() {
    addFrameScript(1, [this] {
        stop();
        PrivacyPolicy::INS().EUzone(this);
    });
}

}  // namespace game
