#pragma once
// The race dialog (placed in the race scene as `dialogMC`): its child `mc` has a start, a win
// and a lost page, each a page animation (named `mc` too) that holds the page's buttons. The
// buttons work only once the page animation has reached its last frame. Closing buttons call
// back, then hide and unwire the dialog; More calls back and leaves it open.
//   dialog->goFrame(DialogWin::FRAME_WIN, [](rt::Event& click) { ... });
#include <functional>
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class DialogWin : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DialogWin";
    static inline const std::string FRAME_TIMER = "frame_timer", FRAME_WIN = "frame_win",
                                    FRAME_LOST = "frame_lost";
    using Callback = std::function<void(rt::Event&)>;

    void afterConstruct() override;
    // Shows the page of label and plays its animation; an empty label changes nothing.
    void goFrame(const std::string& label, Callback callback);
    const std::string& label() const { return m_label; }
    bool active() const { return m_btnContinue || m_btnPlayAgain || m_btnMore || m_btnNext; }

  private:
    rt::Ref<rt::MovieClip> pages() const;
    void activate(const rt::Ref<rt::MovieClip>& page);
    void wire(const rt::Ref<rt::DisplayObject>& btn, bool closing);
    void closingClick(rt::Event& e);
    void openClick(rt::Event& e);
    void unwire();

    std::string m_label;
    Callback m_callback;
    rt::Ref<rt::DisplayObject> m_btnContinue, m_btnPlayAgain, m_btnMore, m_btnNext;
};

}  // namespace game
