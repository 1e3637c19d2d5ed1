#pragma once
// Clips of the studio that act on their own frames: the show screen's Save button and the
// coin popup's page clip.
#include <string>

#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

// The Save button (DressSaveBtn) is its own label: on its first frame it writes "IDS_TR_SAVE",
// takes the hand cursor and makes a press on itself open the slot panel (resetEvt1).
class SaveButton : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DressSaveBtn";
    SaveButton();
};

// The coin popup's page clip `p` (DressAwardPages): page 1 the award with Next, page 5 the
// close button. Entering page 1 writes the award and the balance and opens the popup
// (its parent, awardZc_mc) when it is closed.
class AwardPages : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DressAwardPages";
    AwardPages();

  private:
    void firstPage();
    void lastPage();
    rt::MovieClip* popup() const;
};

void registerStudioClasses(rt::ClassRegistry& classes);

}  // namespace game
