// What large or hostile inputs cost: a clip starting with thousands of timeline children, a
// URL-variables answer of many names, a 1 MiB language file of backslashes, and reading and
// writing a store at its size limit.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocLanguage.h"
#include "services/localization/LocalizationDictionary.h"
#include "tests/support/TestSupport.h"

namespace {

// One clip whose N timeline children all start on frame 1, made and put on the stage.
void BM_ClipStartsWithManyChildren(benchmark::State& state) {
    rt::Runtime runtime(testsupport::quiet());
    std::string lib = R"({"symbols": {"Crowd": {"children": [)";
    for (int i = 0; i < state.range(0); ++i)
        lib += std::string(i ? "," : "") + R"({"symbol": "Shape", "x": )" + std::to_string(i % 1280) + "}";
    runtime.library().loadJson(lib + "]}}}", "bench.json");
    for (auto _ : state) {
        auto clip = runtime.library().create("Crowd");
        runtime.stage().addChild(clip);
        runtime.stage().removeChild(clip);
        benchmark::DoNotOptimize(clip);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClipStartsWithManyChildren)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// An answer of N distinct names.
void BM_UrlVariablesDecodeDistinctNames(benchmark::State& state) {
    std::string body;
    for (int i = 0; i < state.range(0); ++i) body += (i ? "&n" : "n") + std::to_string(i) + "=v";
    for (auto _ : state) {
        rt::URLVariables v;
        v.decode(body);
        benchmark::DoNotOptimize(v.entries().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UrlVariablesDecodeDistinctNames)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

// A language file of one key whose text is 1 MiB of backslashes (each one a line break), and
// one that is nothing but backslashes: decoded and parsed into a dictionary.
void BM_LanguageFileOfBackslashes(benchmark::State& state) {
    rt::Runtime runtime(testsupport::quiet());
    std::string file = state.range(0) ? "K=" + std::string(1 << 20, '\\') + "\r\n" : std::string(1 << 20, '\\');
    for (auto _ : state) {
        game::LocalizationDictionary dic;
        dic.parseAndFillDic(game::decodeLanguageFile(file, "bench"));
        benchmark::DoNotOptimize(dic.dictionary().size());
    }
}
BENCHMARK(BM_LanguageFileOfBackslashes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A store of the largest size allowed, shaped to cost the most per byte: small arrays.
std::string biggestStore() {
    std::string text = R"({"k":[)";
    while (text.size() + 8 < rt::SharedObject::MAX_BYTES) text += "[],";
    return text + "[]]}";
}

void BM_StoreOpenAtTheSizeLimit(benchmark::State& state) {
    auto dir = testsupport::freshDir("bench-store");
    testsupport::spit(dir / "stores" / "big.json", biggestStore());
    for (auto _ : state) {
        rt::RuntimeOptions o = testsupport::quiet();
        o.dataDir = dir.string();
        rt::Runtime runtime(o);
        auto so = rt::SharedObject::getLocal("big");
        benchmark::DoNotOptimize(so->data().get("k").arr().size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreOpenAtTheSizeLimit)->Unit(benchmark::kMillisecond);

void BM_StoreFlushAtTheSizeLimit(benchmark::State& state) {
    auto dir = testsupport::freshDir("bench-store");
    testsupport::spit(dir / "stores" / "big.json", biggestStore());
    rt::RuntimeOptions o = testsupport::quiet();
    o.dataDir = dir.string();
    rt::Runtime runtime(o);
    auto so = rt::SharedObject::getLocal("big");
    for (auto _ : state) benchmark::DoNotOptimize(so->flush());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreFlushAtTheSizeLimit)->Unit(benchmark::kMillisecond);

}  // namespace
