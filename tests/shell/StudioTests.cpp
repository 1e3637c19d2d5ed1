// The studio around the dress-up screens: what a restart brings back from the stores, what
// damaged stores start with, the price tables kept once seeded, the coin award's count, the
// rewarded unlock's request, Replay without a music channel, and the coin popup's pages.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/shell/ShellTestSupport.h"

using shelltest::Game;

namespace {

// These are frame numbers of the root clip, the values Game::until compares with currentFrame();
// the other screens are reached by their labels.
constexpr int kTitle = 3, kLevelPage = 4;

// Waits for the start-up to reach the title before jumping, then gives the new screen four ticks
// to set itself up. A failed ASSERT_TRUE leaves this helper alone: the calling test runs on, with
// the failure recorded.
void onScreen(Game& g, const std::string& label) {
    ASSERT_TRUE(g.until(kTitle)) << "no title after the start-up";
    g.root->gotoAndStop(label);
    g.ticks(4);
}

// Slots are numbered from 1 as in the clip's own child names, so slot 2 is the child btn2 of
// saveMC1 and matches star[2] and chnge_arr[2].
rt::Ref<rt::DisplayObject> slot(Game& g, int n) {
    return rt::child(g.root->placed("saveMC1"), "btn" + std::to_string(n));
}

// The file argument is the name as it stands on disk, with any percent escape already in it,
// because tests read and write these files behind the game's back.
std::filesystem::path storeFile(const std::filesystem::path& data, const std::string& file) {
    return data / "stores" / file;
}

rt::Value list(std::initializer_list<rt::Value> items) {
    return rt::Value::array(rt::Array(items));
}

}  // namespace

// What a run writes is on disk at once, and the next run on the same data folder starts with it.
TEST(StudioStores, SlotsUnlocksAndCoinsComeBackAfterARestart) {
    // The block below ends the first game before the second is made: its destructor lets go of the
    // root and shuts the runtime down, so the second one has the files in this folder to start
    // from.
    auto data = testsupport::freshDir("studio-restart");
    {
        Game g({}, {}, data.string());
        onScreen(g, "person");
        auto& root = *g.root;
        // frame_var picks the category that the unlock is for, which is why the flag checked after
        // the reward is game1_design[3].
        root.dressUp().frame_var = 3;
        root.studio().ad_panel_func();
        ASSERT_TRUE(root.placed("ad_panel_mc")->visible()) << "a locked category offers the advert";
        root.studio().play_btn_funcc();
        EXPECT_TRUE(root.studio().rewardWaiting());
        EXPECT_TRUE(root.placed("hide_mc")->visible()) << "input waits for the answer";
        // The answer arrives some ticks after the request, so this polls for at most 300 ticks.
        // The ASSERT after it tells a real answer from a loop that ran out.
        for (int i = 0; i < 300 && root.studio().rewardWaiting(); ++i) g.ticks(1);
        ASSERT_FALSE(root.studio().rewardWaiting());
        EXPECT_TRUE(root.studio().game1_design[3].get());
        EXPECT_FALSE(root.studio().game2_design[3].get())
            << "the horse's category of the same number stays locked";

        root.gotoAndStop("show");
        g.ticks(2);
        // Ten frame numbers make up one princess record. The second one, 4, is traced through the
        // whole test: into log2.json, back into chnge_arr[2] and finally to the frame on which the
        // thumbnail's p1 stands.
        root.dressUp().personArray1 = list({9, 4, 29, 29, 29, 29, 29, 29, 33, 33});
        root.studio().clickEvt1(slot(g, 2).get());
        // The wallet of a fresh folder holds nothing, so an income of 42 must give a balance of
        // exactly 42, both in the file and in the next run's text field.
        root.studio().addIncome(42);
        // Flushed: a game killed now keeps them.
        std::string log2 = testsupport::slurp(storeFile(data, "log2.json"));
        // The files are read while the first game is still running, so these checks do not lean on
        // anything that the shutdown might write.
        EXPECT_NE(log2.find("\"game1_design3\":true"), std::string::npos) << log2;
        EXPECT_NE(log2.find("\"star2\":true"), std::string::npos) << log2;
        EXPECT_NE(log2.find("\"chnge_arr2\":[9,4,29,29,29,29,29,29,33,33]"), std::string::npos) << log2;
        // Slot 1 was not used, and its record must stay null: a save that wrote to every slot
        // would pass the checks on slot 2 alone.
        EXPECT_NE(log2.find("\"chnge_arr1\":null"), std::string::npos) << log2;
        EXPECT_NE(testsupport::slurp(storeFile(data, "%2F@beauty-wallet.json")).find("\"coins\":42"),
                  std::string::npos);
    }
    Game g({}, {}, data.string());
    ASSERT_TRUE(g.until(kTitle));
    auto& root = *g.root;
    EXPECT_TRUE(root.dressUp().star[2].get());
    EXPECT_FALSE(root.dressUp().star[1].get());
    EXPECT_EQ(root.dressUp().chnge_arr[2].get().toJson(), "[9,4,29,29,29,29,29,29,33,33]");
    // A used slot's thumbnail is fully opaque, while the check on slot 1 further down expects an
    // unused one to be fainter.
    EXPECT_EQ(rt::child(slot(g, 2), "save_mc")->alpha(), 1) << "the used slot's thumbnail is drawn";
    EXPECT_EQ(rt::child<rt::MovieClip>(rt::child(rt::child(slot(g, 2), "save_mc"), "person_mc1"), "p1")
                  ->currentFrame(),
              4);
    EXPECT_LT(rt::child(slot(g, 1), "save_mc")->alpha(), 1);
    // The balance is read from the text field on the horse screen, so the stored number has to
    // pass through the display and not merely through the store.
    root.gotoAndStop("horse");
    g.ticks(4);
    EXPECT_EQ(rt::child<rt::TextField>(rt::child(root.placed("coinsMc_mc"), "coins_mc"), "coins_txt")->text(), "42");
    root.gotoAndStop("person");
    g.ticks(4);
    EXPECT_TRUE(root.studio().game1_design[3].get());
}

// Damaged stores: the studio starts with what is sound in them and says what it dropped.
TEST(StudioStores, DamagedStoresStartWithTheirSoundPart) {
    struct Case {
        const char* what;
        const char* file;
        // Null for the two cases whose text is too long to write here; the loop builds it from the
        // case's name.
        const char* text;
        const char* traced;  // "" when nothing is dropped
    };
    // The last column has to match exactly one trace line, so it must be a part that no other
    // message shares. In the text price case one entry of two is bad, and the line must name o_1_3
    // while o_2_4 with 50 goes unmentioned.
    const Case cases[] = {
        {"coins as text", "%2F@beauty-wallet.json", R"({"coins":"12"})", "beauty-wallet\" coins"},
        {"negative coins", "%2F@beauty-wallet.json", R"({"coins":-5})", "beauty-wallet\" coins"},
        {"absurd coins", "%2F@beauty-wallet.json", R"({"coins":1e300})", "beauty-wallet\" coins"},
        {"fractional coins", "%2F@beauty-wallet.json", R"({"coins":2.5})", "beauty-wallet\" coins"},
        {"a list for a table", "%2F@GlimmerfoalWp.json", R"({"Glimmerfoal_1":[1,2]})", "not a price table"},
        {"a text price", "%2F@GlimmerfoalWp.json", R"({"Glimmerfoal_2":{"o_1_3":"x","o_2_4":50}})",
         "Glimmerfoal_2: 1 entry is no price (o_1_3)"},
        {"coins as a long text", "%2F@beauty-wallet.json", nullptr, "beauty-wallet\" coins: the text"},
        {"coins as a list", "%2F@beauty-wallet.json", R"({"coins":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30]})",
         "beauty-wallet\" coins: an array of 30 items"},
        {"50,000 bad prices", "%2F@GlimmerfoalWp.json", nullptr, "Glimmerfoal_1: 50000 entries are no price"},
        {"short record and text flags", "log2.json",
         R"({"chnge_arr1":[9,1],"star1":"yes","game1_design1":"true","horse_arr2":[6,1,1,1,1,1,0]})",
         "chnge_arr1"},
        {"not JSON at all", "log2.json", "{\"star1\":tru", "could not be read"},
    };
    // Builds 50,000 entries with a text for a price, k0 to k49999, and one good entry, o_1_4, at
    // the end. The expected message says 50000 and not 50001 because the good one is not counted.
    auto manyBadPrices = [] {
        std::string text = R"({"Glimmerfoal_1":{)";
        for (int n = 0; n < 50000; ++n) text += "\"k" + std::to_string(n) + "\":\"x\",";
        return text + R"("o_1_4":200}})";
    };
    // Each case gets an empty folder and a game of its own, so damage or awards from one case
    // cannot reach the next.
    for (const auto& c : cases) {
        auto data = testsupport::freshDir("studio-bad");
        std::string text = c.text ? c.text
                           : std::string(c.what) == "coins as a long text"
                               ? R"({"coins":")" + std::string(200000, '9') + R"("})"
                               : manyBadPrices();
        // The file must be in place before the game is made, or the start-up would find no store
        // and the case would test nothing.
        testsupport::spit(storeFile(data, c.file), text);
        Game g({}, {}, data.string());
        onScreen(g, "person");
        auto& root = *g.root;
        EXPECT_TRUE(g.traced(c.traced)) << c.what;
        EXPECT_EQ(g.count(c.traced), 1u) << c.what << ": said once, in one line";
        EXPECT_TRUE(root.myChannel.get()) << c.what << ": the run's set-up ran, the music plays";
        // Dropped coins may leave the wallet without the key at all, hence the has() test. If
        // there is a number, it must be a plausible one: 1e300 or -5 left in place would fail
        // here.
        auto wallet = root.studio().walletSo.get()->data();
        if (wallet.has("coins")) {
            double coins = wallet.get("coins").toNumber();
            EXPECT_TRUE(coins >= 0 && coins < 1e10) << c.what;
        }
        // Both tables must be objects whichever store was damaged: a list in place of a table has
        // to be replaced, and a table missing from the file has to be supplied.
        for (const char* key : {"Glimmerfoal_1", "Glimmerfoal_2"})
            EXPECT_TRUE(root.studio().wpSo.get()->data().get(key).isObject()) << c.what << " " << key;
        // One case stores the text "true" for this flag, and a text must not unlock the category.
        EXPECT_FALSE(root.studio().game1_design[1].get()) << c.what;
        // A princess record is either absent or ten entries long. The two entries [9,1] of the
        // short record case fit neither and have to be dropped whole.
        EXPECT_TRUE(root.dressUp().chnge_arr[1].get().isNullish() ||
                    root.dressUp().chnge_arr[1].get().length() == 10)
            << c.what;
        // The horse record in the log2.json case has the right length of seven, but its last entry
        // is 0, and that alone must make the game drop it.
        EXPECT_TRUE(root.dressUp().horse_arr[2].get().isNullish())
            << c.what << ": a 0 frame is no stored frame";
        // The studio still plays: Show counts and the wallet takes the award.
        root.studio().showGame();
        g.ticks(20);
        EXPECT_EQ(root.currentFrameLabel(), "show") << c.what;
        // At six coins a part, 54 is nine parts: the nine entries after the first in the princess
        // record, and none from the horse.
        EXPECT_EQ(root.studio().addCoinsFlag.get(), 54)
            << c.what << ": the read-back princess and the first horse";
        // Where the wallet was the damaged store, the bad balance must count as zero, so the award
        // is the whole balance. A leftover 12 would make it 66.
        if (std::string(c.file).find("wallet") != std::string::npos) {
            EXPECT_EQ(root.studio().walletSo.get()->data().get("coins").toNumber(), 54) << c.what;
        }
    }
}

// One table is stored and the other is missing, so a single start shows both rules: what is stored
// stays, and what is absent is seeded.
TEST(StudioStores, PriceTablesAreSeededOnceAndKept) {
    auto data = testsupport::freshDir("studio-prices");
    testsupport::spit(storeFile(data, "%2F@GlimmerfoalWp.json"), R"({"Glimmerfoal_1":{"o_1_1":7}})");
    {
        Game g({}, {}, data.string());
        ASSERT_TRUE(g.until(kTitle));
        auto tables = g.root->studio().wpSo.get()->data();
        // The stored table has one entry against the seed's 30, so comparing the whole JSON would
        // also catch a seed merged into it.
        EXPECT_EQ(tables.get("Glimmerfoal_1").toJson(), R"({"o_1_1":7})") << "a stored table is kept";
        rt::Value horse = tables.get("Glimmerfoal_2");
        EXPECT_EQ(horse.obj().size(), 14u);
        EXPECT_EQ(horse.get("o_3_5").toInt(), 150);
        EXPECT_EQ(horse.get("o_6_4").toInt(), 50);
        // The seed is read from the studio's own field, because the stored table took its place in
        // wpSo and the seed's prices cannot be seen there.
        rt::Value seed = g.root->studio().Glimmerfoal_ITEMS_PRICE_1.get();
        EXPECT_EQ(seed.obj().size(), 30u);
        EXPECT_EQ(seed.get("o_3_4").toInt(), 150);
        EXPECT_EQ(seed.get("o_3_10").toInt(), 200);
        EXPECT_EQ(seed.get("o_5_12").toInt(), 100);
        // The key o_6_4 belongs to the horse's table and not to this seed. Finding it in the file
        // afterwards therefore proves that the horse's table was written.
        EXPECT_FALSE(seed.has("o_6_4"));
        EXPECT_NE(testsupport::slurp(storeFile(data, "%2F@GlimmerfoalWp.json")).find("o_6_4"), std::string::npos)
            << "the seed is flushed";
    }
}

TEST(StudioCoins, ShowAwardsSixCoinsForEveryWornPart) {
    struct Case {
        const char* what;
        rt::Value princess, horse;
        int coins;
    };
    // The expected sums fit counting the entries above 0 after the first of each record. Princess
    // reset: 5 from the princess and 6 from the horse make 11 parts, 66 coins. Bad records: the
    // text counts nothing and the short horse list gives 2 parts, 12 coins.
    const Case cases[] = {
        {"both read back", list({9, 1, 29, 29, 29, 29, 29, 29, 33, 33}), list({6, 9, 27, 31, 21, 21, 21}), 90},
        {"princess reset", list({9, 1, 29, 29, 0, 0, 29, 0, 33, 0}), list({6, 9, 27, 31, 21, 21, 21}), 66},
        {"both reset", list({9, 1, 29, 29, 0, 0, 29, 0, 33, 0}), list({6, 0, 0, 0, 0, 0, 0}), 30},
        {"bad records", rt::Value("9,1"), list({6, 1, 1}), 12},
    };
    // One game serves all the cases, so the wallet adds up over them: 90, 156, 186 and 198.
    Game g(shelltest::noAdverts);
    onScreen(g, "horse");
    auto& root = *g.root;
    int balance = 0;
    for (const auto& c : cases) {
        root.dressUp().personArray1 = c.princess;
        root.dressUp().personArray2 = c.horse;
        // With showFlag at 1 the award is made without the popup; the popup test further down sets
        // it to 0 to get one. It is set again for every case, so none depends on what the one
        // before left.
        root.dressUp().showFlag = 1;
        root.studio().showResult();
        balance += c.coins;
        EXPECT_EQ(root.studio().addCoinsFlag.get(), c.coins) << c.what;
        EXPECT_EQ(root.studio().walletSo.get()->data().get("coins").toInt(), balance) << c.what;
    }
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(root.placed("awardZc_mc"))->currentFrame(), 1)
        << "the award made by Show leaves the popup closed";
}

// Earning past the wallet's cap holds the balance at it: a larger one would read as damage and be
// thrown away whole at the next start.
TEST(StudioCoins, EarningPastTheCapHoldsTheBalanceAtItAcrossARestart) {
    auto data = testsupport::freshDir("studio-cap");
    // Ten below the cap of 1e9, so an income of 42 would reach 1000000032 if it were not held.
    testsupport::spit(storeFile(data, "%2F@beauty-wallet.json"), R"({"coins":999999990})");
    {
        Game g(shelltest::noAdverts, {}, data.string());
        onScreen(g, "horse");
        g.root->studio().addIncome(42);
        EXPECT_EQ(g.root->studio().walletSo.get()->data().get("coins").toNumber(), 1e9);
    }
    Game g(shelltest::noAdverts, {}, data.string());
    onScreen(g, "horse");
    // The trace must not mention the coins: a balance exactly at the cap has to be read back as
    // sound.
    EXPECT_EQ(g.count("beauty-wallet\" coins"), 0u);
    EXPECT_EQ(g.root->studio().walletSo.get()->data().get("coins").toNumber(), 1e9);
}

TEST(StudioCoins, ThePopupShowsTheAwardAndNextLeadsToTheShowScreen) {
    Game g(shelltest::noAdverts);
    onScreen(g, "horse");
    auto& root = *g.root;
    root.dressUp().showFlag = 0;
    root.studio().showResult();  // the first princess and the read-back horse: 66 coins, with the popup
    auto popup = std::dynamic_pointer_cast<rt::MovieClip>(root.placed("awardZc_mc"));
    g.ticks(3);
    auto pages = rt::child<rt::MovieClip>(popup, "p");
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->currentFrame(), 1) << "the award page rests";
    // The award and the total are equal because this wallet started empty.
    EXPECT_EQ(rt::child<rt::TextField>(rt::child(pages, "coins_mc"), "coinsTxt")->text(), "66");
    EXPECT_EQ(rt::child<rt::TextField>(rt::child(pages, "coins_mc"), "totalTxt")->text(), "66");
    // next_btn sits inside the popup's pages, and Game::tap looks up direct children of the root,
    // so the press is made by hand at the button's centre in stage coordinates.
    rt::Rectangle b = rt::child(pages, "next_btn")->getBounds(&g.runtime->stage());
    g.runtime->stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    g.runtime->stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    // No tick comes between the release and these checks, so the click handler itself must have
    // changed the screen, the page and the popup's frame.
    EXPECT_EQ(root.currentFrameLabel(), "show");
    EXPECT_EQ(pages->currentFrame(), 5);
    EXPECT_EQ(popup->currentFrame(), 16);
}

TEST(StudioShow, ReplayReachesTheLevelPageWithoutAMusicChannel) {
    Game g(shelltest::noAdverts);
    onScreen(g, "person");
    auto& root = *g.root;
    root.studio().showGame();
    g.ticks(20);
    ASSERT_EQ(root.currentFrameLabel(), "show");
    // Taken away only once the show screen is up, so that the replay is the step that has to
    // manage without a channel.
    root.myChannel = nullptr;
    root.studio().replayGame();
    EXPECT_TRUE(g.until(kLevelPage, 60));
    EXPECT_FALSE(root.reply_fun_var.get());
}

TEST(StudioShow, EachDressUpScreensSetUpClearsTheShowFlag) {
    for (const char* screen : {"person", "horse"}) {
        Game g(shelltest::noAdverts);
        onScreen(g, screen);
        auto& root = *g.root;
        root.studio().showGame();
        g.ticks(20);
        ASSERT_EQ(root.currentFrameLabel(), "show") << screen;
        // Makes sure the flag was 1 before going back; otherwise the 0 checked afterwards could be
        // a value that had not changed at all.
        ASSERT_EQ(root.dressUp().showFlag.get(), 1) << screen;
        root.studio().backGame();
        g.ticks(2);
        ASSERT_EQ(root.currentFrameLabel(), screen);
        EXPECT_EQ(root.dressUp().showFlag.get(), 0) << "after Back, on " << screen;
    }
}

// The question dims the screen but lets presses through: another slot clicked while it shows
// takes the save (an empty one at once), and Yes stores into the slot clicked last.
TEST(StudioSlots, ClicksOnOtherSlotsReachThemWhileTheQuestionShows) {
    Game g(shelltest::noAdverts);
    onScreen(g, "person");
    auto& root = *g.root;
    // Slots 1 and 3 are marked as used while their records stay empty. That gives them the
    // question, and a record found later shows which slot was really written.
    for (int n : {1, 3}) root.dressUp().star[n] = true;
    root.studio().showGame();
    g.ticks(20);
    ASSERT_EQ(root.currentFrameLabel(), "show");
    root.studio().resetEvt1();
    // Clicks go through the stage's own hit testing and not straight to a handler, so a question
    // that swallowed presses would keep them from the slots and fail the test.
    auto click = [&](const rt::Ref<rt::DisplayObject>& o) {
        rt::Rectangle b = o->getBounds(&g.runtime->stage());
        g.runtime->stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        g.runtime->stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    };
    auto question = root.placed("over_btn");
    click(slot(g, 1));
    ASSERT_TRUE(question->visible()) << "slot 1 is used: the question";
    click(slot(g, 2));
    EXPECT_TRUE(root.dressUp().star[2].get()) << "the empty slot is stored at once";
    EXPECT_FALSE(root.dressUp().chnge_arr[2].get().isNullish());
    EXPECT_TRUE(question->visible()) << "and the question stays up";
    click(slot(g, 3));
    // A click on a used slot just moves the choice, kept in str2; the record is written when Yes
    // is pressed.
    EXPECT_EQ(root.dressUp().str2.get(), 3);
    click(rt::child(question, "yes_btn"));
    EXPECT_FALSE(question->visible());
    EXPECT_FALSE(root.dressUp().chnge_arr[3].get().isNullish()) << "Yes stores into the slot clicked last";
    EXPECT_TRUE(root.dressUp().chnge_arr[1].get().isNullish()) << "slot 1 is left as it was";
}
