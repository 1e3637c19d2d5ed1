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
            if (++attempts > 100) break;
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
        loc.add("EN", langFile({"IDS_A=x"}));
        loc.choose(0);
    }
};

TEST_F(LocalizationFitTest, FitAgreesWithTheStepByStepFitOnEveryLanguagesTexts) {
    // The texts that screens show, in all 27 languages, in fields of three shapes.
    game::LocalizationGAMETITLE all;
    struct Shape {
        double w, h, size;
        int maxLine;
    };
    const Shape shapes[] = {{110, 50, 24, 2}, {160, 40, 22, 1}, {90, 70, 20, 3}};
    int compared = 0;
    for (const auto& row : all.languages()) {
        game::LocalizationDictionary dic;
        dic.parseAndFillDic(row->strFile);
        for (const auto& key : game::LocalizationGAMETITLE::usedKeys()) {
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
            }
        }
    }
    EXPECT_EQ(compared, 27 * 36 * 3);
}

}  // namespace
