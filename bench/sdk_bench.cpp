// The publisher SDK's busiest answer: an authentication answer of 200 games (200 banners, 200
// more-games entries, 200 house interstitials with their creatives) read and handled by the
// facade (the banner's icons made with it), and the same text only read, to show what the
// handling adds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/core/Runtime.h"
#include "sdk/Answers.h"
#include "sdk/OrbTallyState.h"

namespace {

std::string authAnswer(int games) {
    std::string banners, more, inter;
    for (int i = 0; i < games; ++i) {
        std::string n = std::to_string(i), c = std::to_string(1000 + i);
        std::string sep = i ? "," : "";
        banners +=
            sep + R"({"game_id": ")" + n + R"(", "campaign_id": ")" + c + R"(", "icon": "icon_)" + n +
            R"(.png", "market_url": "https://play.google.com/store/apps/details?id=com.publisher.game)" + n +
            R"(", "name": "A horse game number )" + n + R"("})";
        more += sep + R"({"campaign_id": )" + c + R"(, "id_game": )" + n +
                R"(, "title": "A horse game number )" + n +
                R"(", "icon_url": "https://publisher.example/images/uploads/icon_)" + n +
                R"(.png", "icon_last_update": "20240501)" + n +
                R"(", "market_url": "https://play.google.com/store/apps/details?id=com.publisher.game)" + n +
                R"(", "priority": )" + n + R"(, "featured": )" + std::to_string(i % 2) + "}";
        inter += sep + R"({"campaign_id": )" + c + R"(, "game_id": )" + n +
                 R"(, "interstitial_creative_id": )" + std::to_string(5000 + i) +
                 R"(, "market_url": "https://play.google.com/store/apps/details?id=com.publisher.game)" + n +
                 R"(", "creative_set": [{"ratio": 133, "creative_url": "c133_)" + n +
                 R"(.jpg"}, {"ratio": 177, "creative_url": "c177_)" + n + R"(.jpg"}]})";
    }
    std::string total = std::to_string(games);
    return R"({"success": true, "master_id": 4711, "image_h": "bg_h.png", "image_v": "bg_v.png", "banners": {"total": )" +
           total + R"(, "games": [)" + banners + R"(]}, "moreapps": {"total": )" + total + R"(, "games": [)" +
           more + R"(]}, "interstitials": {"games": [)" + inter +
           R"(], "frame_template": {"fill_width": 80, "fill_height": 80, "x_offset": 0, "y_offset": 0, "x_align": "center",
              "y_align": "center", "bg_color": 0, "bg_alpha": 70, "pic_frame": "default", "pic_btn_close": "default",
              "btn_close_x": 95, "btn_close_y": 5, "btn_close_scale": 100, "additional_elements": []}},
              "banner_version": 2, "banner_align": 0})";
}

void BM_SdkAuthAnswer200Handled(benchmark::State& state) {
    // The banner's icons and backgrounds are made with the answer: at an address the SDK never
    // talks to, their pictures are not fetched, so only the SDK's own work is timed.
    auto dir = std::filesystem::temp_directory_path() / "glim-sdk-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json") << R"({"publisherUrl": "http://publisher.invalid/"})";
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    o.settingsPath = (dir / "settings.json").string();
    rt::Runtime runtime(o);
    const std::string body = authAnswer(200);
    auto& s = game::orbState();
    for (auto _ : state) {
        s.getAuthLoaded = 0;  // each round is the first answer
        game::orbHandleAuthAnswer(body);
        benchmark::DoNotOptimize(s.moreGamesAppList.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_SdkAuthAnswer200Handled)->Unit(benchmark::kMillisecond);

void BM_SdkAuthAnswer200Read(benchmark::State& state) {
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    rt::Runtime runtime(o);
    const std::string body = authAnswer(200);
    for (auto _ : state) {
        auto answer = game::parseAuthAnswer(body);
        benchmark::DoNotOptimize(answer.value->master_id);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_SdkAuthAnswer200Read)->Unit(benchmark::kMillisecond);

}  // namespace
