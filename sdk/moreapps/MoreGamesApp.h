#pragma once
// The more-games panel: a full-stage list of the publisher's other games, one row per game
// (title, icon, the "new" badge of a featured game, an install button), recycled from a pool of
// 11 row clips while a kinetic scroll moves the list between its bounds. A tap on a row hands its
// record to the click function; the close control, Back or Menu (through hide()) close it. The
// games come from the facade's list answers and from the disk cache (MoreAppsCache), which lets
// the panel open at a later start before the service answers. Icons wait in a queue whose tries
// are spread over frames (30, 45, ... frames after queuing, then 30, 60, ... between tries), at
// most MAX_ICON_TRIES per icon until a reconnect, and come only from the publisher's host.
// One panel per run, made when the SDK starts; its per-frame tick runs open or not.
//   auto panel = rt::make<game::MoreGamesApp>(key, [](const game::GameInfo& g) { ... });
//   panel->newGamesListFromServer(list);
//   panel->show(root);
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "runtime/timeline/MovieClip.h"
#include "sdk/Answers.h"
#include "sdk/moreapps/GameInfo.h"
#include "sdk/moreapps/MoreAppsCache.h"

namespace rt {
class Loader;
class URLLoader;
class Stage;
}  // namespace rt

namespace game {

class MoreGamesApp : public rt::Object {
  public:
    using SendClick = std::function<void(const GameInfo&)>;

    static inline const std::string SKIN = "McMoreGamesAppSkin";
    static inline const std::string ROW = "McMoreGamesAppBtn";
    static constexpr int ICON_LOADER_DELAY = 30;  // frames
    static constexpr int BTN_H = 128;
    static constexpr int POOL = 11;
    static constexpr int BTN_BORDER_OFFSET = 75;
    static constexpr int BTN_SCROLL_SPD = 36;
    static constexpr int VISIBLE_BUTTONS_ON_SCREEN = 8;
    static constexpr int SPINNER_FRAMES = 19;
    static constexpr double DESIGN_W = 1280, DESIGN_H = 960;
    static constexpr double LIST_TOP = 384, RECYCLE_START = 512, HOLDER_Y = -268;
    static constexpr int MAX_ICON_TRIES = 5;
    static constexpr int MAX_ICON_SIDE = 512;

    MoreGamesApp(std::string key, SendClick sendClick);

    // --- what the facade calls
    // A list answer (total and games): new keys join the view list in the answer's order.
    void newGamesListFromServer(const MoreGamesList& list);
    const GameInfo* getGameInfo(size_t index) const;  // null past the view list's end
    void show(rt::DisplayObject* clip);
    bool hide();  // true when it was open ("moreAppsDismissed" went out)
    bool isOpen() const;
    // The network came back: icons that used up their tries are tried again.
    void reconnected();

    // --- one frame: the icon queue, then, when open, the scroll (the skin's ENTER_FRAME)
    void tick();

    // --- what tests, scripts and benchmarks read
    const rt::Ref<rt::MovieClip>& skin() const { return skin_; }
    const rt::Ref<rt::Sprite>& list() const { return list_; }
    double listY() const { return P_; }
    const std::vector<std::string>& viewList() const { return view_; }
    size_t queued() const { return queue_.size(); }
    const GameInfo* record(const std::string& key) const;
    rt::MovieClip* rowClip(int slot) const;  // the pool's rows in their order, 0 the top one
    int rowIndex(int slot) const;

  private:
    struct Row {
        rt::Ref<rt::MovieClip> mc;
        int index = 0;
        rt::Ref<rt::Bitmap> icon;
    };
    struct IconRead {
        rt::Ref<rt::URLLoader> net;
        rt::Ref<rt::Loader> decoder;
        bool download = false;
    };
    using Record = std::shared_ptr<GameInfo>;

    void buildView();
    void readCache();
    void store(const Record& r);
    void enqueue(const Record& r);
    void dequeue(const Record& r);
    void startDownload(const Record& r);
    void readIconFromCache(const Record& r);
    void decode(const Record& r, std::vector<uint8_t> bytes, bool download);
    void iconArrived(const Record& r, const std::shared_ptr<rt::BitmapData>& picture, bool download,
                     const std::vector<uint8_t>& bytes);
    void iconFailed(const Record& r, bool download, const std::string& why);
    void redrawAll();
    void drawRow(Row& row);
    void scrollFrame();
    void move(double v);
    void step(int d);
    void shiftForward();
    void shiftBack();
    void stageDown(rt::MouseEvent& e);
    void stageUp(rt::MouseEvent& e);
    void rowDown(rt::MouseEvent& e);
    void rowUp(rt::MouseEvent& e);
    Row* rowOf(rt::Event& e);
    void listenOn(rt::Stage* stage);

    std::string key_;
    SendClick sendClick_;
    MoreAppsCache cache_;

    rt::Ref<rt::MovieClip> skin_;
    rt::Ref<rt::Sprite> holder_, list_;
    rt::Ref<rt::DisplayObject> btnUp_, btnDown_;
    std::deque<Row> rows_;
    rt::WeakRef<rt::Stage> stage_;
    bool everShown_ = false;

    std::unordered_map<std::string, Record> records_;
    std::vector<std::string> view_;
    std::vector<Record> queue_;
    std::unordered_map<GameInfo*, IconRead> reads_;

    // Scroll state: list position, recycling offset, top index, speed, arrow speed, peak speed.
    double P_ = LIST_TOP, S_ = RECYCLE_START;
    int T_ = 0;
    double V_ = 0, A_ = 0, M_ = 0;
    bool pressed_ = false, wasPressed_ = false, dragging_ = false;
    int lastY_ = 0;
    int spinner_ = 1;
    rt::MovieClip* pressedRow_ = nullptr;
};

}  // namespace game
