// The language menu on the real library clips: its grid of flag buttons, the fade, a choice
// and what it rewrites.
#include "LocTestSupport.h"
#include "runtime/timeline/ClassRegistry.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/Register.h"

using namespace loctest;
using game::LocalizationGAMETITLE;
using game::McComboBox;

namespace {

class LocalizationMenuTest : public LocTest {
  protected:
    std::shared_ptr<LocalizationGAMETITLE> loc = std::make_shared<LocalizationGAMETITLE>();
    rt::Ref<McComboBox> box = loc->mcComboBox();

    void placeBox() {
        box->setX(40);
        box->setY(700);
        runtime->stage().addChild(box);
    }
    void pointerTo(rt::Point p) { runtime->stage().pointerMove(p.x, p.y); }
    rt::Point overBox() const { return box->localToGlobal({20, 18}); }
    double popAlpha() const { return box->selectPopUp()->alpha(); }
    bool popVisible() const { return box->selectPopUp()->visible(); }
    rt::Ref<rt::MovieClip> flagOf(const rt::DisplayObject* clip) const {
        return rt::child<rt::MovieClip>(clip, "flag");
    }
    rt::Ref<rt::TextField> txtOf(const rt::DisplayObject* clip) const {
        return rt::child<rt::TextField>(clip, "txt");
    }
};

TEST_F(LocalizationMenuTest, GridOfFlagButtonsGrowsUpwardFromTheBox) {
    const auto& buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 27u);
    double w = std::trunc(buttons[0]->width());
    EXPECT_GT(w, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& b = buttons[i];
        EXPECT_EQ(b->row, loc->languages()[i]);
        EXPECT_EQ(b->x(), double(i % 2) * w);
        EXPECT_EQ(b->y(), -26.0 - 23.0 * double(i / 2));
        EXPECT_EQ(flagOf(b.get())->currentFrameLabel(), loc->languages()[i]->iconLabel);
        EXPECT_EQ(txtOf(b.get())->text(), loc->languages()[i]->long_);
        // Each native name in its own language ("日本語" in Japanese forms), whatever the game's is.
        EXPECT_EQ(txtOf(b.get())->language(), loc->languages()[i]->language);
        EXPECT_LE(sizeOf(*txtOf(b.get())), 12);
    }
    EXPECT_EQ(buttons[26]->x(), 0);  // "čeština" alone at the left of the top grid row
    EXPECT_EQ(buttons[26]->y(), -325);
    // Each new button goes below the earlier ones.
    EXPECT_EQ(box->selectPopUp()->getChildAt(0), buttons[26]);
    EXPECT_EQ(box->selectPopUp()->getChildAt(26), buttons[0]);
    // The box shows the chosen row (device "en": en_uk).
    EXPECT_EQ(flagOf(box.get())->currentFrameLabel(), "en_uk");
    EXPECT_EQ(txtOf(box.get())->text(), "ENGLISH");
    EXPECT_EQ(txtOf(box.get())->language(), "en-gb");
    EXPECT_EQ(txtOf(buttons[13].get())->language(), "ja");
}

TEST_F(LocalizationMenuTest, PopUpFadesInWhileThePointerIsOverAnyPartAndOutAfter) {
    placeBox();
    EXPECT_TRUE(popVisible());
    runtime->tick();  // hidden at the first update
    EXPECT_FALSE(popVisible());
    EXPECT_EQ(box->currentFrame(), 1);

    pointerTo(overBox());
    runtime->tick();
    EXPECT_DOUBLE_EQ(popAlpha(), 0.5);
    EXPECT_TRUE(popVisible());
    EXPECT_EQ(box->currentFrame(), 2);
    runtime->tick();
    EXPECT_DOUBLE_EQ(popAlpha(), 1);
    runtime->tick();
    EXPECT_DOUBLE_EQ(popAlpha(), 1);

    // From the box up to a button, then from button to button: still over the box.
    auto msk3 = rt::child(box->buttons()[3].get(), "msk");
    auto msk6 = rt::child(box->buttons()[6].get(), "msk");
    pointerTo(centreOf(*msk3));
    EXPECT_TRUE(box->selectPopUpShow());
    EXPECT_EQ(box->buttons()[3]->currentFrame(), 2);
    pointerTo(centreOf(*msk6));
    EXPECT_TRUE(box->selectPopUpShow());
    EXPECT_EQ(box->buttons()[3]->currentFrame(), 1);
    EXPECT_EQ(box->buttons()[6]->currentFrame(), 2);
    // The gap between the box and the first grid row belongs to the pop-up.
    pointerTo(box->localToGlobal({20, -2}));
    EXPECT_TRUE(box->selectPopUpShow());

    pointerTo({900, 100});
    EXPECT_FALSE(box->selectPopUpShow());
    runtime->tick();
    EXPECT_DOUBLE_EQ(popAlpha(), 0.5);
    runtime->tick();
    EXPECT_DOUBLE_EQ(popAlpha(), 0);
    EXPECT_TRUE(popVisible());
    runtime->tick();
    EXPECT_FALSE(popVisible());
    EXPECT_EQ(box->currentFrame(), 1);
}

TEST_F(LocalizationMenuTest, ChoosingAFlagRewritesEveryBoundFieldStoresItAndClosesAtOnce) {
    placeBox();
    std::vector<rt::Ref<rt::TextField>> labels;
    for (const auto& key : {LocalizationGAMETITLE::IDS_TR_PLAY, LocalizationGAMETITLE::IDS_TR_SAVE,
                            LocalizationGAMETITLE::IDS_TR_CHOOSE_A_SLOT}) {
        labels.push_back(field(220, 40, 20, 300, 100 + 60 * double(labels.size())));
        runtime->stage().addChild(labels.back());
        loc->locText(labels.back(), key, 1, true, "caseUp");
    }
    EXPECT_EQ(labels[0]->text(), "PLAY");

    chooseInMenu(*runtime, *box, 10);  // deutsch
    EXPECT_EQ(labels[0]->text(), "SPIELEN");
    EXPECT_EQ(labels[1]->text(), "SPEICHERN");
    EXPECT_EQ(labels[2]->text(), "WÄHLE EINEN PLATZ");
    EXPECT_EQ(stored("loc"), rt::Value("DE"));
    EXPECT_EQ(loc->langNowIndex(), 10);
    EXPECT_EQ(flagOf(box.get())->currentFrameLabel(), "de");
    EXPECT_EQ(txtOf(box.get())->text(), "DEUTSCH");
    // Closed at once, though the pointer is still over a button.
    EXPECT_FALSE(popVisible());
    EXPECT_DOUBLE_EQ(popAlpha(), 0);
    EXPECT_FALSE(box->selectPopUpShow());
    runtime->tick();
    EXPECT_FALSE(popVisible());
    EXPECT_EQ(box->currentFrame(), 1);

    // The next pointer-over on any part of the box opens it again.
    pointerTo(overBox());
    runtime->tick();
    runtime->tick();
    EXPECT_TRUE(popVisible());
    EXPECT_DOUBLE_EQ(popAlpha(), 1);
}

TEST_F(LocalizationMenuTest, ReadingTheMenuRewritesFieldsAndTheNamesAreFittedWhenTheGridFirstShowsAndOnJoiningTheStage) {
    auto label = field(220, 40, 20);
    loc->locText(label, LocalizationGAMETITLE::IDS_TR_PLAY);
    label->setText("scribbled");
    loc->mcComboBox();
    EXPECT_EQ(label->text(), "Play");

    auto name = txtOf(box->buttons()[5].get());
    rt::TextFormat big;
    big.size = 30;
    name->setTextFormat(big);
    placeBox();
    EXPECT_EQ(sizeOf(*name), 30);  // not fitted while the grid has never shown
    pointerTo(overBox());
    EXPECT_LE(sizeOf(*name), 12);

    name->setTextFormat(big);
    runtime->stage().removeChild(box);
    placeBox();
    EXPECT_LE(sizeOf(*name), 12);
}

// The buttons and the box's chosen name are made when the menu is first wanted, read to be shown
// or joining the stage: an engine whose menu never shows (the game's second) makes none.
TEST_F(LocalizationMenuTest, AMenuMakesItsButtonsAndNameWhenFirstWanted) {
    struct Unshown : LocalizationGAMETITLE {
        const rt::Ref<McComboBox>& box() const { return _mcComboBox; }
    };
    for (std::string way : {"read", "placed"}) {
        SCOPED_TRACE(way);
        Unshown other;
        const auto& b = other.box();
        EXPECT_EQ(b->selectPopUp()->numChildren(), 0);
        EXPECT_NE(txtOf(b.get())->text(), "ENGLISH");
        if (way == "read")
            other.mcComboBox();
        else
            runtime->stage().addChild(b);
        EXPECT_EQ(b->selectPopUp()->numChildren(), 27);
        EXPECT_EQ(txtOf(b.get())->text(), "ENGLISH");
        EXPECT_EQ(flagOf(b.get())->currentFrameLabel(), "en_uk");
        if (b->parent()) b->parent()->removeChild(b);
    }
}

TEST_F(LocalizationMenuTest, RowWithoutAFlagPictureShowsTheBlankFlag) {
    game::Localization own(2, game::Localization::MENU_ALIGNMENT_LEFT);
    markTrace();
    own.addLanguage(langFile({"K=v"}), "tlh", "TL", "tlhIngan Hol");
    own.addLanguage(langFile({"K=w"}), "fr", "FR", "français");
    EXPECT_EQ(flagOf(own.menu()->buttons()[0].get())->currentFrameLabel(), "gg");
    EXPECT_EQ(flagOf(own.menu()->buttons()[1].get())->currentFrameLabel(), "fr");
    EXPECT_EQ(traceCount("flag picture is absent: tlh"), 1);
    own.loadCookiesOrUseOSlangOrSetDefault();  // device "en": no row, row 0
    EXPECT_EQ(own.langNowIndex(), 0);
    // The box's own flag keeps its frame.
    EXPECT_EQ(flagOf(own.menu().get())->currentFrame(), 1);
    EXPECT_EQ(txtOf(own.menu().get())->text(), "TLHINGAN HOL");
}

TEST_F(LocalizationMenuTest, MenuLeftInTheTreeByAGoneEngineDoesNothing) {
    placeBox();
    loc.reset();
    chooseInMenu(*runtime, *box, 3);
    runtime->tick();
    EXPECT_FALSE(popVisible());
    EXPECT_EQ(stored("loc"), rt::Value("EN"));
}

TEST_F(LocalizationMenuTest, RegisteredClassesAreMadeFromTheLibrary) {
    game::registerLocalizationClasses(runtime->classes());
    auto made = runtime->library().create("LocComboBoxMc", "box");
    auto placed = std::dynamic_pointer_cast<McComboBox>(made);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->selectPopUp());
    EXPECT_TRUE(flagOf(placed.get()));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::LocBtnMc>(runtime->library().create("LocBtnMc")));
    runtime->library().validate();
    // An engine made after the registration builds the same clips.
    LocalizationGAMETITLE after;
    EXPECT_EQ(after.menu()->buttons().size(), 27u);
    EXPECT_TRUE(txtOf(after.menu().get()));
}

}  // namespace
