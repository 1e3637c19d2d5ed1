/*
 * Passes a text request to the root clip by calling its locTx member by name, with the arguments
 * wrapped as runtime values in a fixed order.
 */
#include "services/localization/RootText.h"

#include "runtime/core/Error.h"

namespace game {

void rootLocText(rt::DisplayObject* root, const rt::Ref<rt::TextField>& tf, const std::string& key,
                 int maxLine, bool setY, const std::string& toCase, bool toCenter) {
    if (!root) throw rt::TypeError("no root clip to write " + key + " through");
    root->call("locTx", {rt::Value(tf), rt::Value(key), rt::Value(maxLine), rt::Value(setY),
                         rt::Value(toCase), rt::Value(toCenter)});
}

void rootLocText(rt::DisplayObject* root, const rt::DisplayObject* holder, const std::string& field,
                 const std::string& key, int maxLine, bool setY, const std::string& toCase, bool toCenter) {
    // The field is looked up first; the test for a null root comes after, in the other overload.
    rootLocText(root, rt::need<rt::TextField>(holder, field), key, maxLine, setY, toCase, toCenter);
}

}  // namespace game
