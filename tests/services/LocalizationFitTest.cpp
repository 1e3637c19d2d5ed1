// Fitting texts into fields: the shrink loop, the line breaking, the width factor, the size
// corrections and the centring, on real runtime text fields.
#include <cmath>

#include "LocTestSupport.h"
#include "runtime/display/Sprite.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/TextUtil.h"

using namespace loctest;

namespace {

// The fit written out step by step, with a full measure after every character, as the
// reference the engine's faster walk must agree with.
struct ReferenceFit {
    double factor = 1;
    int correction = 0;

    int lineCount(rt::TextField& tf, const rt::TextFormat& fmt) {
        std::string t = tf.text();
        tf.setText("");
        int wc = int(tf.width());
        tf.setText(t);
        tf.setTextFormat(fmt);
        if (int(tf.textWidth() * factor) <= wc) return 1;
        std::string n;
        int count = 1;
        auto starts = game::utf8::starts(t);
        for (size_t k = 0; k < starts.size(); ++k) {
            size_t end = k + 1 < starts.size() ? starts[k + 1] : t.size();
            n.append(t, starts[k], end - starts[k]);
            tf.setText(n);
            tf.setTextFormat(fmt);
            if (int(tf.textWidth() * factor) > wc) {
                ++count;
                size_t blank = n.rfind(' ');
                if (blank != std::string::npos) {
                    n[blank] = '\n';
                } else {
                    n.resize(game::utf8::dropLast(n));
                    n += '\n';
                    count += 1000;
                }
            }
        }
        tf.setText(n);
        tf.setTextFormat(fmt);
        return count;
    }
    // writeInArea of a field's first direct write, with maxLine and the largest size given.
    void fit(rt::TextField& tf, const std::string& str, int maxLine, int size) {
        rt::TextFormat fmt = tf.getTextFormat();
        fmt.bold = true;
        int w = int(tf.width()), h = int(tf.height());
        double middle = tf.y() + tf.height() / 2;
        size += 1;
        rt::Matrix m = tf.concatenatedMatrix();
        double r = m.a / m.d;
        double pct = std::floor(r * 100 + 0.5);
        factor = pct == 75 || pct == 80 ? 1.1 : 1;
        int lines = 10000, attempts = 0;
        while (lines > maxLine || tf.textHeight() + 5 > h || tf.textWidth() * factor + 5 > w) {
            tf.setText(str);
            if (++attempts > 100 || size <= game::LocalizationBase::MIN_FIT_SIZE) break;
            --size;
            fmt.size = std::max(1, size);
            tf.setTextFormat(fmt);
            lines = lineCount(tf, fmt);
        }
        fmt.size = std::max(1, size + correction);
        tf.setTextFormat(fmt);
        tf.setY(-2 + middle - tf.textHeight() * r / 2);
    }
};

class LocalizationFitTest : public LocTest {
  protected:
    TestEngine loc;
    LocalizationFitTest() {
        loc.add("EN", langFile({"SHORT=Go", "LONG=Choose a lovely dress for the princess", "TWO=two\\lines",
                                "WORD=Zurücksetzenzurücksetzen", "OTHER=Other"}));
        loc.add("DE", langFile({"SHORT=Los", "LONG=Wähle ein schönes Kleid"}));
        loc.add("SV", langFile({"SHORT=Kör"}));
        loc.add("FR", langFile({"SHORT=Va"}));
        loc.add("PL", langFile({"SHORT=Idź"}));
        loc.choose(0);
    }
    // Whether the field's text, at its size, fits its box as the fit demands.
    static bool fitsBox(const rt::TextField& tf, double factor = 1) {
        return tf.textHeight() + 5 <= int(tf.height()) && tf.textWidth() * factor + 5 <= int(tf.width());
    }
    static int breaks(const rt::TextField& tf) {
        return int(std::count(tf.text().begin(), tf.text().end(), '\n'));
    }
};

TEST_F(LocalizationFitTest, FitAgreesWithTheStepByStepFitOnEveryLanguagesTexts) {
    // Texts that screens show, short to long, in all 27 languages, in fields of three shapes.
    const std::vector<std::string> keys = {"IDS_TR_OK",
                                           "IDS_TR_PLAY",
                                           "IDS_TR_RANDOM",
                                           "IDS_TR_CHOOSE_A_SLOT",
                                           "IDS_TR_OVERWRITE",
                                           "IDS_TR_PLAY_AGAIN",
                                           "IDS_TR_RESUME_THE_GAME",
                                           "IDS_TR_DO_NOT_ASK_AGAIN",
                                           "IDS_TR_PLEASE_WAIT",
                                           "IDS_TR_RATE_AND_COMMENT",
                                           "IDS_TR_UNLOCK_ITEMS_REWARD_ADS",
                                           "IDS_TR_UNLOCK_LEVEL_REWARD_ADS"};
    game::LocalizationGAMETITLE all;
    struct Shape {
        double w, h, size;
        int maxLine;
    };
    // The last three start well above the size that fits: sizes plainly too wide for one line,
    // or too tall, are passed over, and the fit must land where the step-by-step one does.
    const Shape shapes[] = {{120, 50, 18, 2}, {170, 36, 18, 1}, {100, 70, 16, 3},
                            {240, 90, 60, 1}, {90, 40, 30, 1},  {300, 45, 70, 2}};
    int compared = 0, broken = 0;
    for (const auto& row : all.languages()) {
        game::LocalizationDictionary dic;
        dic.parseAndFillDic(row->strFile);
        for (const auto& key : keys) {
            std::string text =
                game::utf8::toUpper(dic.dictionary().count(key) ? dic.dictionary().at(key) : key);
            for (const Shape& s : shapes) {
                auto mine = field(s.w, s.h, s.size, 0, 100);
                auto ref = field(s.w, s.h, s.size, 0, 100);
                loc.writeInArea(mine, text, s.maxLine, int(s.size));
                ReferenceFit{}.fit(*ref, text, s.maxLine, int(s.size));
                ASSERT_EQ(mine->text(), ref->text()) << row->iconLabel << " " << key << " " << s.w;
                ASSERT_EQ(sizeOf(*mine), sizeOf(*ref)) << row->iconLabel << " " << key << " " << s.w;
                ASSERT_DOUBLE_EQ(mine->y(), ref->y()) << row->iconLabel << " " << key;
                ++compared;
                broken += mine->text().find('\n') != std::string::npos;
            }
        }
    }
    EXPECT_EQ(compared, 27 * int(keys.size()) * 6);
    EXPECT_GT(broken, compared / 5);  // the comparison covers texts broken into lines
}

TEST_F(LocalizationFitTest, ShrinksToOneLineOrBreaksAtBlanksAsMaxLineAllows) {
    auto one = field(160, 60, 20);
    loc.locText(one, "LONG", 1);
    EXPECT_EQ(breaks(*one), 0);
    EXPECT_TRUE(fitsBox(*one));
    EXPECT_TRUE(one->getTextFormat().bold.value_or(false));
    // One size larger does not fit on one line.
    auto probe = field(160, 60, sizeOf(*one) + 1, 0, 0, one->text());
    rt::TextFormat bold;
    bold.bold = true;
    probe->setTextFormat(bold);
    EXPECT_GT(probe->textWidth() + 5, 160);

    auto two = field(160, 60, 20);
    loc.locText(two, "LONG", 2);
    EXPECT_EQ(breaks(*two), 1);
    EXPECT_TRUE(fitsBox(*two));
    EXPECT_GT(sizeOf(*two), sizeOf(*one));

    // A word wider than the field is never broken inside: it shrinks until it fits its line.
    auto word = field(90, 80, 20);
    loc.locText(word, "WORD", 3);
    EXPECT_EQ(word->text(), "Zurücksetzenzurücksetzen");
    EXPECT_TRUE(fitsBox(*word));

    // Breaks of the text itself are not counted, only the box's height limits them.
    auto own = field(200, 80, 20);
    loc.locText(own, "TWO", 1);
    EXPECT_EQ(own->text(), "two\nlines");
    EXPECT_EQ(own->numLines(), 2);
}

TEST_F(LocalizationFitTest, MaxLineIsClampedToOneAndNineHundredNinetyNine) {
    auto zero = field(160, 60, 20), one = field(160, 60, 20);
    loc.locText(zero, "LONG", 0);
    loc.locText(one, "LONG", 1);
    EXPECT_EQ(zero->text(), one->text());
    EXPECT_EQ(sizeOf(*zero), sizeOf(*one));
    auto huge = field(100, 400, 20), most = field(100, 400, 20);
    loc.locText(huge, "LONG", 5000);
    loc.locText(most, "LONG", 999);
    EXPECT_EQ(huge->text(), most->text());
    EXPECT_GE(breaks(*huge), 3);
}

TEST_F(LocalizationFitTest, LanguageCorrectionsFollowTheFit) {
    struct Case {
        size_t row;
        double size;
    };
    // Every text fits the field at size 14 (the binding starts one above the field's 13).
    const Case cases[] = {{0, 14}, {1, 14}, {2, 12}, {3, 13}, {4, 13}};
    for (const auto& c : cases) {
        loc.choose(c.row);
        auto tf = field(300, 60, 13);
        loc.locText(tf, "SHORT");
        EXPECT_EQ(sizeOf(*tf), c.size) << c.row;
    }
}

TEST_F(LocalizationFitTest, FieldsSquashedToFourFifthsAreFittedTenPercentWider) {
    struct Case {
        double scaleX, scaleY, factor;
    };
    const Case cases[] = {{0.8, 1, 1.1}, {1.5, 2, 1.1}, {0.6, 0.8, 1.1},
                          {0.9, 1, 1},   {1, 1, 1},     {0.85, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleX);
        auto holder = rt::make<rt::Sprite>();
        holder->setScaleX(c.scaleX);
        holder->setScaleY(c.scaleY);
        runtime->stage().addChild(holder);
        auto tf = field(160, 60, 20);
        holder->addChild(tf);
        loc.locText(tf, "LONG", 1);
        EXPECT_DOUBLE_EQ(loc.dSclX(), c.factor);
        EXPECT_TRUE(fitsBox(*tf, c.factor));
        auto plain = field(160, 60, 20);
        loc.locText(plain, "LONG", 1);
        EXPECT_LE(sizeOf(*tf), sizeOf(*plain));
    }
}

TEST_F(LocalizationFitTest, CentresOnTheMiddleOfTheFirstCallAndNeverDrifts) {
    auto tf = field(200, 40, 20, 10, 100);
    loc.locText(tf, "SHORT");
    double y = -2 + 120 - tf->textHeight() / 2;
    EXPECT_DOUBLE_EQ(tf->y(), y);
    for (size_t row : {1, 0, 1, 0}) loc.choose(row);
    EXPECT_EQ(tf->text(), "Go");
    EXPECT_DOUBLE_EQ(tf->y(), y);

    // A later call with another key keeps the binding: same text, same place.
    loc.locText(tf, "OTHER", 1, true, "caseUp");
    EXPECT_EQ(tf->text(), "Go");
    EXPECT_DOUBLE_EQ(tf->y(), y);

    // Under a transform the text height counts with a / d; the middle is cut to a whole number.
    auto holder = rt::make<rt::Sprite>();
    holder->setScaleY(2);
    auto scaled = field(200, 40, 20, 0, 50.5);
    holder->addChild(scaled);
    loc.locText(scaled, "SHORT");
    EXPECT_DOUBLE_EQ(scaled->y(), -2 + 70 - scaled->textHeight() * 0.5 / 2);

    // No centring: the field stays where it is.
    auto still = field(200, 40, 20, 0, 33);
    loc.locText(still, "SHORT", 1, true, "caseNo", false);
    EXPECT_EQ(still->y(), 33);
}

TEST_F(LocalizationFitTest, RewritesStartFromTheSizeAtBindingNotFromTheLastFit) {
    auto tf = field(160, 40, 20);
    loc.choose(1);
    loc.locText(tf, "LONG", 1);
    double shrunk = sizeOf(*tf);
    EXPECT_LT(shrunk, 20);
    loc.choose(0);
    loc.choose(1);
    EXPECT_EQ(sizeOf(*tf), shrunk);
    auto small = field(300, 40, 20);
    loc.locText(small, "SHORT");
    EXPECT_EQ(sizeOf(*small), 21);  // the largest size tried is the binding's size plus 1
}

TEST_F(LocalizationFitTest, AreaRecordKeepsStartSizeAndMiddleForLaterTexts) {
    // The banner's title: one line, largest size 15, every game's name fitted the same way.
    auto title = field(120, 30, 18, 0, 200);
    loc.writeInArea(title, "PONY", 1, 15);
    EXPECT_EQ(sizeOf(*title), 15);
    double middle = 215;
    EXPECT_DOUBLE_EQ(title->y(), -2 + middle - title->textHeight() / 2);
    loc.writeInArea(title, "THE GREAT PONY RACE OF THE VALLEY", 1, 40);
    EXPECT_EQ(breaks(*title), 0);
    EXPECT_LT(sizeOf(*title), 15);
    EXPECT_DOUBLE_EQ(title->y(), -2 + middle - title->textHeight() / 2);
    loc.writeInArea(title, "PONY", 1, 40);
    EXPECT_EQ(sizeOf(*title), 15);
    EXPECT_EQ(loc.areaFieldCount(), 1u);
    // A bound field written by the engine itself does not join the area list.
    loc.locText(field(100, 30, 12), "SHORT");
    EXPECT_EQ(loc.areaFieldCount(), 1u);
}

// The fit stops at the smallest readable size, never going on into sizes of 0 or less.
TEST_F(LocalizationFitTest, TextThatFitsNoSizeIsLeftUnbrokenAtTheSmallestSize) {
    auto tf = field(200, 3, 20);
    markTrace();
    loc.locText(tf, "LONG", 2);
    EXPECT_EQ(tf->text(), "Choose a lovely dress for the princess");
    EXPECT_EQ(sizeOf(*tf), game::LocalizationBase::MIN_FIT_SIZE);
    EXPECT_FALSE(traced("@error"));
}

TEST_F(LocalizationFitTest, FieldsThatHaveGoneAreDroppedAtTheNextRedraw) {
    auto keep = field(200, 40, 20);
    auto gone = field(200, 40, 20);
    loc.locText(keep, "SHORT");
    loc.locText(gone, "SHORT");
    loc.writeInArea(gone, "x");
    EXPECT_EQ(loc.boundFieldCount(), 2u);
    gone.reset();
    loc.choose(1);
    EXPECT_EQ(loc.boundFieldCount(), 1u);
    EXPECT_EQ(loc.areaFieldCount(), 0u);
    EXPECT_EQ(keep->text(), "Los");
    // A new field in the place of a gone one is a new field, not the old binding.
    auto fresh = field(200, 40, 20);
    loc.locText(fresh, "LONG", 2);
    EXPECT_NE(fresh->text(), "Los");
}

}  // namespace
