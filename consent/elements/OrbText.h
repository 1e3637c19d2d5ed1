#pragma once
// The element of prefix "txt": one text field tf, which cannot be selected and is not hit by the
// pointer, in the generic sans-serif device font, bold, wrapped in its box. Its text may hold one
// inline link (InlineLink.h): an invisible button over the link's characters runs the link's
// command list, then the element's own onPress runs as the press reaches it. Keys: text (write
// only), textSize (6..120), font, align, color (a number, decimal or "0x"), textColor, width and
// height (the field's box, 0..4096). Each format key applies the base format to the whole text
// again: the link's size follows the element's, and its colour when the element has one set.
//   txt_body:{ text:'Read our <a onPress=[goto=privacy;]>Privacy Policy</a>.', textSize:'28' }
#include <cstdint>
#include <optional>
#include <string>

#include "consent/elements/InlineLink.h"
#include "consent/elements/OrbEf.h"

namespace rt {
class TextField;
}

namespace game {

class OrbButton;

class OrbText : public OrbEf {
  public:
    static constexpr int DFL_SIZE = 24;
    static inline const std::string DFL_FONT = "_sans";

    OrbText();
    std::string className() const override { return "OrbText"; }

    bool setKey(const std::string& key, const rt::Value& value) override;
    bool getKey(const std::string& key, rt::Value& out) const override;
    // "btn": the link's button while the text has a pressable link.
    rt::Ref<rt::DisplayObject> part(const std::string& name) const override;

    void setText(const std::string& text);
    void setTextSize(int size);
    int textSize() const { return size_.value_or(DFL_SIZE); }
    void setColor(uint32_t colour);
    void setAlign(const std::string& align);
    void setFieldSize(double w, double h);
    const rt::Ref<rt::TextField>& tf() const { return tf_; }
    const InlineLink& link() const { return link_; }
    // The link's button, or null while the text has no pressable link on show.
    rt::Ref<OrbButton> linkButton() const;

    void dispose() override;

  private:
    void applyBaseFormat(bool placeButton = true);
    void placeLinkButton();

    rt::Ref<rt::TextField> tf_;
    rt::Ref<OrbButton> linkBtn_;  // made at the first link, then reused
    InlineLink link_;
    std::optional<int> size_;
    std::optional<uint32_t> colour_;
    std::string font_ = DFL_FONT, align_ = "left";
};

}  // namespace game
