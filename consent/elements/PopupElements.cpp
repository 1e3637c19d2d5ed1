/*
 * Builds the table that leads from a name's prefix to a factory for the matching element; it is
 * made anew at each call, so a caller may change its own copy.
 */
#include "consent/elements/PopupElements.h"

#include "consent/elements/OrbAge20Btn.h"
#include "consent/elements/OrbAge9Btn.h"
#include "consent/elements/OrbButton.h"
#include "consent/elements/OrbEf.h"
#include "consent/elements/OrbParentsTask.h"
#include "consent/elements/OrbPicture.h"
#include "consent/elements/OrbScroll.h"
#include "consent/elements/OrbText.h"
#include "consent/elements/OrbVector.h"
#include "runtime/core/Make.h"

namespace game {

namespace {

// T must derive from OrbEf and have a default constructor; each call of the factory makes a new
// element.
template <class T>
CtrlEU::ElementFactory kind() {
    return [] { return rt::Ref<OrbEf>(rt::make<T>()); };
}

}  // namespace

std::map<std::string, CtrlEU::ElementFactory, std::less<>> popupElementKinds() {
    return {{"ctrl", kind<OrbEf>()},
            {"pic", kind<OrbPicture>()},
            {"vec", kind<OrbVector>()},
            {"txt", kind<OrbText>()},
            {"btn", kind<OrbButton>()},
            {"scroll", kind<OrbScroll>()},
            {"prtask", kind<OrbParentsTask>()},
            {"agebtns9", kind<OrbAge9Btn>()},
            {"agebtns20", kind<OrbAge20Btn>()}};
}

}  // namespace game
