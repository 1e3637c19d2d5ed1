#pragma once
// The last two steps of the horse game. GameStep22 (dress frame): shows the gold count and
// wires Show, which ends the dressing once the design list has revealed it. GameStep23 (the
// ending): wires Print, which prints the whole final picture, scaled to one page, through the
// platform's print job; the stage's own frame script dresses the figure and wires Replay.
#include <string>

#include "runtime/display/Geometry.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IGameStep.h"

namespace game {

class GameStep22 : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

  private:
    void onShow();
    rt::Ref<rt::MovieClip> m_main;
    rt::Ref<rt::DisplayObject> m_btnShow;
};

class GameStep23 : public rt::Object, public IGameStep {
  public:
    static constexpr int PAGE_W = 700, PAGE_H = 500;
    static constexpr double SCREEN_W = 1280, SCREEN_H = 768;
    // Where the screen lies on the page: scaled to fit, centred.
    static rt::Matrix pageMatrix();

    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;
    void print();
    // The printed file of the last print, "" when it printed nothing.
    const std::string& printed() const { return m_printed; }

  private:
    void showPrinted(bool ok);
    rt::Ref<rt::MovieClip> m_main;
    rt::Ref<rt::DisplayObject> m_btnReplay, m_btnPreinter, m_notice;
    std::string m_printed;
};

}  // namespace game
