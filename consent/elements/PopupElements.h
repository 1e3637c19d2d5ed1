#pragma once
// The element kinds of the consent popups, by the text of an element's name before its first
// "_": ctrl (OrbEf), pic (OrbPicture), vec (OrbVector), txt (OrbText), btn (OrbButton), scroll
// (OrbScroll), prtask (OrbParentsTask), agebtns9 (OrbAge9Btn) and agebtns20 (OrbAge20Btn). Every
// engine starts with these; CtrlEU::registerElement adds or replaces one.
#include <map>
#include <string>

#include "consent/CtrlEU.h"

namespace game {

std::map<std::string, CtrlEU::ElementFactory, std::less<>> popupElementKinds();

}  // namespace game
