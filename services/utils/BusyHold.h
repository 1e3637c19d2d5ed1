#pragma once
// One holder of the root's busy flag `preloaderActive` (set: a deactivation is expected, so the
// resume popup stays away). Many hold it at once (the start-up guard, an advert request, the
// advert wrapper while an interstitial shows, the consent form, the rate box's review, push's
// permission flow), so the flag stands on a count of holders behind the member: it reads true
// from the first hold and false once the last holder lets go, and one holder's end never
// frees it under another. Holding again or letting go twice changes nothing; a holder that
// goes away lets go. The count is the root's member `preloaderHolders`.
//   game::BusyHold busy_;   busy_.hold(root);   ...   busy_.release();
#include <string>

#include "runtime/display/DisplayObject.h"

namespace game {

class BusyHold {
  public:
    static inline const std::string FLAG = "preloaderActive";
    static inline const std::string HOLDERS = "preloaderHolders";

    BusyHold() = default;
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;
    ~BusyHold() { release(); }

    // Holds the flag of this root (null: nothing). Held already, it sets the flag again, so a
    // holder that renews its hold (the start-up guard at each tick) mends a stray clear.
    void hold(rt::DisplayObject* root);
    void release();
    bool holding() const { return held_; }

    // How many hold the root's flag now.
    static int holders(const rt::DisplayObject& root);

  private:
    rt::WeakRef<rt::DisplayObject> root_;  // weak: a root that goes takes its count with it
    bool held_ = false;
};

}  // namespace game
