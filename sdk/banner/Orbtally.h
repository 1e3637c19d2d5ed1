#pragma once
// A box that a screen can place to host the publisher's banner (library symbol "Orbtally"). Its
// hidden button orbtally_btn marks the box: on the stage the clip takes its own scale as the
// box's size, sets its scale back to 1 and asks OrbTally::show for a horizontal banner when it is
// wider than high, else a vertical one, with the icon area of the design box scaled to it.
// Taken off the stage it hides the banner. getInstance(mc) finds the clip placed in mc.
//   orbtally PATH WIDTH HEIGHT [X Y]   (script: places one into the container at PATH)
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class Orbtally : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Orbtally";
    Orbtally();
    std::string className() const override { return SYMBOL; }

    void show();
    static void hide();
    static Orbtally* getInstance(const rt::DisplayObject* mc);
    void setVisible(bool visible);

    // The box found at the last show.
    double boxWidth() const { return width_; }
    double boxHeight() const { return height_; }

  private:
    void added();
    void removed();
    double width_ = 0, height_ = 0;
};

// The script command "orbtally" (sdk/Register.cpp registers it).
void registerOrbtallyScriptCommand();

}  // namespace game
