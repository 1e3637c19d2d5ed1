// The publisher's banner: one frame of the carousel while it turns (the clock and, every 150
// frames, the turn itself: the next icon, the title fitted), the turn alone, and a whole
// version-2 build. The publisher's address is one the SDK never talks to, so no request goes
// out: what is measured is the banner's own work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "sdk/OrbTallyState.h"
#include "sdk/Register.h"
#include "sdk/banner/Banner.h"

namespace {

struct BannerBench {
    ~BannerBench() {
        host.reset();
        runtime.reset();
    }
    std::unique_ptr<rt::Runtime> runtime;
    rt::Ref<rt::Sprite> host;

    BannerBench() {
        auto dir = std::filesystem::temp_directory_path() / "glim-banner-bench";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "settings.json") << R"({"publisherUrl": "http://publisher.invalid/"})";
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        o.settingsPath = (dir / "settings.json").string();
        o.dataDir = dir.string();
        runtime = std::make_unique<rt::Runtime>(o);
        runtime->library().loadBuiltIn();
        game::registerSdkClasses(runtime->classes());
        host = rt::make<rt::Sprite>();
        runtime->stage().addChild(host);
        auto& s = game::orbState();
        s.bannerVersion = 2;
        s.bannerHost = host;
        s.box = game::BannerBox{"horizontal", 447, 420, 386, 148, 9, 9, 367, 130, 119};
        game::BannerList list;
        list.total = 20;
        for (int i = 0; i < 20; ++i)
            list.games.push_back({std::to_string(i), std::to_string(100 + i), "icon_" + std::to_string(i) + ".png",
                                  "https://play.google.com/store/apps/details?id=com.pub.g" + std::to_string(i),
                                  "A horse game number " + std::to_string(i)});
        game::banner::listPrepared(list);
        s.bannerNext = list;
        game::banner::showPrepared();
    }
};

void BM_BannerCarouselFrame(benchmark::State& state) {
    BannerBench b;
    for (auto _ : state) b.runtime->tick();
}
BENCHMARK(BM_BannerCarouselFrame)->Unit(benchmark::kMicrosecond);

void BM_BannerCarouselTurn(benchmark::State& state) {
    BannerBench b;
    for (auto _ : state) game::banner::showNextBannerIcon(1);
}
BENCHMARK(BM_BannerCarouselTurn)->Unit(benchmark::kMicrosecond);

void BM_BannerBuildV2(benchmark::State& state) {
    BannerBench b;
    for (auto _ : state) game::banner::constructV2();
}
BENCHMARK(BM_BannerBuildV2)->Unit(benchmark::kMicrosecond);

}  // namespace
