#pragma once
// The publisher's house interstitial: a creative inside a frame, a close button and extra
// elements laid out by the service's frame template, over a frozen snapshot of the stage under a
// coloured backdrop. It comes up after the show delay (the backdrop fades in, then the clip
// slides up from y 5000) and leaves by the close button or Back (it slides up to -800, then the
// backdrop fades out), or at once after a store page opened from the creative, which first asks
// the grown-up's task. While it shows, the stage's own children are hidden; they come back as
// they were. The data come with the authentication and impression answers and are cached for
// the next start; data that cannot be laid out whole are refused, so it never comes up without
// a way to close it.
// Made once by the facade when the SDK starts:
//   auto ads = std::make_shared<game::InterstitialAds>(key, [](const game::InterstitialGame& g) { ... });
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "sdk/Answers.h"
#include "sdk/interstitial/InterstitialLayout.h"
#include "sdk/interstitial/PicLoader.h"

namespace game {

class ParentsTask;

class InterstitialAds : public rt::Object {
  public:
    using SendClick = std::function<void(const InterstitialGame&)>;
    static inline const std::string DATA_FILE = "vorelune/interstitialAds/data.jst";
    static inline const std::string PROBE_FILE = "vorelune/interstitialAds/support.tss";
    static constexpr double SLIDE_START = 5000, SLIDE_EXIT = -800;
    static constexpr int SNAPSHOT_WIDTH = 1280, SNAPSHOT_HEIGHT = 768;

    InterstitialAds(std::string key, SendClick sendClick);
    ~InterstitialAds() override;

    // --- data
    // Offers new data: ignored without games or when they cannot be laid out whole; otherwise
    // kept and cached, and laid out now (redraw) or when the interstitial next hides.
    void newGamesListFromServer(const std::optional<InterstitialData>& listObj, bool redraw = true);
    const std::optional<InterstitialData>& DATA() const { return data_; }
    // The entry that shows (the first game), when there are data.
    const InterstitialGame* shownGame() const;
    PicLoader& PIC() { return *pics_; }
    int screenRatio() const { return screenRatio_; }
    const InterstitialLayout& layout() const { return layout_; }

    // --- showing
    // Shows it on the clip's stage after the delay (once: a second call while one is pending
    // starts no second delay). Nothing without data.
    void show(rt::DisplayObject* clip, int delayMs = 100);
    bool pending() const { return pending_; }
    bool onStage() const;
    // The close button's press: the closing slide starts.
    void close();
    // Back while it shows: the task closes first, else the interstitial; false when it is not up.
    bool back();
    // Leaves the stage at once; "interstitialDismissed" when it was on the stage.
    void hide();

    // --- parts (scripts, tests and benchmarks look at them)
    const rt::Ref<rt::Sprite>& clip() const { return mc_; }
    const rt::Ref<rt::Shape>& backdrop() const { return bg_; }
    const rt::Ref<rt::Bitmap>& snapshot() const { return snapshot_; }
    double opacity() const { return opacity_; }
    void enterStep();  // what the show delay runs (public for benchmarks)
    void frame();      // the per-frame animation

  private:
    void applyTemplate();
    void placeClose(rt::Bitmap& picture);
    void creativePressed();
    void readCache();
    void writeCache();
    rt::Ref<rt::File> storageRoot() const;

    std::string key_;
    SendClick sendClick_;
    std::shared_ptr<PicLoader> pics_;
    int screenRatio_ = 0;
    bool useDocuments_ = false;

    std::optional<InterstitialData> data_;
    bool templateApplied_ = false;
    InterstitialLayout layout_;

    rt::Ref<rt::Sprite> mc_, creativeHolder_, frameHolder_, closeHolder_;
    rt::Ref<rt::Bitmap> creative_, frame_, close_;
    std::vector<rt::Ref<rt::DisplayObject>> elements_;
    rt::Ref<rt::Shape> bg_;
    rt::Ref<rt::Bitmap> snapshot_;
    rt::Ref<ParentsTask> task_;

    rt::WeakRef<rt::Stage> stage_;
    std::vector<rt::WeakRef<rt::DisplayObject>> hiddenBefore_;
    double opacity_ = 0;
    bool pending_ = false, closing_ = false, animating_ = false;
    unsigned delayId_ = 0;
};

}  // namespace game
