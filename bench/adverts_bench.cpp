// A tick of the game with an advert's cover over the title: the loading clip while its bar
// fills (the wrapper's per-frame wait, the bar's scale, the clip's texts and art), and the
// black cover while the interstitial shows.
#include <benchmark/benchmark.h>

#include <memory>

#include "device/AdMobAsV3.h"
#include "device/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/Device.h"
#include "runtime/timeline/Library.h"
#include "services/localization/Register.h"
#include "shell/Main.h"
#include "shell/Register.h"

namespace {

constexpr int kTitle = 3;

struct TitleWithAdverts {
    std::unique_ptr<rt::Runtime> runtime;
    rt::Ref<game::Main> root;

    TitleWithAdverts() {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
        rt::platform::DeviceProfile d = rt::platform::device();
        d.ads.autoCloseMs = 0;  // an advert stays up until the bench closes it
        rt::platform::setDevice(d);
        game::registerLocalizationClasses(runtime->classes());
        game::registerDeviceClasses(runtime->classes());
        game::registerShellClasses(runtime->classes());
        runtime->library().loadBuiltIn();
        root = std::dynamic_pointer_cast<game::Main>(runtime->library().create("Main"));
        runtime->stage().addChild(root);
        for (int i = 0; i < 1000 && root->currentFrame() != kTitle; ++i) runtime->tick();
        ticks(400);  // past the guard timer, consent and the first loads
    }
    ~TitleWithAdverts() {
        root.reset();
        runtime->shutdown();
    }
    game::AdMobAsV3& ads() { return *root->adMob.get(); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime->tick();
    }
    // Closes whatever the last request left up and lets its covers fade; then asks again.
    void newRequest() {
        if (auto shown = rt::platform::ads().showing()) shown->close(false);
        ticks(120);
        ads().showInterstitialAd(true);
    }
};

void BM_TickUnderLoadingClip(benchmark::State& state) {
    TitleWithAdverts game;
    game.newRequest();
    for (auto _ : state) {
        game.runtime->tick();
        if (!game.ads().interstitialPending() || rt::platform::ads().showing()) {
            state.PauseTiming();  // the wait ended: a new one, with a fresh clip
            game.newRequest();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TickUnderLoadingClip)->Unit(benchmark::kMicrosecond);

void BM_TickUnderBlackCover(benchmark::State& state) {
    TitleWithAdverts game;
    game.newRequest();
    game.ticks(95);  // the interstitial shows, the black cover over the title
    if (!rt::platform::ads().showing() || !game.runtime->stage().getChildByName("transitionRec")) {
        state.SkipWithError("no interstitial showed");
        return;
    }
    for (auto _ : state) game.runtime->tick();
}
BENCHMARK(BM_TickUnderBlackCover)->Unit(benchmark::kMicrosecond);

}  // namespace
