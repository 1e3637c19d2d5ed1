#pragma once
// The advert loading clip (library symbol "Loading"), which covers the stage while an
// interstitial request waits: its first frame writes the localized word for loading into
// `loading` (one line, upper case) and the please-wait line into `wait` (one line), through
// the shared object of the localization class it looks up by name; the advert wrapper fills
// the bar `progress_bar.bar` and removes the clip. A fresh one is made for every request.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class LocalizationGAMETITLE;

class Loading : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Loading";
    Loading();

    // The localization's shared object, found by its class name (null where it is not defined);
    // it lives for the runtime, longer than any clip.
    LocalizationGAMETITLE* LocalizationClass = nullptr;

  private:
    void frame1();
};

}  // namespace game
