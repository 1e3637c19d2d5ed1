// The more-games panel's hot paths: building it and handing it a list of 50 games, opening it
// with twenty games read from its disk cache (records and icons, the icons decoded in the
// first tick, measured apart), and one tick of a list being dragged (the rows recycled as it goes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "sdk/moreapps/MoreAppsCache.h"
#include "sdk/moreapps/MoreGamesApp.h"

namespace {

const std::string kKey = "5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f";

struct Panel {
    std::unique_ptr<rt::Runtime> runtime;

    Panel() {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
        runtime->library().loadFile(runtime->assetPath("library/sdk-moreapps.json"));
    }
    ~Panel() { runtime->shutdown(); }

    static game::MoreGamesList list(int n) {
        game::MoreGamesList l;
        l.total = n;
        for (int i = 1; i <= n; ++i) {
            game::MoreGamesEntry e;
            e.campaign_id = 100 + i;
            e.id_game = i;
            e.title = "A horse game number " + std::to_string(i);
            e.icon_url = "https://publisher.example/images/uploads/icon_" + std::to_string(i) + ".png";
            e.icon_last_update = "20240501";
            e.market_url = "https://play.google.com/store/apps/details?id=com.publisher.game" + std::to_string(i);
            e.featured = i % 3 == 0;
            l.games.push_back(e);
        }
        return l;
    }
};

void BM_MoreGamesBuild50(benchmark::State& state) {
    Panel p;
    auto games = Panel::list(50);
    for (auto _ : state) {
        auto panel = rt::make<game::MoreGamesApp>(kKey, nullptr);
        panel->newGamesListFromServer(games);
        panel->show(&p.runtime->stage());
        benchmark::DoNotOptimize(panel->listY());
        state.PauseTiming();
        panel->hide();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoreGamesBuild50)->Unit(benchmark::kMillisecond);

void BM_MoreGamesOpenFromCache20(benchmark::State& state) {
    Panel p;
    game::MoreAppsCache cache(kKey);
    auto games = Panel::list(20);
    auto icon = rt::BitmapData(128, 128, true, 0xff6a4fd6).encodePNG();
    std::vector<std::string> keys;
    for (const auto& e : games.games) {
        auto info = *game::GameInfo::fromEntry(e);
        cache.writeInfo(info);
        cache.writeIcon(info, icon);
        keys.push_back(info.key());
    }
    cache.writeList(keys);
    for (auto _ : state) {
        auto panel = rt::make<game::MoreGamesApp>(kKey, nullptr);
        panel->show(&p.runtime->stage());
        if (state.range(0)) p.runtime->tick();  // the icons are decoded and drawn
        benchmark::DoNotOptimize(panel->getGameInfo(19));
        state.PauseTiming();
        panel->hide();
        panel.reset();
        state.ResumeTiming();
    }
}
// 0: until the panel is up (the icons' decoding posted); 1: with the tick that decodes them.
BENCHMARK(BM_MoreGamesOpenFromCache20)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MoreGamesScrollTick(benchmark::State& state) {
    Panel p;
    auto panel = rt::make<game::MoreGamesApp>(kKey, nullptr);
    panel->newGamesListFromServer(Panel::list(50));
    auto& stage = p.runtime->stage();
    panel->show(&stage);
    p.runtime->tick();
    // A finger going up and down the screen, 40 pixels a frame: the list moves every tick.
    double y = 700, dy = -40;
    stage.pointerDown(640, y);
    for (auto _ : state) {
        y += dy;
        if (y < 60 || y > 700) dy = -dy;
        stage.pointerMove(640, y);
        p.runtime->tick();
    }
    stage.pointerUp(640, y);
    benchmark::DoNotOptimize(panel->listY());
}
BENCHMARK(BM_MoreGamesScrollTick)->Unit(benchmark::kMicrosecond);

}  // namespace
