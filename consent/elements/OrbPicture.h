#pragma once
// The element of prefix "pic": one built-in picture (OrbPicBase) through an inner bitmap. Keys:
// defPic (a name OrbPicBase lacks empties the picture, with a traced line), color (the tint,
// "#RRGGBB" or a number), width and height (the picture's size, kept and applied again to every
// later picture; 0..4096) and scale (both scales of the element, 0..4). Made by the engine, or by
// a button as its background.
//   pic_flag:{ defPic:'BmpFlagUp', scale:'0.8' }
#include <optional>
#include <string>

#include "consent/elements/OrbEf.h"

namespace rt {
class Bitmap;
}

namespace game {

class OrbPicture : public OrbEf {
  public:
    OrbPicture();
    std::string className() const override { return "OrbPicture"; }

    bool setKey(const std::string& key, const rt::Value& value) override;
    bool getKey(const std::string& key, rt::Value& out) const override;

    void setDefPic(const std::string& name);
    const std::string& defPic() const { return defPic_; }
    // The picture's own size, or the size that width and height set.
    void setPictureWidth(double w);
    void setPictureHeight(double h);
    double pictureWidth() const;
    double pictureHeight() const;
    const rt::Ref<rt::Bitmap>& bitmap() const { return bitmap_; }

    void dispose() override;

  private:
    void applySize();

    rt::Ref<rt::Bitmap> bitmap_;
    std::string defPic_;
    std::optional<double> width_, height_;
};

}  // namespace game
