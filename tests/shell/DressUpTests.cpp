// The dress-up studio's outfit rules as the root keeps them: what a record means on a figure,
// what a read-back gives, what a bad record draws, and the bounded random outfits.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/render/Renderer.h"

#include "shell/dressup/OutfitRecord.h"
#include "shell/dressup/WardrobeTables.h"
#include "tests/shell/ShellTestSupport.h"

using game::OutfitRecord;
using shelltest::Game;

namespace {

constexpr int kTitle = 3;

// Looks the layer up from the root on each call, because entering a screen can replace the figure
// and a kept reference would then point to the old one.
rt::Ref<rt::MovieClip> part(Game& g, const std::string& name) {
    return rt::child<rt::MovieClip>(rt::child(g.root->placed("save_mc"), "person_mc"), name);
}

// The game on the screen given ("person" or "horse"), its set-up done.
void onScreen(Game& g, const std::string& label) {
    ASSERT_TRUE(g.until(kTitle)) << "no title after the start-up";
    // The jump alone is not enough; the ticks let the screen's set-up run before a test reads the
    // figure.
    g.root->gotoAndStop(label);
    g.ticks(2);
    ASSERT_TRUE(part(g, "p1")) << "no figure on " << label;
}

// Copies the whole record, its leading count included, so index k in the result is layer k.
std::vector<int> frames(const rt::Value& record) {
    std::vector<int> out;
    for (size_t i = 0; i < record.length(); ++i) out.push_back(record.at(i).toInt());
    return out;
}

// Builds a record entry by entry, count included, so that a test can also write a malformed one.
rt::Value list(std::initializer_list<rt::Value> items) {
    return rt::Value::array(rt::Array(items));
}

}  // namespace

// Records ---------------------------------------------------------------------------------------

TEST(OutfitRecordRules, BadRecordsReadAsTheNearestSoundOutfit) {
    struct Case {
        const char* what;
        rt::Value record;
        std::vector<int> parts;
    };
    // A record is a count followed by one frame number per part. Missing parts read as 0 and
    // surplus ones are dropped. A part that is not a whole number of 0 or more reads as 0, even
    // the text "3". A wrong count is reported, but the parts behind it are still used.
    const Case cases[] = {
        {"sound", list({6, 1, 2, 0, 4, 5, 6}), {1, 2, 0, 4, 5, 6}},
        {"too few", list({6, 3, 4}), {3, 4, 0, 0, 0, 0}},
        {"too many", list({6, 1, 1, 1, 1, 1, 1, 9, 9}), {1, 1, 1, 1, 1, 1}},
        {"texts and fractions", list({6, "3", 2.5, true, rt::null, -4, 7}), {0, 0, 0, 0, 0, 7}},
        {"wrong count", list({0, 1, 2, 3, 4, 5, 6}), {1, 2, 3, 4, 5, 6}},
        {"not a list", rt::Value("6,1,2"), {0, 0, 0, 0, 0, 0}},
        {"empty list", list({}), {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(OutfitRecord::parts(c.record, 6, why), c.parts) << c.what;
        // The reason stays empty for the sound record alone; the repaired ones must say what was
        // wrong.
        EXPECT_EQ(why.empty(), std::string(c.what) == "sound") << c.what << ": " << why;
    }
}

// Drawing and reading back ----------------------------------------------------------------------

TEST(OutfitDrawing, ZeroShowsTheEmptyFrameAndAReadBackNeverHoldsZero) {
    Game g;
    onScreen(g, "person");
    auto& root = *g.root;
    auto figure = rt::child(root.placed("save_mc"), "person_mc");
    // 0 means nothing worn and is shown as the layer's last frame, so apart from layer 2 all
    // layers end up on their empty frame.
    root.dressUp().displayPerson1(OutfitRecord::make({0, 3, 0, 0, 0, 0, 0, 0, 0}), figure);
    EXPECT_EQ(part(g, "p1")->currentFrame(), part(g, "p1")->totalFrames());
    EXPECT_EQ(part(g, "p1n")->currentFrame(), part(g, "p1")->totalFrames()) << "p1n follows p1's last frame";
    EXPECT_EQ(part(g, "p2")->currentFrame(), 3);
    EXPECT_EQ(part(g, "p9")->currentFrame(), 33);

    // Reads the frames now shown on the figure back into personArray1, replacing what was there.
    root.dressUp().person_fun_arr();
    std::vector<int> read = frames(root.dressUp().personArray1.get());
    ASSERT_EQ(read.size(), 10u);
    // 9 is the count. The zeros come back as the empty frames, 29 or 33 depending on the layer,
    // and only layer 2 has a real item, 3.
    EXPECT_EQ(read, (std::vector<int>{9, 29, 3, 29, 29, 29, 29, 29, 33, 33}));
    // Drawing the read-back record gives the same picture.
    root.dressUp().displayPerson1(root.dressUp().personArray1.get(), figure);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(part(g, "p" + std::to_string(k))->currentFrame(), read[size_t(k)]);

    // The horse the same way, stand and background included.
    Game h;
    onScreen(h, "horse");
    // Set before the drawing, because displayPerson2 puts the stand on this frame along with the
    // parts.
    h.root->dressUp().bgFlag = 4;
    h.root->dressUp().displayPerson2(OutfitRecord::make({0, 7, 0, 0, 0, 2}),
                                     rt::child(h.root->placed("save_mc"), "person_mc"));
    auto stand = rt::child<rt::MovieClip>(
        rt::child(rt::child(h.root->placed("save_mc"), "person_mc"), "st_mc"), "yy_mc");
    ASSERT_TRUE(stand);
    EXPECT_EQ(stand->currentFrame(), 4);
    h.root->dressUp().horse_fun_arr();
    // Six parts behind their count: 7 and 2 are worn, and 21 or 31 are the empty frames of the
    // other layers.
    EXPECT_EQ(frames(h.root->dressUp().personArray2.get()), (std::vector<int>{6, 21, 7, 31, 21, 21, 2}));
}

TEST(OutfitDrawing, ABadRecordDrawsWhatIsSoundAndTracesOneError) {
    Game g;
    onScreen(g, "horse");
    auto figure = rt::child(g.root->placed("save_mc"), "person_mc");
    // Drops the lines traced by the start-up, so the count below covers this one drawing.
    g.lines.clear();
    // Too short, a text, a frame past the layer's last one.
    g.root->dressUp().displayPerson2(list({6, 5, "x", 999}), figure);
    // The one sound part is drawn. The text, the frame number past the end and the missing parts
    // all fall back to the empty frame of their layer.
    EXPECT_EQ(part(g, "p1")->currentFrame(), 5);
    EXPECT_EQ(part(g, "p2")->currentFrame(), part(g, "p2")->totalFrames());
    EXPECT_EQ(part(g, "p3")->currentFrame(), part(g, "p3")->totalFrames());
    EXPECT_EQ(part(g, "p6")->currentFrame(), part(g, "p6")->totalFrames());
    // Several defects in one record still give a single error line.
    EXPECT_EQ(g.count("@error"), 1u);
    EXPECT_TRUE(g.traced("displayPerson2: bad outfit record"));
    // No record at all, or no figure, draws nothing and says nothing.
    g.lines.clear();
    // An empty value or a missing figure is no error: the call returns and leaves the figure as it
    // was, which the 5 on layer 1 confirms.
    g.root->dressUp().displayPerson2(rt::Value(), figure);
    g.root->dressUp().displayPerson2(OutfitRecord::defaultHorse(), nullptr);
    EXPECT_EQ(g.count("@error"), 0u);
    EXPECT_EQ(part(g, "p1")->currentFrame(), 5);
}

// A figure's layers of the other screen are never dressed: the princess's operations act on
// the princess screen only.
TEST(OutfitDrawing, ItemsGoOnTheFigureOfTheirOwnScreenOnly) {
    Game g;
    onScreen(g, "horse");
    // On the horse screen the princess's operation changes neither the figure nor its own flag;
    // layer 1 stays on 21, its empty frame.
    g.root->dressUp().wearItem1(1, 17);
    EXPECT_EQ(part(g, "p1")->currentFrame(), 21);
    EXPECT_EQ(g.root->dressUp().okWpFlag1.get(), 0);
    // The arguments are the layer and the item, and the item number is the frame to show.
    g.root->dressUp().wearItem2(1, 10);
    EXPECT_EQ(part(g, "p1")->currentFrame(), 10);
    EXPECT_EQ(g.root->dressUp().okWpFlag2.get(), 1);
    g.lines.clear();
    // The horse has six layers and items start at 1, so both calls are refused with one error line
    // each.
    g.root->dressUp().wearItem2(7, 1);
    g.root->dressUp().wearItem2(1, 0);
    EXPECT_EQ(g.count("@error"), 2u);
    EXPECT_EQ(part(g, "p1")->currentFrame(), 10);
}

// Screens ---------------------------------------------------------------------------------------

TEST(DressUpScreens, ALoadedSlotShowsOnItsBackgroundAndBecomesTheLiveRecord) {
    Game g;
    ASSERT_TRUE(g.until(kTitle));
    auto& root = *g.root;
    // The slot is filled in before the screen is entered, because the entry is what reads it.
    root.dressUp().la[2] = true;
    root.dressUp().chnge_arr[2] = OutfitRecord::make({18, 17, 29, 29, 17, 5, 19, 20, 22});
    root.dressUp().bg[2] = 3;
    root.gotoAndStop("person");
    g.ticks(2);
    // The live record now holds the slot's nine parts behind their count.
    EXPECT_EQ(frames(root.dressUp().personArray1.get()),
              (std::vector<int>{9, 18, 17, 29, 29, 17, 5, 19, 20, 22}));
    EXPECT_EQ(root.dressUp().bgFlag.get(), 3);
    EXPECT_EQ(rt::child<rt::MovieClip>(root.placed("save_mc"), "bg_mc")->currentFrame(), 3);
    // Putting an item on drops the slot: the next entry shows the live record.
    root.dressUp().wearItem1(1, 19);
    EXPECT_FALSE(root.dressUp().la[2].get());
    // Leaving and coming back forces a new entry. Layer 1 shows the 19 just put on, and layer 2
    // still has the slot's 17, so the live record held both.
    root.gotoAndStop("horse");
    root.gotoAndStop("person");
    g.ticks(2);
    EXPECT_EQ(part(g, "p1")->currentFrame(), 19);
    EXPECT_EQ(part(g, "p2")->currentFrame(), 17);
}

TEST(DressUpScreens, TheSkinPatchesTakeTheCoatWhenTheyShow) {
    Game g;
    onScreen(g, "horse");
    // Looked up anew each time, since going to the other screen and back can replace the patch.
    auto skin = [&] {
        return rt::child<rt::MovieClip>(rt::child(rt::child(g.root->placed("save_mc"), "person_mc"), "body"),
                                        "skin1");
    };
    EXPECT_EQ(skin()->currentFrame(), 1);
    g.root->dressUp().wearItem2(2, 14);
    EXPECT_EQ(skin()->currentFrame(), 1) << "a patch shown already keeps its frame";
    // The patch takes its frame when it appears, so only a new entry brings it to 14, the item on
    // layer 2.
    g.root->gotoAndStop("person");
    g.root->gotoAndStop("horse");
    g.ticks(2);
    EXPECT_EQ(skin()->currentFrame(), 14);
}

TEST(DressUpScreens, TheHoverGlowComesAndGoes) {
    Game g;
    onScreen(g, "person");
    auto tab = rt::child(rt::child(g.root->placed("wp_mc"), "wp"), "ctrl_mc3");
    g.root->dressUp().mouseOverFun(tab.get());
    ASSERT_EQ(tab->filters().size(), 1u);
    // Moving out has to leave no filter behind, or glows would pile up with every pass of the
    // pointer.
    g.root->dressUp().mouseOutFun(tab.get());
    EXPECT_TRUE(tab->filters().empty());
}

// Random outfits --------------------------------------------------------------------------------

// The random outfit draws only values the price table leaves free. A table that prices every
// value of a layer would make a redraw loop for ever: that layer keeps what it had.
TEST(RandomOutfit, DrawsOnlyUnpricedItemsAndStopsWhenEverythingIsPriced) {
    Game g;
    onScreen(g, "person");
    auto& root = *g.root;
    rt::Value table = rt::Value::object();
    for (int k = 1; k <= 5; ++k)
        for (int v : {4, 5, 6, 10, 11, 12})
            table.set("o_" + std::to_string(k) + "_" + std::to_string(v), 100);
    // Keys are o_layer_value. Layer 1 now has a price on each of 1 to 20, on top of the six values
    // priced for layers 1 to 5 above.
    for (int v = 1; v <= 20; ++v) table.set("o_1_" + std::to_string(v), 50);  // every hair priced
    root.studio().wpSo->data().set("Glimmerfoal_1", table);
    // The 7 on layer 1 is the mark to look for: with nothing free to draw, it has to survive all
    // the runs.
    root.dressUp().personArray1 = OutfitRecord::make({7, 0, 0, 0, 0, 0, 0, 0, 0});
    int onePieces = 0;
    for (int run = 0; run < 200; ++run) {
        root.dressUp().sjHandler1();
        auto e = frames(root.dressUp().personArray1.get());
        ASSERT_EQ(e.size(), 10u);
        EXPECT_EQ(e[1], 7) << "every value priced: the layer stays";
        for (int k = 2; k <= 5; ++k) {
            EXPECT_TRUE(e[size_t(k)] >= 0 && e[size_t(k)] <= 20);
            for (int v : {4, 5, 6, 10, 11, 12}) EXPECT_NE(e[size_t(k)], v) << "element " << k;
        }
        // A one-piece on layer 2 takes the place of layers 3 and 4, so both must be 0 and p3
        // hidden; without one, p3 must be visible again after an earlier run hid it.
        if (e[2] != 0) {
            ++onePieces;
            EXPECT_EQ(e[3], 0);
            EXPECT_EQ(e[4], 0);
            EXPECT_FALSE(part(g, "p3")->visible());
        } else {
            EXPECT_TRUE(part(g, "p3")->visible());
        }
    }
    // Layer 2 draws from 0 to 20, 21 values less the 6 priced ones, which leaves 15 with 0 among
    // them. That gives about 187 one-pieces in 200 runs, so 150 leaves ample room for chance.
    EXPECT_GT(onePieces, 150) << "most random outfits wear a one-piece (14 in 15)";
    EXPECT_EQ(root.dressUp().okWpFlag1.get(), 1);
}

TEST(RandomOutfit, TheHorseWearsItsFirstFourPartsAlways) {
    Game g;
    onScreen(g, "horse");
    rt::Value table = rt::Value::object();
    // Puts a price on each value from 0 to 12 of layer 6; the expected result there is 0 in every
    // run.
    for (int v = 0; v <= 12; ++v) table.set("o_6_" + std::to_string(v), 10);
    g.root->studio().wpSo->data().set("Glimmerfoal_2", table);
    for (int run = 0; run < 100; ++run) {
        g.root->dressUp().sjHandler2();
        auto e = frames(g.root->dressUp().personArray2.get());
        ASSERT_EQ(e.size(), 7u);
        // Layers 1 to 4 never come out as 0, so the horse always wears something on them, while
        // layer 5 may be empty.
        for (int k = 1; k <= 4; ++k) EXPECT_TRUE(e[size_t(k)] >= 1 && e[size_t(k)] <= 12);
        EXPECT_TRUE(e[5] >= 0 && e[5] <= 12);
        EXPECT_EQ(e[6], 0) << "only nothing is free on layer 6";
    }
}

// The look the random button gives next is drawn ahead while the child chooses: the tap that
// changes every part at once shows them from their pictures, on the screen's entry and after
// a tap alike.
TEST(RandomOutfit, TheNextLookIsDrawnAheadSoTheTapDrawsNoNewPart) {
    for (const std::string screen : {"person", "horse"}) {
        Game g;
        onScreen(g, screen);
        rt::Stage& stage = g.runtime->stage();
        auto random = [&] {
            screen == "horse" ? g.root->dressUp().sjHandler2() : g.root->dressUp().sjHandler1();
        };
        // The first round covers the look prepared on entering the screen, the second the one
        // prepared after a tap.
        for (int tap = 0; tap < 2; ++tap) {
            rt::renderToBitmap(stage);
            // The largest possible limit lets the drawing ahead run to its end, so the test does
            // not depend on the speed of the machine.
            rt::renderAhead(stage, std::numeric_limits<int64_t>::max());
            // Taken after the drawing ahead, so the difference below counts only what the tap
            // itself makes the next frame draw.
            const auto before = rt::render::keptStats();
            random();
            rt::renderToBitmap(stage);
            // Drawn on the frame otherwise: 117,000 and 172,000 pixels (the princess), 74,000
            // and 51,000 (the horse).
            EXPECT_LT(rt::render::keptStats().drawnOnFrames - before.drawnOnFrames, 20'000)
                << screen << " tap " << tap;
        }
    }
}

TEST(RandomOutfit, ADamagedLiveRecordIsMadeAnew) {
    Game g;
    onScreen(g, "horse");
    g.root->dressUp().personArray2 = rt::Value("broken");
    g.root->dressUp().sjHandler2();
    // The text is replaced by a full record: the count and six parts.
    EXPECT_EQ(g.root->dressUp().personArray2.get().length(), 7u);
}

// Wardrobe ----------------------------------------------------------------------------------------

TEST(Wardrobe, TheShownCategorysTabChangesNoLookAndArmsThePageAgain) {
    Game g;
    onScreen(g, "person");
    auto wardrobe = std::dynamic_pointer_cast<rt::MovieClip>(g.root->placed("wp_mc"));
    auto tab = [&](int n) {
        return rt::child<rt::MovieClip>(rt::child(wardrobe, "wp"), "ctrl_mc" + std::to_string(n));
    };
    // Tapping the category already shown must not switch the tab's look, though the page variables
    // are still set.
    g.root->dressUp().controlWp1(tab(1).get());
    EXPECT_EQ(tab(1)->currentFrame(), 1) << "category 1 is shown already";
    EXPECT_EQ(wardrobe->get("start_v").toInt(), 17);
    // Another category moves the wardrobe to the frame of that number, puts its tab on frame 2 and
    // loads the variables for the new page.
    g.root->dressUp().controlWp1(tab(9).get());
    EXPECT_EQ(wardrobe->currentFrame(), 9);
    EXPECT_EQ(tab(9)->currentFrame(), 2);
    EXPECT_EQ(wardrobe->get("start_v").toInt(), 21);
    EXPECT_EQ(wardrobe->get("end_ad").toInt(), 1);
    // The second tap on the same tab must not flip it back from frame 2.
    g.root->dressUp().controlWp1(tab(9).get());
    EXPECT_EQ(tab(9)->currentFrame(), 2);
}

TEST(Wardrobe, AfterASlotIsChosenTheScreenIsEnteredAnewOnCategoryOne) {
    Game g;
    onScreen(g, "horse");
    auto& root = *g.root;
    // Moves away from category 1 first; otherwise the return to it below would prove nothing.
    root.dressUp().controlWp(rt::child(rt::child(root.placed("wp_mc"), "wp"), "ctrl_mc3").get());
    // Holding the old wardrobe keeps it alive, so a new one cannot get the same address and pass
    // for it in the comparison below.
    auto before = root.placed("wp_mc");
    // The root is on this screen already, so the same label must still lead to a fresh entry with
    // a newly built wardrobe.
    root.dressUp().next_page_fun();
    EXPECT_EQ(root.towhere.get(), "horse");
    EXPECT_EQ(root.currentFrameLabel(), "horse");
    auto wardrobe = std::dynamic_pointer_cast<rt::MovieClip>(root.placed("wp_mc"));
    ASSERT_TRUE(wardrobe);
    EXPECT_NE(wardrobe, before);
    EXPECT_EQ(wardrobe->currentFrame(), 1);
    g.ticks(2);
    EXPECT_EQ(wardrobe->get("start_v").toInt(), 9) << "armed within 10 ms";
}

// The library's wardrobes and figures hold what the page tables and layer lengths say.
TEST(Wardrobe, EveryPageHoldsTheButtonsAndLocksOfItsTable) {
    Game g;
    auto& library = g.runtime->library();
    // The wardrobes come straight from the library, so neither the title nor a screen has to be
    // reached first.
    for (auto figure : {game::DressFigure::Princess, game::DressFigure::Horse}) {
        const auto& t = game::WardrobeTables::of(figure);
        // The stem gives the symbol names, such as DressHorseWardrobe and DressHorsePart3.
        std::string stem = figure == game::DressFigure::Horse ? "DressHorse" : "DressPrincess";
        auto wardrobe = std::dynamic_pointer_cast<rt::MovieClip>(library.create(stem + "Wardrobe", "wp_mc"));
        ASSERT_TRUE(wardrobe);
        EXPECT_EQ(wardrobe->totalFrames(), t.parts);
        for (int c = 1; c <= t.parts; ++c) {
            wardrobe->gotoAndStop(c);
            // Fetched after the jump, because each category frame can hold a clip of its own.
            auto p = rt::child<rt::MovieClip>(wardrobe, "p");
            ASSERT_TRUE(p) << stem << " " << c;
            EXPECT_EQ(p->totalFrames(), t.pages);
            for (int pg = 1; pg <= t.pages; ++pg) {
                p->gotoAndStop(pg);
                const auto* row = t.page(c, pg);
                int items = 0, locks = 0, freeShown = 0;
                for (const auto& child : p->children()) {
                    const std::string& n = child->name();
                    // The child's name tells its kind: "a" and a number is an item button, "de"
                    // and a number a lock. Other names are passed over, but one that starts with
                    // either must go on with digits, or stoi throws.
                    if (n[0] == 'a') {
                        int item = std::stoi(n.substr(1));
                        EXPECT_TRUE(item >= row->first && item <= row->last)
                            << stem << " " << c << "/" << pg << " " << n;
                        ++items;
                        // Adds 1 for a free item and 0 for a priced one.
                        freeShown += t.isFree(c, item);
                    } else if (n.rfind("de", 0) == 0) {
                        int lock = std::stoi(n.substr(2));
                        EXPECT_TRUE(lock >= row->firstAd && lock <= row->lastAd)
                            << stem << " " << c << "/" << pg << " " << n;
                        EXPECT_TRUE(rt::child(child, "btnRewardLock")) << n;
                        ++locks;
                    }
                }
                // Both ends of the range belong to the page, hence the + 1: items 1 to 8 need 8
                // buttons.
                EXPECT_EQ(items, row->last - row->first + 1) << stem << " " << c << "/" << pg;
                // The same count for locks; a row whose lastAd is one below its firstAd asks for
                // none.
                EXPECT_EQ(locks, row->lastAd - row->firstAd + 1) << stem << " " << c << "/" << pg;
                // Buttons without a lock must equal the free items: with 8 buttons and 3 locks, 5
                // have to be free.
                EXPECT_EQ(items - locks, freeShown) << "a lock on every item that is not free";
            }
        }
        for (int c = 1; c <= t.parts; ++c) {
            auto layer =
                std::dynamic_pointer_cast<rt::MovieClip>(library.create(stem + "Part" + std::to_string(c)));
            ASSERT_TRUE(layer);
            // The empty frame has to be the layer's last one, because drawing a 0 shows the last
            // frame. A layer that gains frames in the library needs its table entry changed too.
            EXPECT_EQ(layer->totalFrames(), t.emptyFrame(c)) << stem << " layer " << c;
        }
    }
}
