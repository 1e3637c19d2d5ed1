// The command language as a description's author meets it: typed variables, operands,
// conditions and blocks, gotos between popups, the end of the popups, and the bounds on
// command lists that run inside one another.
#include <gtest/gtest.h>

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "tests/consent/ConsentTestSupport.h"

using consenttest::Consent;
using game::CtrlEU;

namespace {

// The variables that `expected` names ("int_a=2 str_b=null"), as they read now.
std::string readBack(CtrlEU& e, const std::string& expected) {
    std::string out;
    size_t at = 0;
    while (at < expected.size()) {
        size_t eq = expected.find('=', at), end = expected.find(' ', at);
        std::string name = expected.substr(at, eq - at);
        rt::Value v = e.getVal(name);
        out += (out.empty() ? "" : " ") + name + "=" + (v.isNull() ? "null" : v.toString());
        at = end == std::string::npos ? expected.size() : end + 1;
    }
    return out;
}

}  // namespace

TEST(CommandLanguage, StatementsWriteVariablesByTheTypeOfTheirName) {
    struct Case {
        const char* list;
        const char* expected;
    } cases[] = {
        {"int_a=2.9; str_b=str_null; q_c=1; int_d=-1;", "int_a=2 str_b=null q_c=null int_d=null"},
        {"int_a=1; int_b=2", "int_a=1 int_b=null"},  // the tail after the last ";" is not run
        {"int_a=1", "int_a=null"},                   // one statement without its ";" runs nothing
        {"int_a=true; bol_b=0; num_c=0x10; str_d=str_x;", "int_a=1 bol_b=false num_c=16 str_d=x"},
        {"int_a=zz; num_c=1e3; int_b=.5;", "int_a=null num_c=1000 int_b=0"},  // an unset name is null
        {"int_a=1x; int_b=0x1F;", "int_a=0 int_b=31"},                        // no number: NaN, cut to 0
        {"str_d=str_country; int_a = 7 ;", "str_d=country int_a=7"},
        {"x.int_a=5;", "int_a=5"},                     // no element "x": the variable after the dot
        {"int_a=1; ]int_b=2;", "int_a=1 int_b=null"},  // a stray "]" joins the name
        {"=1; ;goto;int_a=3;", "int_a=3"},             // no statement: nothing, and the list goes on
    };
    for (const auto& c : cases) {
        Consent t;
        auto e = t.engine();
        e->runCommands(c.list);
        EXPECT_EQ(readBack(*e, c.expected), c.expected) << c.list;
    }
}

TEST(CommandLanguage, ConditionsCompareTextsOrNumbersAndGuardTheirBlock) {
    struct Case {
        const char* setup;
        const char* list;
        bool sets;
    } cases[] = {
        {"", "if (int_u >= 18) [int_v=1;];", false},
        {"int_u=20;", "if (int_u >= 18) [int_v=1;];", true},
        {"", "if (int_u < 18) [int_v=1;];", false},  // unset is no number either way
        {"", "if (int_u == null) [int_v=1;];", true},
        {"bol_f=true;", "if (bol_f == 1) [int_v=1;];", false},  // "true" is not "1"
        {"bol_f=true;", "if (bol_f > 0) [int_v=1;];", true},    // flags count 1 and 0
        {"int_n=1;", "if (int_n == 1.0) [int_v=1;];", true},
        {"str_country=str_EU;", "if (str_country == str_EU) [int_v=1;];", false},  // "country" vs "EU"
        {"int_u=20;", "if (int_u > 1) [if (int_u < 30) [int_v=1;];];", true},      // nested: both hold
        {"int_u=40;", "if (int_u > 1) [if (int_u < 30) [int_v=1;];];", false},
        {"", "[int_v=1; int_w=1;];", true},                    // no "if": the block's first statement
        {"int_u=1;", "diff (int_u == 2) [int_v=1;];", false},  // "if" inside a word makes it conditional
        {"", "if int_v=1 [int_v=1;];", false},                 // no "(...)": refused, traced
        {"", "if (int_u = 1) [int_v=1;];", false},             // no comparison: refused, traced
    };
    for (const auto& c : cases) {
        Consent t;
        auto e = t.engine();
        e->runCommands(c.setup);
        e->runCommands(c.list);
        EXPECT_EQ(!e->getVal("int_v").isNull(), c.sets) << c.setup << " | " << c.list;
        EXPECT_TRUE(e->getVal("int_w").isNull()) << c.list;  // a block without "if": one statement
    }
}

TEST(CommandLanguage, AFailingStatementStopsItsListAndOneLineSaysWhy) {
    Consent t;
    auto e = t.engine();
    e->parse("popup_group:{p1:{ctrl_a:{x:'5'}}}");
    e->runCommands("int_a=1; int_b=ctrl_a.nothing; int_c=1;");
    EXPECT_EQ(e->getVal("int_a").toInt(), 1);
    EXPECT_TRUE(e->getVal("int_b").isNull());
    EXPECT_TRUE(e->getVal("int_c").isNull());
    EXPECT_EQ(t.count("[CtrlEU] no property 'nothing'"), 1u);

    // Unclosed and too deep blocks end the list where they stand.
    std::string deep = "int_x=1;";
    for (int i = 0; i < 17; ++i) deep = "[" + deep + "]";
    for (const std::string& list :
         {std::string("int_d=1; if (int_a == 1) [int_e=1;"),
          std::string("int_d=1; if (int_a == 1 [int_e=1;];"), "int_d=1; " + deep + ";"}) {
        Consent u;
        auto f = u.engine();
        f->runCommands("int_a=1;");
        f->runCommands(list);
        EXPECT_EQ(f->getVal("int_d").toInt(), 1) << list;
        EXPECT_TRUE(f->getVal("int_e").isNull() && f->getVal("int_x").isNull()) << list;
        EXPECT_EQ(u.count("[CtrlEU] "), 1u) << list;
    }
}

TEST(CommandLanguage, ElementsAreReachedByNameAndTheirHooksByCommands) {
    Consent t;
    auto e = t.engine();
    e->parse("popup_group:{p1:{ctrl_a:{x:'5', onStart:'int_seen=ctrl_a.x;'}, ctrl_b:{}}}");
    EXPECT_EQ(e->getVal("int_seen").toInt(), 5);  // an onStart sees the keys before it
    e->runCommands("ctrl_b.onPress=cmd_goto=game; this.alpha=0.5; ctrl_a.y=ctrl_a.x; int_c=ctrl_b.clicked;");
    auto b = std::dynamic_pointer_cast<game::OrbEf>(e->curPopUp->getChildByName("ctrl_b"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->onPress(), "goto=game;");
    EXPECT_DOUBLE_EQ(e->curPopUp->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(e->curPopUp->getChildByName("ctrl_a")->y(), 5);
    EXPECT_EQ(e->getVal("int_c").toInt(), 0);

    // A pointer down sets clicked, then runs onPress: here the end of the popups.
    int closed = 0;
    t.front().allFormsClosedFun = [&] { ++closed; };
    rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true);
    b->dispatchEvent(down);
    EXPECT_TRUE(b->clicked);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(e->curPopUp->numChildren(), 0);
    EXPECT_EQ(e->getVal("int_callback").toInt(), 1);
}

TEST(CommandLanguage, TheTickHookRunsEachOnEfWhileThePopupShows) {
    Consent t;
    auto e = t.engine();
    e->parse(
        "popup_group:{p1:{ctrl_a:{onEf:'tr=int_n;'}, ctrl_stop:{onEf:'if (int_go == 1) [goto=game;];'}}}");
    t.ticks(3);
    EXPECT_EQ(t.count("[BootUp] \tint_n = null"), 3u);
    e->runCommands("int_go=1;");
    t.ticks(4);
    EXPECT_EQ(t.count("[BootUp] \tint_n = null"), 4u);  // the hook stopped with goto=game
    EXPECT_EQ(e->popupOnShow(), "");
    EXPECT_FALSE(e->getChildByName("mcBgCover"));
}

TEST(CommandLanguage, GotosSwitchPopupsAndAnUnknownOneKeepsThePopupOnShow) {
    Consent t;
    auto e = t.engine();
    e->parse("popup_group:{p1:{ctrl_a:{}}, p2:{ctrl_b:{}, ctrl_c:{}}}");
    EXPECT_EQ(e->popupOnShow(), "p1");
    e->runCommands("goto=p2; ctrl_b.x=3; goto=nowhere; int_after=1;");
    EXPECT_EQ(e->popupOnShow(), "p2");
    EXPECT_DOUBLE_EQ(e->curPopUp->getChildByName("ctrl_b")->x(), 3);  // after a goto: the new popup's
    EXPECT_TRUE(e->getVal("int_after").isNull());                     // the unknown goto stopped the list
    EXPECT_TRUE(t.traced("[CtrlEU] findBody >> no key in arr: nowhere"));
    EXPECT_EQ(e->curPopUp->numChildren(), 2);
    e->runCommands("goto=privacy;");
    EXPECT_TRUE(t.traced("@open http://127.0.0.1:9/privacy.mobile.html"));
    EXPECT_EQ(e->popupOnShow(), "p2");
}

// An onStart goto waits for the popup's build to end, so no popup is built into another, and
// popups that go to each other stop after a few switches.
TEST(CommandLanguage, GotosInsideABuildWaitAndEndlessOnesStop) {
    {
        Consent t;
        auto e = t.engine();
        e->parse("popup_group:{p1:{ctrl_a:{onStart:'goto=p2;'}, ctrl_z:{}}, p2:{ctrl_b:{}}}");
        EXPECT_EQ(e->popupOnShow(), "p2");
        EXPECT_EQ(e->curPopUp->numChildren(), 1);
        EXPECT_TRUE(e->curPopUp->getChildByName("ctrl_b"));
    }
    for (const char* description :
         {"popup_group:{p1:{ctrl_a:{onStart:'goto=p1;'}}}",
          "popup_group:{p1:{ctrl_a:{onStart:'goto=p2;'}}, p2:{ctrl_b:{onStart:'goto=p1;'}}}"}) {
        Consent t;
        auto e = t.engine();
        e->parse(description);
        EXPECT_EQ(t.count("popups go to each other without end"), 1u) << description;
        EXPECT_TRUE(e->popupShown()) << description;
        EXPECT_EQ(e->curPopUp->numChildren(), 1) << description;
    }
    {
        // goto=game inside a build ends the popups once the build is over.
        Consent t;
        int closed = 0;
        t.front().allFormsClosedFun = [&] { ++closed; };
        auto e = t.engine();
        e->parse("popup_group:{p1:{ctrl_a:{onStart:'goto=game;'}, ctrl_z:{onStart:'int_z=1;'}}}");
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(e->getVal("int_z").toInt(), 1);
        EXPECT_FALSE(e->popupShown());
    }
}

TEST(CommandLanguage, CommandListsInsideOneAnotherStopAtEightRuns) {
    Consent t;
    auto e = t.engine();
    // Each level sets ctrl_a's onStart to the rest, which runs at once: twelve levels deep.
    std::string word = "int_deep=1";
    for (int i = 0; i < 12; ++i) word = "ctrl_a.onStart=cmd_" + word;
    e->parse("popup_group:{p1:{ctrl_a:{}}}");
    e->runCommands(word + ";");
    EXPECT_TRUE(e->getVal("int_deep").isNull());
    EXPECT_EQ(t.count("deeper than 8"), 1u);
    e->runCommands("int_after=1;");  // the engine goes on
    EXPECT_EQ(e->getVal("int_after").toInt(), 1);
}

TEST(CommandLanguage, TheConsentButtonStatementStoresTheScaleAndTrLogsAValue) {
    Consent t;
    auto e = t.engine();
    e->runCommands("btnMainConsent=0.5; tr=str_hello; save=now;");
    EXPECT_DOUBLE_EQ(e->btnMainConsent->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(e->dicVal.get("int_btn_consent").toNumber(), 0.5);  // stored as it is
    EXPECT_EQ(e->getVal("int_btn_consent").toInt(), 0);                  // read as an integer
    EXPECT_TRUE(t.traced("[BootUp] \tstr_hello = hello"));
    EXPECT_TRUE(t.traced("@store flush orbEU"));
}

TEST(CommandLanguage, TheMainButtonsOpenThePrivacyPageAndTheConsentChoices) {
    Consent t;
    auto e = t.engine();
    auto press = [](rt::DisplayObject& button) {
        rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true);
        button.dispatchEvent(down);
    };
    press(*e->btnMainPrivacy);
    EXPECT_EQ(t.count("@open http://127.0.0.1:9/privacy.mobile.html"), 1u);

    // Without the advert network's form: the popup "popup_parents_flag", tick hook and all.
    e->parse("popup_group:{p1:{ctrl_a:{}}, popup_parents_flag:{ctrl_parent:{onEf:'tr=int_from_menu;'}}}");
    e->runCommands("goto=game;");
    press(*e->btnMainConsent);
    EXPECT_TRUE(t.traced("[CtrlEU] show consent form normal popup"));
    EXPECT_EQ(e->popupOnShow(), "popup_parents_flag");
    EXPECT_EQ(e->getVal("int_from_menu").toInt(), 1);
    t.ticks(1);
    EXPECT_TRUE(t.traced("[BootUp] \tint_from_menu = 1"));

    // With it: the form is asked for with status 3, and each of its completions re-reads the rights.
    std::vector<int> asked;
    int reloads = 0;
    CtrlEU::hooks().loadAdvertConsent = [&](int status) { asked.push_back(status); };
    CtrlEU::hooks().reloadStorageRights = [&] { return ++reloads > 0; };
    e->runCommands("int_fundingchoice=1;");
    press(*e->btnMainConsent);
    press(*e->btnMainConsent);
    EXPECT_EQ(asked, (std::vector<int>{3, 3}));
    EXPECT_EQ(t.count("[CtrlEU] show consent form from funding choice"), 2u);
    rt::Event completed(game::AdvertConsent::COMPLETED);
    game::AdvertConsent::events().dispatchEvent(completed);
    EXPECT_EQ(reloads, 1);  // registered twice, heard once
    EXPECT_TRUE(t.traced("[BootUp] rights reloaded: storage="));
}
