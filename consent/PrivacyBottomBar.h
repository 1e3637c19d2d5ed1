#pragma once
// The EU cookie bar: a strip along the bottom of the stage with a short privacy message that
// ends in a "Learn More" link, and an OK button. The consent front makes one with itself; only
// its EU-zone check shows it. The link opens the privacy text viewer (and tells the consent
// service, when its address is the consent service's own); OK marks the agreement on the
// device ("agree.ptx") and takes the bar away.
//   bar->show(root, 150, message, "Learn More", link, "Okay");
#include <string>

#include "runtime/text/TextField.h"
#include "runtime/timeline/MovieClip.h"

namespace rt {
class URLLoader;
}

namespace game {

class PrivacyBottomBar : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "PrivacyBottomBar";
    static constexpr uint32_t LINK_COLOR = 16750357;  // #FF9715, as the privacy text's links
    static constexpr double WIDTH_MARGIN = 0;
    // The fitting gives up here: a smaller text is no longer read.
    static constexpr int MIN_FONT_SIZE = 6;
    static inline const std::string LINK_EVENT = "hndShowPrivacy";

    // Make it with rt::make; its children (bg, txt, link, btnOk with btnOk.txt.txt) come from
    // the library.
    PrivacyBottomBar();
    void afterConstruct() override;

    // On top of the stage of dsp, centred, scaled by the stage height / 768, along its bottom.
    // Empty texts keep the bar's own: its message, "Learn More", and the OK label "Okay".
    void show(rt::DisplayObject* dsp, double height = 150, const std::string& message = "",
              const std::string& learnMore = "", const std::string& learnMoreLink = "",
              const std::string& btnOkText = "Okay");
    // The bar's `height` (in its own units; scripts read and write it as "height"): writing it
    // lays the bar out for it.
    double barHeight() const { return _height; }
    void setBarHeight(double h);

    // Fits a plain text into tf in bold: from `size` (-1: the field's own) down, one size at a
    // time, until the text needs at most maxLine lines (blanks break them) and fits the field's
    // box; never below MIN_FONT_SIZE. With toCenter the field is centred in the bar's height.
    void writeInArea(rt::TextField& tf, const std::string& str, int maxLine = 1, int size = -1,
                     bool toCenter = true, bool setY = true, bool fromLoc = false);

    const std::string& message() const { return _message; }
    const std::string& learnMore() const { return _learnMore; }
    const std::string& learnMoreLink() const { return _learnMoreLink; }

    bool getProperty(const std::string& prop, rt::Value& out) const override;
    bool setProperty(const std::string& prop, const rt::Value& v) override;

  private:
    void layout(double h);
    void linkPressed();
    void okPressed();
    // Lines of the field's text at its format as greedy wrapping counts them, leaving the field
    // showing the text broken there; a break inside a word adds 1000. Stops past `most`.
    int countLines(rt::TextField& tf, int most);

    rt::Ref<rt::DisplayObject> _bg, _link, _btnOk;
    rt::Ref<rt::TextField> _txt, _okLabel;
    double _height = 200;
    double _stageHeight = 0;
    std::string _message = "Privacy Policy and Terms of Service. Click on Learn More to know your options.";
    std::string _learnMore = "Learn More";
    std::string _learnMoreLink;
    double _dSclX = 1;
    int fittedSize_ = 0;
    std::vector<rt::Ref<rt::URLLoader>> reports_;  // the link's requests in flight
};

}  // namespace game
