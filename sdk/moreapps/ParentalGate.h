#pragma once
// A store link of the publisher's panels opens only on the player's tap, only as an https
// address of a store's host or the publisher's, and only once a grown-up has answered the
// parental task: a multiplication of two numbers from 1 to 9 with six answer buttons (b0 to b5,
// one or more of them right). A wrong answer shows the notice and a new task; the second wrong
// one fails the gate, which then closes; its close button closes it with nothing opened. The
// gate is the library clip McMoreGamesAppGate, on top of the stage; presses on it go no further.
//   game::openStoreLink(entry.market_url, [=] { navigateToURL(...); report(); });
#include <functional>
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "sdk/StoreLink.h"
#include "services/utils/ParentsQuiz.h"

namespace game {

// A refused link is traced and nothing shows; otherwise the parental task does, and `go` runs
// on its right answer only.
void openStoreLink(const std::string& url, std::function<void()> go);

class ParentalGate : public rt::Object, public ParentsQuiz {
  public:
    static inline const std::string SYMBOL = "McMoreGamesAppGate";
    static constexpr int ERROR_MAX = 2;

    // A new gate replaces one still open; onSolved runs once, on the right answer.
    static void ask(std::function<void()> onSolved);
    static void closeOpen();         // an open gate closes, nothing runs
    static ParentalGate* current();  // the open gate, or null

    explicit ParentalGate(std::function<void()> onSolved);
    // An answer as a press on a button that shows the number gives it.
    void answer(int number);
    void close();
    const rt::Ref<rt::MovieClip>& mc() const { return mc_; }

  private:
    void newTask();
    void publish();
    void pressed(rt::MouseEvent& e);

    rt::Ref<rt::MovieClip> mc_;
    std::function<void()> onSolved_;
};

}  // namespace game
