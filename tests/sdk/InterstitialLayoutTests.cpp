// The house interstitial's layout rules, worked out by hand from the template's meaning: the
// screen ratio, the nearest creative and picture, the frame's size and place, and what hostile
// templates can no longer do.
#include <gtest/gtest.h>

#include "sdk/interstitial/InterstitialLayout.h"

using game::layoutInterstitial;

namespace {

// Wraps a template and a creative list into a whole answer with a single game, so that a test
// spells out just the part it is about. Both pieces are pasted in as raw JSON text: templateJson
// has to be a complete value and creatives a complete array.
rt::Value data(const std::string& templateJson,
               const std::string& creatives = R"([{"ratio": 133, "creative_url": "c133.png"}])") {
    return rt::Value::fromJson(R"({"games": [{"campaign_id": 1, "game_id": 2, "interstitial_creative_id": 3,
        "market_url": "https://play.google.com/x", "creative_set": )" +
                               creatives + R"(}], "frame_template": )" + templateJson + "}");
}

// On the 1280 x 960 stage this fill gives a frame of 1024 x 864 with its corner at 128, 48. The
// close button's place is a percentage of that frame, not of the stage.
const std::string kPlain = R"({"fill_width": 80, "fill_height": 90, "x_align": "center", "y_align": "center",
    "bg_color": 255, "bg_alpha": 100, "pic_frame": "default", "pic_btn_close": "default",
    "btn_close_x": 96, "btn_close_y": 4})";

}  // namespace

TEST(InterstitialLayout, TheScreenRatioComparesTheScreenWithFourToThree) {
    // The ratio is width over height, divided by 4/3, in percent: 1280 x 800 is 1.6, which gives
    // 120, and a true 4:3 screen gives 100. A screen of 0 x 0 has to give 0 instead of dividing by
    // zero.
    struct Row {
        int w, h, ratio;
    } rows[] = {{1920, 1080, 133}, {1280, 800, 120}, {800, 480, 125}, {2048, 1536, 100}, {0, 0, 0}};
    for (const auto& r : rows) EXPECT_EQ(game::screenRatio(r.w, r.h), r.ratio) << r.w << "x" << r.h;
}

TEST(InterstitialLayout, TheNearestRatioWinsAndATieTakesTheLaterEntry) {
    struct Row {
        std::vector<int> ratios;
        int screen, index;
    } rows[] = {
        {{100, 133, 166}, 133, 1},
        {{120, 146}, 133, 1},    // 13 away each
        {{2000, 3000}, 133, 0},  // all 1000 or more away: the first
        {{}, 133, -1},
    };
    // The result is a position in the list, and -1 for an empty list, so it has to be tested
    // before it is used as an index.
    for (const auto& r : rows) EXPECT_EQ(game::nearestRatio(r.ratios, r.screen), r.index);
    // The ratio is read from the number in the file name; a name without one counts as 0.
    EXPECT_EQ(game::pictureRatio("frame_150.png"), 150);
    EXPECT_EQ(game::pictureRatio("frame_abc.png"), 0);
    EXPECT_EQ(game::pictureRatio("f.png"), 0);
}

TEST(InterstitialLayout, PicturesFollowTheScreenRatio) {
    // A list compares the numbers in its file names with the screen ratio as they stand: at 133,
    // f_150.png is 17 away and f_177.png is 44, so f_150.png wins. The word "default" gives the
    // 177 pictures at the same 133, and the 150 ones at 120. In the last row 120 and 146 are both
    // 13 away, and the later creative is taken.
    struct Row {
        int screen;
        std::string frameList, creatives, frame, close, creative;
    } rows[] = {
        {133, R"("default")", R"([{"ratio": 133, "creative_url": "a"}])", "frame_default_177",
         "close_default_177", "a"},
        {120, R"("default")", R"([{"ratio": 133, "creative_url": "a"}])", "frame_default_150",
         "close_default_150", "a"},
        {133, R"(["f_150.png", "f_177.png"])",
         R"([{"ratio": 100, "creative_url": "c100"}, {"ratio": 133, "creative_url": "c133"}, {"ratio": 166, "creative_url": "c166"}])",
         "f_150.png", "close_default_177", "c133"},
        {133, R"("default")",
         R"([{"ratio": 120, "creative_url": "c120"}, {"ratio": 146, "creative_url": "c146"}])",
         "frame_default_177", "close_default_177", "c146"},
    };
    for (const auto& r : rows) {
        std::string t = R"({"fill_width": 90, "fill_height": 90, "pic_frame": )" + r.frameList +
                        R"(, "pic_btn_close": "default"})";
        auto l = layoutInterstitial(data(t, r.creatives), r.screen);
        ASSERT_TRUE(l.ok) << l.why;
        EXPECT_EQ(l.frame.name, r.frame);
        EXPECT_EQ(l.close, r.close);
        EXPECT_EQ(l.creative.name, r.creative);
    }
}

TEST(InterstitialLayout, TheFrameIsPlacedByFillAlignmentAndOffset) {
    // Fill is a percentage of 1280 x 960, alignment shares out what is left, and the offset is
    // added last. Row two: 50 % is 640 x 480, right and bottom put the frame at 640, 480, and the
    // creative sits 2 further in at 642, 482. Row three: "middle" is no known alignment and
    // y_align is absent, so both fall back to 0, and the offsets give 10, -5. A small negative
    // place is kept.
    struct Row {
        std::string members;
        int W, H;
        double creativeX, creativeY;
    } rows[] = {
        {R"("fill_width": 80, "fill_height": 90, "x_align": "center", "y_align": "center")", 1024, 864, 130,
         50},
        {R"("fill_width": 50, "fill_height": 50, "x_align": "right", "y_align": "bottom")", 640, 480, 642,
         482},
        {R"("fill_width": 50, "fill_height": 50, "x_align": "middle", "x_offset": 10, "y_offset": -5)", 640,
         480, 12, -3},
    };
    for (const auto& r : rows) {
        auto l = layoutInterstitial(
            data("{" + r.members + R"(, "pic_frame": "default", "pic_btn_close": "default"})"), 133);
        ASSERT_TRUE(l.ok) << l.why;
        EXPECT_EQ(l.W, r.W) << r.members;
        EXPECT_EQ(l.H, r.H) << r.members;
        EXPECT_DOUBLE_EQ(l.creative.x, r.creativeX) << r.members;
        EXPECT_DOUBLE_EQ(l.creative.y, r.creativeY) << r.members;
        // The frame's corner lies 2 above and to the left of the creative's, whatever the
        // alignment.
        EXPECT_DOUBLE_EQ(l.frame.x, r.creativeX - 2);
        EXPECT_DOUBLE_EQ(l.frame.y, r.creativeY - 2);
    }
    auto l = layoutInterstitial(data(kPlain), 133);
    // The percentage is taken of the frame and added to its corner: 128 + 983.04 = 1111.04 across
    // and 48 + 34.56 = 82.56 down.
    EXPECT_DOUBLE_EQ(l.closeX, 128 + 1024 * 0.96);
    EXPECT_DOUBLE_EQ(l.closeY, 48 + 864 * 0.04);
    EXPECT_EQ(l.bgColor, 255u);
    EXPECT_DOUBLE_EQ(l.bgAlpha, 1);
}

// Without any of these the player would face a hidden stage with nothing to press.
TEST(InterstitialLayout, IncompleteDataAreRefused) {
    // Each row spoils one thing: no game, no template, no creative, an empty creative address, no
    // frame picture, an empty list for the close button, a number where the frame's name belongs,
    // and a root that is no object.
    const char* refused[] = {
        R"({"games": [], "frame_template": {"pic_frame": "default", "pic_btn_close": "default"}})",
        R"({"games": [{"creative_set": [{"ratio": 133, "creative_url": "a"}]}]})",
        R"({"games": [{"creative_set": []}], "frame_template": {"pic_frame": "default", "pic_btn_close": "default"}})",
        R"({"games": [{"creative_set": [{"ratio": 133, "creative_url": ""}]}], "frame_template": {"pic_frame": "default", "pic_btn_close": "default"}})",
        R"({"games": [{"creative_set": [{"ratio": 133, "creative_url": "a"}]}], "frame_template": {"pic_btn_close": "default"}})",
        R"({"games": [{"creative_set": [{"ratio": 133, "creative_url": "a"}]}], "frame_template": {"pic_frame": "default", "pic_btn_close": []}})",
        R"({"games": [{"creative_set": [{"ratio": 133, "creative_url": "a"}]}], "frame_template": {"pic_frame": 7, "pic_btn_close": "default"}})",
        R"([1, 2])",
    };
    // The screen ratio is a good one throughout, so the data alone can be the reason for the
    // refusal.
    for (const char* json : refused)
        EXPECT_FALSE(layoutInterstitial(rt::Value::fromJson(json), 133).ok) << json;
}

TEST(InterstitialLayout, HostileNumbersAreHeldToTheScreen) {
    // Every number here is out of range, yet the layout has to stay ok: values are clamped to the
    // nearest limit, and the template is not refused for them.
    auto l = layoutInterstitial(
        data(
            R"({"fill_width": 5000, "fill_height": -3, "x_offset": 1e9, "pic_frame": "default", "pic_btn_close": "default",
                 "btn_close_x": 500, "btn_close_y": -200, "btn_close_scale": 100000, "bg_alpha": 900})"),
        133);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.W, 1280);  // 100 %
    EXPECT_EQ(l.H, 96);    // 10 %
    EXPECT_LE(l.closeX, 1280);
    EXPECT_GE(l.closeY, 0);
    // The limit for the button's scale is 4, however large the template's number is.
    EXPECT_DOUBLE_EQ(l.closeScale, 4);
    EXPECT_DOUBLE_EQ(l.bgAlpha, 1);
}

TEST(InterstitialLayout, ExtraElementsTakeOnlyTheirPlaceSizeLookAndPlainText) {
    std::string many;
    // The first entry goes without a comma, which keeps the joined text valid JSON.
    for (int i = 0; i < 25; ++i)
        many += std::string(i ? "," : "") + R"({"type": "bmp", "bmd": "ads_default", "width": -1})";
    auto l = layoutInterstitial(
        data(R"({"fill_width": 80, "fill_height": 90, "x_align": "center", "y_align": "center",
        "pic_frame": "default", "pic_btn_close": "default", "additional_elements": [)" +
             many + "]}"),
        133);
    // 25 entries go in and the surplus is dropped without refusing the layout.
    EXPECT_EQ(l.elements.size(), game::MAX_ELEMENTS);

    // Reuses the 1024 x 864 frame at 128, 48 for one text, one type that is not supported and one
    // picture. The members htmlText and mask are there to be ignored.
    l = layoutInterstitial(
        data(R"({"fill_width": 80, "fill_height": 90, "x_align": "center", "y_align": "center",
        "pic_frame": "default", "pic_btn_close": "default", "additional_elements": [
          {"type": "txt", "text": "Hi", "htmlText": "<a href='event:x'>tap</a>", "mask": "frame", "size": 5000,
           "xi": 50, "yi": 10, "x": 4, "alpha": 3,
           "filtersArr": [{"type": "glow", "blurX": 1000, "strength": 99, "quality": 50}, {"type": "bevel"}, {"type": "shadow"}]},
          {"type": "swf", "bmd": "x"},
          {"type": "bmp", "bmd": "ads_default", "width": 99999, "height": -1}]})"),
        133);
    // The swf entry is gone, so the picture moves up to index 1. The check has to stop the test
    // here, because the lines below index the list.
    ASSERT_EQ(l.elements.size(), 2u);
    const auto& t = l.elements[0];
    EXPECT_FALSE(t.picture);
    EXPECT_EQ(t.text, "Hi");
    EXPECT_EQ(*t.format.size, 120);
    EXPECT_DOUBLE_EQ(t.alpha, 1);
    // xi and yi are percentages of the frame, counted from its corner, and x is added in pixels: 4
    // + 128 + 512 = 644.
    EXPECT_DOUBLE_EQ(t.x, 4 + 128 + 1024 * 0.5);
    EXPECT_DOUBLE_EQ(t.y, 48 + 864 * 0.1);
    ASSERT_EQ(t.filters.size(), 2u);  // the bevel is skipped
    // The cast gives null for a filter of another kind, so the pointer is checked before its
    // fields are read.
    auto* glow = dynamic_cast<rt::GlowFilter*>(t.filters[0].get());
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->blurX, 32);
    EXPECT_EQ(glow->blurY, 6);  // absent: the default
    EXPECT_EQ(glow->strength, 8);
    EXPECT_EQ(glow->quality, 3);
    auto* shadow = dynamic_cast<rt::DropShadowFilter*>(t.filters[1].get());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->distance, 4);
    const auto& b = l.elements[1];
    EXPECT_TRUE(b.picture);
    // An oversized width is held to 2560, twice the stage, while -1 passes through unchanged as a
    // permitted value.
    EXPECT_EQ(b.width, 2560);
    EXPECT_EQ(b.height, -1);
}
