// Pictures the build prepares: a start takes the pictures of its first frame from the file
// instead of drawing them, byte for byte what drawing gives; art that changed, and a file that
// is damaged or of another form, are drawn as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/render/PreparedArt.h"
#include "runtime/render/Renderer.h"

using namespace rt;

namespace {

namespace fs = std::filesystem;

// A backdrop with a see-through cloud, and a figure with an outline and a hairline, at parts
// of a pixel; `tone` makes other art.
void scene(Stage& stage, uint32_t tone) {
    auto back = make<Shape>();
    Graphics& b = back->graphics();
    b.beginGradientFill({false, {0x6090F0 + tone, 0xF0F0FF}, {1, 1}, {0, 255}, GradientFill::linearBox(0, 0, 0, 768)});
    b.drawRect(0, 0, 1280, 768);
    b.endFill();
    b.beginFill(0xFFFFFF, 0.6);
    b.drawEllipse(200, 90, 260, 90);
    b.endFill();
    stage.addChild(back);
    auto figure = make<Shape>();
    Graphics& g = figure->graphics();
    g.lineStyle(3, 0x203040 + tone);
    g.beginFill(0xC04060 + tone, 0.8);
    g.drawRoundRect(0, 0, 160, 90, 24);
    g.endFill();
    g.lineStyle(0, 0x000000);
    g.moveTo(10, 100);
    g.lineTo(190, 95);
    figure->setX(300.4);
    figure->setY(200.7);
    stage.addChild(figure);
}

std::vector<uint32_t> firstFrame(uint32_t tone, const std::function<void()>& after = {}) {
    Runtime rt;
    scene(rt.stage(), tone);
    auto bd = renderToBitmap(rt.stage());
    if (after) after();
    return {bd->data(), bd->data() + size_t(bd->width()) * size_t(bd->height())};
}

class PreparedArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("GLIM_TEST_TMP");
        dir_ = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
               (std::string("prepared-art-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "first.art").string();
        render::usePreparedArt("");
    }
    void TearDown() override {
        render::usePreparedArt("");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string file_;
};

}  // namespace

TEST_F(PreparedArtTest, AStartShowsThePicturesItsFirstFrameWouldDrawAndDrawsWhatChanged) {
    const auto drawn = firstFrame(0, [&] { ASSERT_TRUE(render::writePreparedArt(file_)); });
    const auto other = firstFrame(0x10);  // not prepared
    render::usePreparedArt(file_);

    int64_t prepared = 0;
    EXPECT_EQ(firstFrame(0, [&] { prepared = render::keptStats().prepared; }), drawn);
    EXPECT_EQ(prepared, 2);  // the backdrop and the figure, neither drawn
    EXPECT_EQ(firstFrame(0x10, [&] { prepared = render::keptStats().prepared; }), other);
    EXPECT_EQ(prepared, 0);
}

TEST_F(PreparedArtTest, AFileDamagedOrOfAnotherFormIsRefused) {
    const auto drawn = firstFrame(0, [&] { ASSERT_TRUE(render::writePreparedArt(file_)); });
    std::string bytes;
    {
        std::ifstream in(file_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 200u);
    struct Row {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Row rows[] = {
        {"cut after its entries", [](std::string& b) { b.resize(240); }},
        {"another Cairo", [](std::string& b) { b[20] ^= 1; }},  // in the header's stamp
        {"another form", [](std::string& b) { b[8] ^= 1; }},
        {"no file", [&](std::string&) { fs::remove(file_); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string damaged = bytes;
        row.damage(damaged);
        if (fs::exists(file_)) std::ofstream(file_, std::ios::binary | std::ios::trunc) << damaged;
        render::usePreparedArt(file_);
        int64_t prepared = -1;
        EXPECT_EQ(firstFrame(0, [&] { prepared = render::keptStats().prepared; }), drawn);
        EXPECT_EQ(prepared, 0);
        if (!fs::exists(file_)) std::ofstream(file_, std::ios::binary) << bytes;
    }
}
