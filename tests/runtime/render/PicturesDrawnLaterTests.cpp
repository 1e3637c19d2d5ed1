// BitmapData.draw of a display object, done when the picture's pixels are first wanted: the
// same bytes as drawing at the call, whatever the tree does meanwhile, and made by every use.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"

using namespace rt;

namespace {

std::vector<uint32_t> pixelsOf(const BitmapData& b) {
    return std::vector<uint32_t>(b.data(), b.data() + size_t(b.width()) * b.height());
}

// A scene on the stage, and what the game does to it right after the drawing was asked for.
struct Scene {
    std::function<void(Stage&)> build;
    std::function<void(Stage&)> change;
};

Ref<Shape> art(uint32_t tone) {
    auto s = make<Shape>();
    auto& g = s->graphics();
    g.lineStyle(3, 0x203040 + tone, 0.8);
    g.beginFill(0xC06040 + tone, 0.7);
    g.drawCircle(60, 50, 37.3);
    g.endFill();
    GradientFill gf;
    gf.colors = {0xFF0000, 0x0000FF};
    gf.alphas = {1, 0.5};
    gf.ratios = {0, 255};
    gf.matrix = GradientFill::linearBox(10, 0, 110, 0);
    g.lineStyle();
    g.beginGradientFill(gf);
    g.drawRoundRect(15.5, 70.25, 90, 30, 12);
    g.endFill();
    s->setX(10.5);
    s->setY(5.25);
    s->setRotation(7);
    return s;
}

std::shared_ptr<BitmapData> checker(uint32_t a, uint32_t b) {
    auto bd = std::make_shared<BitmapData>(24, 16, true, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) bd->setPixel32(x, y, ((x / 4 + y / 4) % 2) ? a : b);
    return bd;
}

template <class T>
Ref<T> childOf(Stage& s, int i) {
    return std::dynamic_pointer_cast<T>(s.getChildAt(i));
}

// Draws a branch into a picture under a matrix, plainly or tinted and blended (drawn apart,
// then composited).
void drawInto(BitmapData& bd, const DisplayObject& branch, bool tinted) {
    Matrix m{0.9, 0.1, -0.1, 0.9, 12.5, 6.75};
    ColorTransform ct;
    ct.greenMultiplier = 0.8;
    if (tinted)
        bd.draw(branch, &m, &ct, "multiply");
    else
        bd.draw(branch, &m);
}

// The scene's drawing (of the stage, or of its first child) made at the call (inside the make
// of a picture made when wanted, where drawings are not put off), or put off and made after
// the scene has changed and the runtime ticked.
std::vector<uint32_t> drawn(const Scene& scene, bool later, bool tinted, bool firstChild = false) {
    Runtime rt;
    scene.build(rt.stage());
    const DisplayObject& branch = firstChild ? *rt.stage().getChildAt(0) : rt.stage();
    if (!later) {
        auto bd = BitmapData::madeWhenWanted(200, 150, false, [&](BitmapData& b) {
            b.fillRect(b.rect(), 0xFF336699);
            drawInto(b, branch, tinted);
        });
        return pixelsOf(*bd);
    }
    auto bd = std::make_shared<BitmapData>(200, 150, false, 0xFF336699);
    drawInto(*bd, branch, tinted);
    EXPECT_FALSE(bd->pixelsReady());
    scene.change(rt.stage());
    for (int i = 0; i < 5; ++i) rt.tick();
    return pixelsOf(*bd);
}

}  // namespace

// The bytes of a drawing put off until the pixels are read are those of one made at the call,
// although the tree changes in between: vector art, text, pictures written to or disposed, masks
// inside and outside the branch, colour transforms, alpha and filters.
TEST(PicturesDrawnLater, GiveThePixelsOfTheCallWhateverTheTreeDoesAfter) {
    const std::vector<std::pair<std::string, Scene>> scenes = {
        {"vector art hidden, moved and drawn again",
         {[](Stage& s) {
              s.addChild(art(0));
              s.addChild(art(0x202020))->setX(70.5);
          },
          [](Stage& s) {
              childOf<Shape>(s, 0)->setVisible(false);
              auto second = childOf<Shape>(s, 1);
              second->setX(3);
              second->graphics().clear();
              second->graphics().beginFill(0);
              second->graphics().drawRect(0, 0, 300, 300);
          }}},
        {"text changed and laid out again",
         {[](Stage& s) {
              auto t = make<TextField>();
              t->setText("Hello pony");
              t->setTextColor(0x802040);
              t->background = true;
              t->backgroundColor = 0xFFEECC;
              t->setX(20.5);
              t->setY(30);
              s.addChild(t);
          },
          [](Stage& s) {
              auto t = childOf<TextField>(s, 0);
              t->setText("Another text altogether");
              t->setTextColor(0x00FF00);
              t->background = false;
              t->setScaleX(2);
          }}},
        {"pictures written to and disposed",
         {[](Stage& s) {
              s.addChild(make<Bitmap>(checker(0xFFFF0000, 0x8000FF00)))->setX(5);
              auto smooth = make<Bitmap>(checker(0xFF0000FF, 0xFFFFFFFF), "auto", true);
              smooth->setScaleX(2.5);
              smooth->setY(60);
              s.addChild(smooth);
          },
          [](Stage& s) {
              auto first = childOf<Bitmap>(s, 0)->bitmapData();
              first->fillRect({0, 0, 10, 10}, 0xFF000000);
              first->setPixel32(20, 12, 0xFFFFFF00);
              childOf<Bitmap>(s, 1)->bitmapData()->dispose();
          }}},
        {"masks in and outside the branch, colour transforms, alpha and filters",
         {[](Stage& s) {
              auto group = make<Sprite>();
              group->setName("group");
              group->addChild(art(0));
              auto inner = make<Shape>();
              inner->graphics().beginFill(0);
              inner->graphics().drawEllipse(20, 20, 80, 60);
              group->addChild(inner);
              group->getChildAt(0)->setMask(inner);
              ColorTransform tint;
              tint.redMultiplier = 0.5;
              tint.blueOffset = 40;
              group->setColorTransform(tint);
              group->setAlpha(0.75);
              group->setFilters({std::make_shared<GlowFilter>()});
              s.addChild(group);
              // The draw below is of the group alone: this mask lies outside it.
              auto holder = make<Sprite>();
              holder->setX(15);
              auto outer = make<Shape>();
              outer->graphics().beginFill(0);
              outer->graphics().drawRect(0, 0, 90, 200);
              outer->setRotation(10);
              holder->addChild(outer);
              s.addChild(holder);
              auto plain = art(0x303030);
              plain->setMask(outer);
              group->addChild(plain);
          },
          [](Stage& s) {
              auto group = childOf<Sprite>(s, 0);
              group->setColorTransform({});
              group->setAlpha(1);
              group->setFilters({});
              group->getChildAt(1)->setX(40);
              childOf<Sprite>(s, 1)->setX(-50);
              childOf<Sprite>(s, 1)->getChildAt(0)->setVisible(false);
          }}},
    };
    for (bool tinted : {false, true})
        for (auto& [name, scene] : scenes) {
            auto atCall = drawn(scene, false, tinted);
            EXPECT_EQ(drawn(scene, true, tinted), atCall) << name << (tinted ? ", tinted" : "");
            EXPECT_NE(atCall, std::vector<uint32_t>(atCall.size(), atCall[0])) << name << ": nothing drawn";
        }
    // The group drawn alone: one of its masks lies outside it.
    auto& masked = scenes[3].second;
    EXPECT_EQ(drawn(masked, true, false, true), drawn(masked, false, false, true));
}

// Every use of the pixels makes the drawing first, in order with what is written after it.
TEST(PicturesDrawnLater, AreMadeByEveryUseInOrder) {
    auto scene = [](Stage& s) {
        s.addChild(art(0));
        s.addChild(make<Bitmap>(checker(0xFFFF0000, 0xFF00FF00)))->setY(90);
    };
    std::vector<uint32_t> reference;
    {
        Runtime rt;
        scene(rt.stage());
        BitmapData now(160, 120, true, 0);
        now.draw(rt.stage());
        reference = pixelsOf(now);
    }
    struct Use {
        std::string name;
        std::function<void(Runtime&, std::shared_ptr<BitmapData>&)> use;
        std::function<void(std::vector<uint32_t>&)> expected;  // the reference, changed as the use changes it
    };
    auto read = [](std::vector<uint32_t>&) {};
    const std::vector<Use> uses = {
        {"getPixel32", [](Runtime&, auto& b) { b->getPixel32(60, 50); }, read},
        {"drawn on the screen",
         [](Runtime& rt, auto& b) {
             rt.stage().removeChildren();
             rt.stage().addChild(make<Bitmap>(b));
             renderToBitmap(rt.stage());
         },
         read},
        {"drawn into another picture", [](Runtime&, auto& b) { BitmapData(160, 120).draw(*b); }, read},
        {"copied from", [](Runtime&, auto& b) { BitmapData(160, 120).copyPixels(*b, b->rect(), {}); }, read},
        {"encoded", [](Runtime&, auto& b) { b->encodePNG(); }, read},
        {"cloned", [](Runtime&, auto& b) { b = b->clone(); }, read},
        {"made in a window's wait",
         [](Runtime&, auto&) { makeWaitingPictures(std::numeric_limits<int64_t>::max(), AHEAD_MOST_NS); }, read},
        {"a pixel written",
         [](Runtime&, auto& b) { b->setPixel32(60, 50, 0xFF123456); },
         [](auto& px) { px[50 * 160 + 60] = 0xFF123456; }},
        {"part filled",
         [](Runtime&, auto& b) { b->fillRect({0, 0, 160, 10}, 0xFFFFFFFF); },
         [](auto& px) { std::fill_n(px.begin(), 160 * 10, 0xFFFFFFFFu); }},
        {"drawn into again",
         [](Runtime& rt, auto& b) {
             b->draw(*rt.stage().getChildAt(1));
             rt.stage().getChildAt(1)->setVisible(false);
         },
         [](auto& px) {
             Runtime rt2;
             BitmapData plus(160, 120, true, 0);
             std::copy(px.begin(), px.end(), plus.data());
             plus.draw(*make<Bitmap>(checker(0xFFFF0000, 0xFF00FF00)));
             px = pixelsOf(plus);
         }},
    };
    for (auto& u : uses) {
        Runtime rt;
        scene(rt.stage());
        auto b = std::make_shared<BitmapData>(160, 120, true, 0);
        b->draw(rt.stage());
        ASSERT_FALSE(b->pixelsReady()) << u.name;
        rt.stage().getChildAt(0)->setVisible(false);  // not in the drawing any more
        u.use(rt, b);
        if (u.name != "drawn into again") {  // that one waits in turn
            EXPECT_TRUE(b->pixelsReady()) << u.name;
        }
        auto want = reference;
        u.expected(want);
        EXPECT_EQ(pixelsOf(*b), want) << u.name;
    }

    // Wiped whole, the picture lets the drawing go undrawn (nor is the picture shown in it
    // made); disposed, it breaks nothing.
    Runtime rt;
    scene(rt.stage());
    int made = 0;
    auto shown = BitmapData::madeWhenWanted(8, 8, true, [&](BitmapData& p) {
        ++made;
        p.fillRect(p.rect(), 0xFFFF0000);
    });
    rt.stage().addChild(make<Bitmap>(shown));
    auto b = std::make_shared<BitmapData>(160, 120, false, 0xFFFFFFFF);
    b->draw(rt.stage());
    b->fillRect(b->rect(), 0xFF00FF00);
    EXPECT_EQ(pixelsOf(*b), std::vector<uint32_t>(160 * 120, 0xFF00FF00));
    EXPECT_EQ(made, 0);
    b->draw(rt.stage());
    b->dispose();
    EXPECT_EQ(b->getPixel32(1, 1), 0u);

    // What the renderer keeps pictures of is drawn at once: those pictures change as frames go.
    renderToBitmap(rt.stage());
    auto c = std::make_shared<BitmapData>(160, 120, true, 0);
    c->draw(rt.stage());
    EXPECT_TRUE(c->pixelsReady());
}
