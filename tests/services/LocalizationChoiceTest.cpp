// Choosing the language: the stored choice, the device language, the default, rows that share
// a code, the two objects of the game's class and the publisher panel's copy.
#include "LocTestSupport.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/Register.h"
#include "services/localization/orbtally/LocORBTALLY.h"

using namespace loctest;
using game::LocalizationGAMETITLE;
using game::LocORBTALLY;

namespace {

class LocalizationChoiceTest : public LocTest {
  protected:
    void store(const rt::Value& loc, const rt::Value& row = rt::undefined) {
        auto so = rt::SharedObject::getLocal("localization");
        so->clear();
        if (!loc.isUndefined()) so->data().set("loc", loc);
        if (!row.isUndefined()) so->data().set("locRow", row);
    }
};

TEST_F(LocalizationChoiceTest, NothingStoredTakesTheDeviceLanguageElseRowZero) {
    struct Case {
        const char* device;
        int row;
        const char* stored;
    };
    const Case cases[] = {
        {"en", 1, "EN"},      {"es", 11, "ES"}, {"ar", 18, "AR"}, {"xx", 0, "EN"}, {"de_DE", 10, "DE"},
        {"zh-Hans", 9, "ZH"}, {"sv", 15, "SV"}, {"", 0, "EN"},    {"pt", 7, "PT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        store(rt::undefined);
        setLanguage(c.device);
        LocalizationGAMETITLE loc;
        EXPECT_EQ(loc.langNowIndex(), c.row);
        EXPECT_EQ(stored("loc"), rt::Value(c.stored));
        EXPECT_EQ(stored("locRow").toInt(), c.row);
    }
}

TEST_F(LocalizationChoiceTest, StoredChoiceWinsOverTheDeviceAndItsRowSettlesSharedCodes) {
    struct Case {
        const char* what;
        rt::Value loc, row;
        int expected;
        const char* damage;  // the one line a damaged value gives; "" when none
    };
    const std::vector<Case> cases = {
        {"stored code over the device", "FR", rt::undefined, 3, ""},
        {"code alone: the later row of a shared code", "AR", rt::undefined, 18, ""},
        {"code alone: EN gives en_uk", "EN", rt::undefined, 1, ""},
        {"row agreeing with the code", "AR", 4, 4, ""},
        {"row 0 agreeing with EN", "EN", 0, 0, ""},
        {"row disagreeing with the code", "DE", 4, 10, ""},
        {"row past the table", "AR", 27, 18, "locRow: 27 is no row"},
        {"negative row", "AR", -1, 18, "locRow: -1 is no row"},
        {"row that is not whole", "AR", 4.5, 18, "locRow: 4.5 is no row"},
        {"row as text", "AR", "4", 18, "locRow: the text \"4\" is no row"},
        {"stored code in lower case and long", "esp", rt::undefined, 11, ""},
        {"empty stored code: the device", "", 4, 10, "loc: the text \"\" is no language code"},
        {"stored code that is not text: the device", 12, 4, 10, "loc: 12 is no language code"},
    };
    setLanguage("de");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.loc, c.row);
        markTrace();
        LocalizationGAMETITLE loc;
        EXPECT_EQ(loc.langNowIndex(), c.expected);
        LocORBTALLY orb;
        EXPECT_EQ(orb.langNowIndex(), c.expected);
        // Said once, by the first object to read it: the choice it makes is stored over it.
        EXPECT_EQ(traceCount("@error store \"localization\""), *c.damage ? 1 : 0);
        if (*c.damage) {
            EXPECT_TRUE(traced(c.damage));
        }
    }
}

// A choice from the menu comes back as the same row at the next start, for the game and the
// publisher panel alike, while `loc` keeps the two-letter code.
TEST_F(LocalizationChoiceTest, MenuChoiceComesBackAsTheSameRowAtTheNextStart) {
    for (int row : {4, 0, 18, 1, 26, 5}) {
        SCOPED_TRACE(row);
        {
            auto loc = std::make_shared<LocalizationGAMETITLE>();
            chooseInMenu(*runtime, *loc->mcComboBox(), size_t(row));
            ASSERT_EQ(loc->langNowIndex(), row);
            EXPECT_EQ(stored("loc"), rt::Value(game::languageTable()[size_t(row)].code));
            runtime->stage().removeChildren();
        }
        start("ja");
        {
            LocalizationGAMETITLE again;
            EXPECT_EQ(again.langNowIndex(), row);
            EXPECT_EQ(LocORBTALLY::INS()->langNowIndex(), row);
            EXPECT_EQ(stored("loc"), rt::Value(game::languageTable()[size_t(row)].code));
        }
        start();
    }
}

TEST_F(LocalizationChoiceTest, EveryChangeIsStoredAndFlushed) {
    markTrace();
    auto loc = std::make_shared<LocalizationGAMETITLE>();
    EXPECT_EQ(traceCount("@store flush localization"), 1);  // the automatic choice
    chooseInMenu(*runtime, *loc->mcComboBox(), 10);
    chooseInMenu(*runtime, *loc->mcComboBox(), 10);  // the same row again still counts
    EXPECT_EQ(traceCount("@store flush localization"), 3);
    // Written to disk at once: a second runtime on the folder (no quit) reads it.
    std::unique_ptr<rt::Runtime> keep = std::move(runtime);
    rt::RuntimeOptions o;
    o.dataDir = data.string();
    o.traceSink = [](std::string_view) {};
    {
        rt::Runtime other(o);
        EXPECT_EQ(rt::SharedObject::getLocal("localization")->data().get("loc"), rt::Value("DE"));
        EXPECT_EQ(rt::SharedObject::getLocal("localization")->data().get("locRow").toInt(), 10);
    }
    runtime = std::move(keep);
}

TEST_F(LocalizationChoiceTest, SharedObjectKeepsItsLanguageUntilTheNextStart) {
    auto loc = std::make_shared<LocalizationGAMETITLE>();  // the root's own object
    const auto& ins = LocalizationGAMETITLE::INS();
    EXPECT_EQ(ins, LocalizationGAMETITLE::instance());
    EXPECT_NE(ins.get(), loc.get());
    auto shellLabel = field(200, 40, 20);
    auto stepButton = field(200, 40, 20);
    loc->locText(shellLabel, LocalizationGAMETITLE::IDS_TR_NEXT);
    ins->lcTxt(stepButton, LocalizationGAMETITLE::IDS_TR_NEXT, 1, "caseUp");
    EXPECT_EQ(shellLabel->text(), "Next");

    chooseInMenu(*runtime, *loc->mcComboBox(), 10);  // deutsch
    EXPECT_EQ(shellLabel->text(), "Weiter");
    EXPECT_EQ(stepButton->text(), "NEXT");
    EXPECT_EQ(ins->langNowIndex(), 1);
    EXPECT_EQ(ins->getTxt(LocalizationGAMETITLE::IDS_TR_NEXT), "Next");

    runtime->stage().removeChildren();
    loc.reset();
    shellLabel.reset();
    stepButton.reset();
    start();
    auto next = field(200, 40, 20);
    LocalizationGAMETITLE::INS()->lcTxt(next, LocalizationGAMETITLE::IDS_TR_NEXT, 1, "caseUp");
    EXPECT_EQ(next->text(), "WEITER");
}

TEST_F(LocalizationChoiceTest, ClassIsFoundByItsNameOnly) {
    EXPECT_TRUE(game::hasLocalizationClass("LocalizationGAMETITLE"));
    EXPECT_FALSE(game::hasLocalizationClass("TranslateClass"));
    EXPECT_EQ(game::localizationClassInstance("TranslateClass"), nullptr);
    EXPECT_EQ(game::localizationClassInstance("LocalizationGAMETITLE"),
              LocalizationGAMETITLE::instance().get());
}

// The panel's copy re-reads the stored choice only when it is told to (at each show of its
// views), so a choice in the game's menu reaches its labels then.
TEST_F(LocalizationChoiceTest, PanelCopyFollowsTheGamesChoiceAtItsNextShow) {
    markTrace();
    const auto& orb = LocORBTALLY::INS();
    EXPECT_EQ(orb, LocORBTALLY::instance());
    EXPECT_EQ(traceCount("[LocalizationOrb v1.73]"), 1);
    auto head = field(300, 40, 20);
    auto banner = field(150, 30, 15);
    orb->locText(head, LocORBTALLY::IDS_TR_MORE_GAMES, 1, true, "caseUp");
    orb->writeInArea(banner, "PONY DREAMS", 1, 15);
    EXPECT_EQ(head->text(), "MORE GAMES");

    auto loc = std::make_shared<LocalizationGAMETITLE>();
    chooseInMenu(*runtime, *loc->mcComboBox(), 3);  // français
    EXPECT_EQ(head->text(), "MORE GAMES");
    EXPECT_EQ(sizeOf(*banner), 15);

    orb->loadCookiesOrUseOSlangOrSetDefault();
    EXPECT_EQ(orb->langNowIndex(), 3);
    EXPECT_EQ(head->text(), "PLUS DE JEUX");
    EXPECT_EQ(sizeOf(*banner), 14);  // the title is fitted again, with the French correction
    EXPECT_EQ(stored("locRow").toInt(), 3);
}

}  // namespace
