#pragma once
// Writes a localized, fitted text the way every screen clip does: through the root clip's
// `locTx` member (the shared context's localization object, LOC.locText). The root is the
// game's root clip; code that holds it passes it, clips pass their own root().
//   game::rootLocText(root(), rt::need<rt::TextField>(this, "txt"), "IDS_TR_PLAY", 2, true, "caseUp");
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/text/TextField.h"

namespace game {

// Throws rt::TypeError when there is no root or it has no locTx, so that the calling
// handler ends with one traced line, as a missing text field would end it.
void rootLocText(rt::DisplayObject* root, const rt::Ref<rt::TextField>& tf, const std::string& key,
                 int maxLine = 3, bool setY = true, const std::string& toCase = "caseNo",
                 bool toCenter = true);

// The same for the text field child `field` of `holder`.
void rootLocText(rt::DisplayObject* root, const rt::DisplayObject* holder, const std::string& field,
                 const std::string& key, int maxLine = 3, bool setY = true,
                 const std::string& toCase = "caseNo", bool toCenter = true);

}  // namespace game
