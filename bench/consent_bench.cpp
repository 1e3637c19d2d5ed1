// The consent engine's hot paths: parsing a description of the largest size the engine takes
// (64 KiB: a head and popups of twenty elements, the first popup built), and running a command
// list of 200 statements (variables, conditions with blocks, element properties).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ConsentBenchEngine.h"
#include "consent/CtrlEU.h"
#include "consent/elements/OrbPopup.h"
#include "runtime/display/Stage.h"

namespace {

using consentbench::Engine;

std::string popup(int p) {
    std::string s = "p" + std::to_string(p) + ":{ ";
    for (int e = 0; e < 20; ++e) {
        std::string n = std::to_string(e);
        // The index becomes the position by joining text: e = 3 gives ctrl_3 with x '30' and y
        // '-3'.
        s += "ctrl_" + n + ":{x:'" + n + "0', y:'-" + n +
             "', alpha:'0.9', visible:'1', onPress:'int_agree=1; goto=game;', "
             "onEf:'if (int_age >= 18) [goto=p2;];'}, ";
    }
    return s + "}, ";
}

// A description just under 64 KiB.
std::string largestDescription() {
    std::string head =
        "btnMainConsent.scaleX:'1', curPopUp.y:'-12', onStart:'int_callback=0; str_country=str_EU;', ";
    std::string group = "popup_group:{ ";
    // Stops before the first popup that would reach the limit, so a popup is never cut in half and
    // the braces stay balanced. The 2 leaves room for the closing brace added at the return.
    for (int p = 1; head.size() + group.size() + popup(p).size() + 2 < game::CtrlEU::MAX_DESCRIPTION; ++p)
        group += popup(p);
    return head + group + "}";
}

// 100 + 40 + 40 + 20 statements, an if and its block counted as one.
std::string statements200() {
    std::string list;
    // Names repeat after 60, so int_v0 to int_v39 are set twice and end at 60 to 99 (int_v0 is 0,
    // then 60). Each condition below, >= 3, therefore holds and its block is run.
    for (int i = 0; i < 100; ++i) list += "int_v" + std::to_string(i % 60) + "=" + std::to_string(i) + "; ";
    for (int i = 0; i < 40; ++i)
        list += "if (int_v" + std::to_string(i) + " >= 3) [int_w" + std::to_string(i % 20) + "=1;]; ";
    // Each of ctrl_0 to ctrl_19 gets its x twice, the first from int_v0 and then from int_v20.
    for (int i = 0; i < 40; ++i)
        list += "ctrl_" + std::to_string(i % 20) + ".x=int_v" + std::to_string(i) + "; ";
    for (int i = 0; i < 20; ++i) list += "str_s" + std::to_string(i) + "=str_text; ";
    return list;
}

void BM_ParseDescription64K(benchmark::State& state) {
    Engine e;
    const std::string text = largestDescription();
    for (auto _ : state) {
        auto out = e.engine->parse(text);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["elements"] = double(e.engine->curPopUp->numChildren());
}
BENCHMARK(BM_ParseDescription64K)->Unit(benchmark::kMicrosecond);

void BM_Run200Statements(benchmark::State& state) {
    Engine e;
    // Parsed outside the timed loop: it declares ctrl_0 to ctrl_19, the elements the list's
    // property statements name.
    e.engine->parse("popup_group:{ " + popup(1) + "}");
    const std::string list = statements200();
    for (auto _ : state) e.engine->runCommands(list);
    // Must match the number of statements the list holds, or the reported rate is wrong.
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(BM_Run200Statements)->Unit(benchmark::kMicrosecond);

}  // namespace
