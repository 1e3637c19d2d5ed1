// Consent descriptions as the engine runs them: the head's keys (and the ones no description
// may reach), popups and their elements on the shadow cover, the screen stretch, the bounds on
// what is stored, and the store "orbEU" from one run to the next.
#include <gtest/gtest.h>

#include "consent/PopupKeys.h"
#include "tests/consent/ConsentTestSupport.h"

using consenttest::Consent;
using game::CtrlEU;

namespace {

// An element kind of the tests' own with a clip part "mc" of three frames, as the picture
// elements will have.
class ClipElement : public game::OrbEf {
  public:
    ClipElement() {
        mc = rt::make<rt::MovieClip>();
        mc->setName("mc");
        addChild(mc);
    }
    rt::Ref<rt::DisplayObject> part(const std::string& name) const override {
        return name == "mc" ? mc : nullptr;
    }
    rt::Ref<rt::MovieClip> mc;
};

}  // namespace

TEST(Description, TheHeadReachesOnlyWhatDescriptionsMaySet) {
    Consent t;
    auto e = t.engine();
    rt::Value table = e->dicVal;
    e->parse(
        "dicVal:'x', defaultSettingsData:'y', aspectStageWH:'9', parent.x:'50', root.x:'50', "
        "btnMainConsent.parent.x:'50', curPopUp.parent.visible:'', btnMainConsent.scaleX:'1', "
        "curPopUp.y:'12', "
        "alpha:'0.9', onStart:'int_a=1;'");
    EXPECT_EQ(e->dicVal, table);  // the same table, still working
    EXPECT_EQ(e->getVal("int_a").toInt(), 1);
    EXPECT_DOUBLE_EQ(e->aspectStageWH, 1280.0 / 768.0);
    EXPECT_DOUBLE_EQ(t.root->x(), 0);
    EXPECT_TRUE(e->visible());
    EXPECT_DOUBLE_EQ(e->btnMainConsent->scaleX(), 1);
    EXPECT_DOUBLE_EQ(e->curPopUp->y(), 12);
    EXPECT_DOUBLE_EQ(e->alpha(), 0.9);
    EXPECT_EQ(t.count("[CtrlEU]:mainParse: no parameter in element '"), 7u);
}

TEST(Description, PopupsShowOnTheCoverAboveTheGameWithTheirElements) {
    Consent t;
    auto game = testsupport::box("game", 0, 0, 100, 100);
    auto e = t.engine();
    t.root->addChild(game);  // something the root shows above the engine
    CtrlEU::registerElement("clip", [] { return rt::make<ClipElement>(); });
    e->parse(
        "int_ignored:'1' popup_group:{ p1:{ ctrl_a:{x:'10', visible:'false'}, img_ok:{text:'OK'}, "
        "clip_c:{mc.frameS:'2', frameS:'3'}, ctrl_a:{y:'4', visible:''} }, p2:{} }");
    EXPECT_EQ(t.root->getChildAt(t.root->numChildren() - 1).get(), e.get());  // moved above the game
    ASSERT_EQ(e->numChildren(), 2);
    EXPECT_EQ(e->getChildAt(0)->name(), "mcBgCover");
    EXPECT_EQ(e->getChildAt(1).get(), e->curPopUp.get());
    EXPECT_EQ(e->popupOnShow(), "p1");
    // img is no element kind: skipped with a line; the second ctrl_a takes the name, both show.
    EXPECT_TRUE(t.traced("[CtrlEU] element 'img_ok' skipped: no element of kind 'img'"));
    ASSERT_EQ(e->curPopUp->numChildren(), 3);
    auto first = e->curPopUp->getChildAt(0), second = e->curPopUp->getChildAt(2);
    EXPECT_DOUBLE_EQ(first->x(), 10);
    EXPECT_TRUE(first->visible());  // "false" is a non-empty text: true
    EXPECT_FALSE(second->visible());
    auto clip = std::dynamic_pointer_cast<ClipElement>(e->curPopUp->getChildAt(1));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->mc->currentFrame(), 1);  // an empty clip has one frame: frame 2 is its last
    EXPECT_FALSE(clip->mc->isPlaying());
    EXPECT_TRUE(t.traced("no parameter in element 'clip_c' frameS"));  // one part is not enough
}

TEST(Description, TheStretchAppliesThePopupSizeOnceAndKeepsTheProportions) {
    Consent t;  // a 1920 x 1080 screen under a 1280 x 768 stage
    t.front().popupSize = 1.19;
    auto e = t.engine();
    e->parse("curPopUp.x:'10'");
    const double sy = 1.19, sx = sy * (1280.0 / 768.0) / (1920.0 / 1080.0);
    EXPECT_DOUBLE_EQ(e->curPopUp->scaleY(), sy);
    EXPECT_DOUBLE_EQ(e->curPopUp->scaleX(), sx);
    EXPECT_DOUBLE_EQ(e->curPopUp->x(), 10 * sx);
    e->parse("int_a:'1'");
    e->parse("");
    EXPECT_DOUBLE_EQ(e->curPopUp->scaleY(), sy);
    EXPECT_DOUBLE_EQ(e->curPopUp->x(), 10 * sx);
    e->parse("curPopUp.scaleY:'0.5'");  // a scale the description sets is the new base
    EXPECT_DOUBLE_EQ(e->curPopUp->scaleY(), 0.5 * 1.19);
}

TEST(Description, WhatIsStoredIsBounded) {
    Consent t;
    auto e = t.engine();
    std::string huge = "onStart:'int_a=1;' " + std::string(CtrlEU::MAX_DESCRIPTION, ' ');
    EXPECT_TRUE(e->parse(huge).refused);
    EXPECT_TRUE(e->getVal("int_a").isNull());
    EXPECT_TRUE(t.traced("bytes refused: more than 65536"));

    std::string many = "popup_group:{p1:{";
    for (int i = 0; i < 70; ++i) many += "ctrl_" + std::to_string(i) + ":{}, ";
    e->parse(many + "}}");
    EXPECT_EQ(e->curPopUp->numChildren(), 64);
    EXPECT_TRUE(t.traced("70 elements, the ones after 64 refused"));

    e->setVal("str_v1", std::string(256, 'a'));
    e->setVal("str_v2", std::string(257, 'a'));
    EXPECT_EQ(e->getVal("str_v1").toString().size(), 256u);
    EXPECT_TRUE(e->getVal("str_v2").isNull());
    EXPECT_EQ(t.count("value of 257 characters refused for str_v2"), 1u);

    std::string vars;
    for (int i = 2; i < 131; ++i) vars += "int_v" + std::to_string(i) + "=1; ";
    e->runCommands(vars);
    EXPECT_EQ(e->dicVal.obj().size(), 128u);
    EXPECT_EQ(t.count("refused: the table holds 128 already"), 2u);
    e->runCommands("int_v2=2;");  // a name already there may still change
    EXPECT_EQ(e->getVal("int_v2").toInt(), 2);
}

TEST(Description, VariablesLiveInTheStoreFromOneRunToTheNext) {
    auto dir = testsupport::freshDir("consent-store");
    {
        Consent t("http://127.0.0.1:9/", dir);
        auto e = t.engine();
        e->parse("popup_group:{p1:{ctrl_a:{}}}");
        e->runCommands("int_agree=1; goto=game;");
        EXPECT_TRUE(t.traced("@store flush orbEU"));
        EXPECT_EQ(t.stored("level"), e->dicVal);  // one object: later writes are stored too
        e->setVal("int_later", 3);
        // Killed: the runtime ends without its quit write.
        e.reset();
        t.root.reset();
        t.runtime.reset();
        t.runtime = std::make_unique<rt::Runtime>(testsupport::quiet());
    }
    Consent t("http://127.0.0.1:9/", dir);
    auto e = t.engine();
    EXPECT_EQ(e->getVal("int_agree").toInt(), 1);
    EXPECT_EQ(e->getVal("int_callback").toInt(), 1);
    EXPECT_TRUE(e->getVal("int_later").isNull());  // written after the last flush, lost with the kill
    EXPECT_EQ(e->defaultSettingsData, "popup_group:{p1:{ctrl_a:{}}}");
    // While int_agree holds a value, a description no longer replaces the saved one.
    e->parse("onStart:'int_b=1;'");
    EXPECT_EQ(e->defaultSettingsData, "popup_group:{p1:{ctrl_a:{}}}");
    EXPECT_EQ(e->popupOnShow(), "");
}

TEST(Description, ADamagedStoredTableStartsFromNone) {
    struct Case {
        const char* level;
        bool kept;
    } cases[] = {
        {R"({"int_agree": 1, "str_country": "EU", "bol_b": true, "num_n": 1.5, "int_btn_consent": 0.5, "int_x": null})",
         true},
        {R"({"int_agree": "yes"})", false},
        {R"({"agree": 1})", false},
        {R"([1, 2])", false},
        {R"({"bol_b": 1})", false},
    };
    for (const auto& c : cases) {
        auto dir = testsupport::freshDir("consent-level");
        testsupport::spit(
            dir / "stores" / "orbEU.json",
            std::string(R"({"defaultSettingsData": "onStart:'int_z=1;'", "level": )") + c.level + "}");
        Consent t("http://127.0.0.1:9/", dir);
        auto e = t.engine();
        EXPECT_EQ(!e->getVal("int_agree").isNull() || !e->getVal("bol_b").isNull(), c.kept) << c.level;
        EXPECT_EQ(t.count("[CtrlEU] the consent variables in \"orbEU\" are damaged"), c.kept ? 0u : 1u)
            << c.level;
        EXPECT_EQ(e->defaultSettingsData, "onStart:'int_z=1;'") << c.level;
        e->setVal("int_after", 1);
        EXPECT_EQ(t.stored("level").get("int_after").toInt(), 1) << c.level;  // the table is the store's
    }
}
