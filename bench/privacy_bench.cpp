// The privacy text page's hot paths: cleaning a page answer of 64 KiB into its safe form (the
// 500 rounds, the body, the whitelist), and one tick of the viewer while a drag scrolls its
// laid-out text; the same tick with the stage drawn, for comparison.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "consent/PrivacyPolicy.h"
#include "consent/PrivacyText.h"
#include "consent/PrivacyView.h"
#include "consent/RegisterPrivacy.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace {

std::string fixturePage() {
    std::ifstream in(std::string(GLIM_SOURCE_DIR) + "/tests/services/bodies/privacy_policy.html",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture's policy, its body repeated up to 64 KiB.
std::string page64k() {
    std::string page = fixturePage();
    size_t begin = page.find("<body>") + 6, end = page.find("</body>");
    std::string body = page.substr(begin, end - begin);
    std::string out = page.substr(0, begin);
    while (out.size() + body.size() + 16 < 64 * 1024) out += body;
    return out + page.substr(end);
}

void BM_PrivacyPage_Clean64KiB(benchmark::State& state) {
    const std::string page = page64k();
    for (auto _ : state) {
        auto safe = game::privacytext::safeHtml(game::privacytext::clean(page));
        benchmark::DoNotOptimize(safe.html.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_PrivacyPage_Clean64KiB)->Unit(benchmark::kMillisecond);

struct OpenViewer {
    std::unique_ptr<rt::Runtime> runtime;
    rt::Ref<rt::MovieClip> root;

    OpenViewer() {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
        runtime->library().loadFile(runtime->assetPath("library/consent.json"));
        game::registerPrivacyClasses(runtime->classes());
        root = rt::make<rt::MovieClip>();
        runtime->stage().addChild(root);
        auto& pp = game::PrivacyPolicy::INS();
        pp.disposeLoading();
        pp.view()->showText(game::privacytext::safeHtml(game::privacytext::clean(page64k())).html);
        pp.show(root.get());
        runtime->stage().pointerDown(640, 400);
        runtime->tick();
    }
    ~OpenViewer() {
        root.reset();
        runtime->shutdown();
    }
    // The pointer one step along a path up and down the text, then the tick that scrolls.
    void step(int i) {
        int phase = i % 400;
        runtime->stage().pointerMove(640, 400 + (phase < 200 ? -phase : phase - 400));
        runtime->tick();
    }
};

void BM_PrivacyViewer_ScrollTick(benchmark::State& state) {
    OpenViewer v;
    int i = 0;
    for (auto _ : state) v.step(++i);
}
BENCHMARK(BM_PrivacyViewer_ScrollTick)->Unit(benchmark::kMicrosecond);

void BM_PrivacyViewer_ScrollTickDrawn(benchmark::State& state) {
    OpenViewer v;
    int i = 0;
    for (auto _ : state) {
        v.step(++i);
        auto picture = rt::renderToBitmap(v.runtime->stage());
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_PrivacyViewer_ScrollTickDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
