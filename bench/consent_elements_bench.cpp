// The consent popups' elements: building a popup of twenty elements of every kind (pictures,
// backgrounds, texts with a link, buttons, the scroller, both age pads, the parental gate), and
// one tick of a popup whose birth-year scroller is moving under a held arrow.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ConsentBenchEngine.h"
#include "consent/CtrlEU.h"
#include "consent/elements/OrbPopup.h"
#include "consent/elements/OrbScroll.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"

namespace {

using consentbench::Engine;

// Twenty elements as the consent service's descriptions hold them.
std::string popup(const std::string& name) {
    std::string s =
        name + ":{ vec_bg:{ defPic:'VecBgHoney', width:'920', height:'600', x:'-460', y:'-300' } ";
    s += "pic_flag:{ defPic:'BmpFlagUp', scale:'0.8', x:'-430', y:'-280' } ";
    s += "ctrl_watch:{ onEf:'if (prtask_gate.state == 1) [goto=p2;];' } ";
    s += "txt_title:{ textSize:'40', align:'center', width:'740', height:'60', text:'We care about your "
         "privacy' } ";
    for (int i = 0; i < 5; ++i) {
        std::string n = std::to_string(i);
        s += "txt_" + n + ":{ textSize:'28', color:'0x1F3A5A', width:'820', height:'120', y:'" + n +
             "0', text:'We and our partners use data from this device. Read our <a color=0xE07B00 "
             "underline=1 onPress=[goto=privacy;]>Privacy Policy</a> to learn more.' } ";
    }
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i);
        s += "btn_" + n + ":{ text:'Accept', textSize:'32', color:'#FFC233', x:'" + n +
             "0', onPress:'int_agree=1; goto=game;' } ";
    }
    s += "pic_bg:{ defPic:'BmpBgHoney', width:'400', height:'200' } ";
    s += "scroll_year:{ ageAdult:'16', x:'-140', y:'-180' } ";
    s += "agebtns9_age:{ ageAdult:'16' } agebtns20_age:{ ageAdult:'16' } ";
    s += "prtask_gate:{ version:'2' } ";
    return s + "} ";
}

void BM_BuildPopupOf20Elements(benchmark::State& state) {
    Engine e;
    e.engine->parse("popup_group:{ " + popup("p1") + popup("p2") + "}");
    bool first = true;
    for (auto _ : state) {
        e.engine->makePopup(first ? "p2" : "p1");  // clears the one on show, builds the other
        first = !first;
    }
    state.counters["elements"] = double(e.engine->curPopUp->numChildren());
}
BENCHMARK(BM_BuildPopupOf20Elements)->Unit(benchmark::kMicrosecond);

void BM_TickWithTheScrollerMoving(benchmark::State& state) {
    Engine e;
    e.engine->parse("popup_group:{ " + popup("p1") + "}");
    auto scroll =
        std::dynamic_pointer_cast<game::OrbScroll>(e.engine->curPopUp->getChildByName("scroll_year"));
    auto& stage = e.runtime->stage();
    auto hold = [&](const char* arrow) {
        stage.pointerUp(0, 0);
        rt::Rectangle b = scroll->mc()->getChildByName(arrow)->getBounds(&stage);
        stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    };
    const int current = rt::Capabilities::year();
    hold("btnUp");
    bool up = true;
    for (auto _ : state) {
        e.runtime->tick();
        // At either end of the range the other arrow is held, so the year keeps moving.
        if (up && scroll->yearUser <= current - game::OrbScroll::MAX_YEARS_BACK) hold("btnDown"), up = false;
        if (!up && scroll->yearUser >= current) hold("btnUp"), up = true;
    }
    state.counters["year"] = scroll->yearUser;
}
BENCHMARK(BM_TickWithTheScrollerMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
