#pragma once
// The element base of the consent popups, and the element of prefix "ctrl": a container
// without picture of its own that holds command lists. Its keys are onStart (run at once when
// applied or set, not kept), onPress (run at every pointer down on the element, after clicked
// is set), onEf (run by the engine's tick hook while the popup shows) and clicked (set at the
// first pointer down, never cleared by the element). Every element takes the display
// properties beside its own keys (consent/PopupKeys.h).
//
// The other kinds derive from it: they answer their own keys in setKey/getKey and fall back on
// these, name their clip parts (mc, bg, txt, btn) in part(), and register their prefix with
// CtrlEU::registerElement. Made by the engine without arguments; it disposes and removes it.
#include <string>

#include "consent/elements/IPopupElement.h"
#include "runtime/display/Sprite.h"

namespace game {

class OrbEf : public rt::Sprite, public IPopupEnterFramable {
  public:
    OrbEf();
    std::string className() const override { return "OrbEf"; }

    // --- keys
    // Whether the key is the element's own (false: the caller tries the display properties).
    // Throws rt::TypeError for a value the key cannot take.
    virtual bool setKey(const std::string& key, const rt::Value& value);
    virtual bool getKey(const std::string& key, rt::Value& out) const;
    // A clip part that key paths may pass through (an element or a clip); null when none.
    virtual rt::Ref<rt::DisplayObject> part(const std::string& name) const;
    // Scripts read the element's own keys by name too (expect ... yearUser 2008).
    bool getProperty(const std::string& prop, rt::Value& out) const override;

    // --- hooks
    const std::string& onPress() const { return onPress_; }
    void setOnPress(std::string list) { onPress_ = std::move(list); }
    const std::string& onEf() const override { return onEf_; }
    void setOnEf(std::string list) override { onEf_ = std::move(list); }
    bool clicked = false;

    // Stops listening to the pointer; the engine then takes the element off the popup.
    void dispose() override;
    bool disposed() const { return disposed_; }

  protected:
    // A pointer down on the element or on anything inside it.
    virtual void pressed();

  private:
    std::string onPress_, onEf_;
    bool disposed_ = false;
};

}  // namespace game
