#pragma once
// The privacy text viewer: a full-stage panel holding the privacy text in a tall HTML field
// (`txt`, seen through the window `txtMask`), its scroll thumb (`btnScroll`) and the close
// button (`btnClose`). The consent front owns one, lays the page (or the connection message)
// out in it and opens it on a stage; while it is open a drag anywhere on the panel scrolls
// the text between its start and its end, and a press on the close button closes it.
// Coordinates are the panel's own, its centre on the stage's centre.
//   view->showText(safeHtml); view->open(someDisplayObject);
#include <string>

#include "runtime/text/TextField.h"
#include "runtime/timeline/MovieClip.h"

namespace rt {
class MouseEvent;
class Stage;
}  // namespace rt

namespace game {

class PrivacyView : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "PrivacyPolicyView";
    static inline const std::string TXT_PLEASE_CONNECT =
        "Please connect to Internet to read our Privacy Rules";
    static inline const std::string LINK_COLOR = "#FF9715";
    // Where the text starts when laid out, and the thumb's way from the text's start to its end.
    static constexpr double TEXT_TOP = -340, THUMB_TOP = -260, THUMB_RUN = 555;

    // Make it with rt::make; its children come from the library (a field of its own stands in
    // for a missing `txt`).
    PrivacyView();
    void afterConstruct() override;

    // --- layout
    // The connection message in size 35, where a text would end.
    void showMessage();
    // An HTML text that has passed the safe form, with bold links in LINK_COLOR, at its start.
    void showText(const std::string& html);
    // The field shows exactly the connection message.
    bool showsMessage() const;
    // The field's HTML text as it gives it back (with its style sheet: the source as set).
    std::string html() const;
    // y = THUMB_TOP + THUMB_RUN * (field top - _txtYs) / (_txtYm - _txtYs); at the top when the
    // text has no way to go.
    void placeThumb();
    // Moves the field by dy, kept between the text's end and its start, and the thumb with it.
    void scrollBy(double dy);

    // --- viewing
    // On top of the stage of dsp, at its centre, scaled by its height / 768.
    void open(rt::DisplayObject* dsp);
    // Off the stage, its handlers gone; nothing when it is not shown.
    void close();
    void disposeScrolling();
    bool isOpen() const;

    // The field and where the text ends, measured first when a text is waiting for its measure.
    rt::TextField* txt() const {
        sizeText();
        return _txt.get();
    }
    double txtYs() const { return _txtYs; }
    double txtYm() const {
        sizeText();
        return _txtYm;
    }

    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    void pressed(rt::MouseEvent& e);
    void released();
    void dragTick();
    // A text is measured (laid out whole) when something needs its height: the page is laid out
    // at every start from its cache and again when the service answers, most often unseen.
    void sizeText() const;

    rt::Ref<rt::TextField> _txt;
    rt::Ref<rt::DisplayObject> _btnScroll, _btnClose;
    rt::TextFormat drawnFormat_;  // the field's format as drawn, which every text starts from
    double _txtYs = 0;            // the field's drawn top: the text at its start
    mutable double _txtYm = 0;    // the text at its end
    mutable bool unsized_ = false;  // a text shown, its field not yet sized to it
    bool _inited = false, _press = false;
    double _lastMouseY = 0;
    rt::WeakRef<rt::Stage> stage_;  // where the pointer-up handler sits while open
};

}  // namespace game
