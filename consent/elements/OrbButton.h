#pragma once
// The element of prefix "btn": a picture bg (an OrbPicture, "BmpBtnHoney") with a label txt (an
// OrbText, "Accept", size 36, black, centred) on it; a pointer down runs its onPress. When made,
// the label is 0.9 times the picture's width and size + adt high, centred on the picture. Keys:
// text (the label, link syntax included), textSize (6..120: the label's height becomes size +
// adt and it sits at y = 3 + (picture height - label height - adt) / 2; x and width stay),
// textColor (the label's colour), color (the picture's tint) and adt (the margin, 0..100).
// Paths reach the parts: bg.defPic, txt.align.
//   btn_accept:{ text:'Accept', textSize:'34', onPress:'int_agree=1; goto=game;' }
#include <string>

#include "consent/elements/OrbEf.h"

namespace game {

class OrbPicture;
class OrbText;

class OrbButton : public OrbEf {
  public:
    static constexpr int DFL_SIZE = 36;
    static constexpr int MAX_ADT = 100;

    OrbButton();
    std::string className() const override { return "OrbButton"; }

    bool setKey(const std::string& key, const rt::Value& value) override;
    bool getKey(const std::string& key, rt::Value& out) const override;
    rt::Ref<rt::DisplayObject> part(const std::string& name) const override;

    const rt::Ref<OrbPicture>& bg() const { return bg_; }
    const rt::Ref<OrbText>& txt() const { return txt_; }
    void setTextSize(int size);
    int adt = 10;

    void dispose() override;

  private:
    rt::Ref<OrbPicture> bg_;
    rt::Ref<OrbText> txt_;
};

}  // namespace game
