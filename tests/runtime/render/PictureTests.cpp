// BitmapData: pixel access, drawing, noise, filters, encoding and bad input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "runtime/app/ScriptDriver.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/net/Loader.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/ScriptCommands.h"
#include "runtime/render/Screenshot.h"
#include "runtime/time/Clock.h"

using namespace rt;

namespace {

int ch(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }

::testing::AssertionResult near(uint32_t got, uint32_t want, int tol = 2) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(ch(got, s) - ch(want, s)) > tol)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
    return ::testing::AssertionSuccess();
}

std::string tmpDir() {
    const char* env = std::getenv("GLIM_TEST_TMP");
    std::filesystem::path p = env ? env : std::filesystem::temp_directory_path() / "rt_render_tests";
    std::filesystem::create_directories(p);
    return p.string();
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

}  // namespace

TEST(Pictures, PixelAccessKeepsStraightColoursAndAlpha) {
    BitmapData t(4, 4, true, 0x00000000);
    BitmapData o(4, 4, false, 0x00123456);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF123456u);  // an opaque picture ignores the fill's alpha

    struct Case {
        uint32_t set, want;
        int tol;
    };
    Case cases[] = {{0xFF102030, 0xFF102030, 0}, {0x80FF8040, 0x80FF8040, 2}, {0x00FFFFFF, 0x00000000, 0}};
    for (auto& c : cases) {
        t.setPixel32(1, 1, c.set);
        EXPECT_TRUE(near(t.getPixel32(1, 1), c.want, c.tol));
    }
    t.setPixel32(2, 2, 0x80000000);
    t.setPixel(2, 2, 0x00FF00);  // the colour changes, the alpha stays
    EXPECT_TRUE(near(t.getPixel32(2, 2), 0x8000FF00));
    EXPECT_EQ(t.getPixel(2, 2), 0x00FF00u);
    o.setPixel32(0, 0, 0x00ABCDEF);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFFABCDEFu);
    // Outside reads 0 and writes nothing.
    t.setPixel32(-1, 0, 0xFFFFFFFF);
    t.setPixel32(4, 0, 0xFFFFFFFF);
    EXPECT_EQ(t.getPixel32(-1, 0), 0u);
    EXPECT_EQ(t.getPixel32(0, 4), 0u);
}

TEST(Pictures, FillAndCopyPixels) {
    BitmapData bd(10, 10, true, 0);
    bd.fillRect({-5, -5, 8, 8}, 0xFFFF0000);  // cut at the edge
    EXPECT_EQ(bd.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(bd.getPixel32(3, 3), 0u);

    BitmapData src(4, 4, true, 0x800000FF);
    BitmapData dst(4, 4, true, 0xFF00FF00);
    dst.copyPixels(src, {0, 0, 2, 2}, {0, 0}, false);
    dst.copyPixels(src, {0, 0, 2, 2}, {2, 2}, true);
    EXPECT_TRUE(near(dst.getPixel32(0, 0), 0x800000FF));   // replaced
    EXPECT_TRUE(near(dst.getPixel32(3, 3), 0xFF007F80, 3));  // merged over green
    EXPECT_EQ(dst.getPixel32(2, 0), 0xFF00FF00u);

    // Copying a picture onto itself with overlap reads the original pixels.
    BitmapData row(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) row.setPixel32(x, 0, 0xFF000000u | uint32_t(x + 1));
    row.copyPixels(row, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(row.getPixel32(1, 0) & 0xFF, 1u);
    EXPECT_EQ(row.getPixel32(3, 0) & 0xFF, 3u);
}

TEST(Pictures, DrawObjectsAndPicturesWithMatrixColourTransformAndClip) {
    Runtime rt;
    auto s = make<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 10, 10);
    s->graphics().endFill();
    s->setX(500);  // the object's own transform is not used by draw

    BitmapData bd(40, 40, true, 0);
    Matrix m{2, 0, 0, 2, 5, 5};
    ColorTransform toBlue;
    toBlue.setColor(0x0000FF);
    Rectangle clip{0, 0, 15, 40};
    bd.draw(*s, &m, &toBlue, "", &clip);
    EXPECT_TRUE(near(bd.getPixel32(10, 10), 0xFF0000FF));
    EXPECT_EQ(bd.getPixel32(20, 10), 0u);  // clipped
    EXPECT_EQ(bd.getPixel32(2, 2), 0u);

    BitmapData small(2, 2, true, 0xFF00FF00);
    BitmapData big(8, 8, true, 0);
    Matrix twice{4, 0, 0, 4, 0, 0};
    big.draw(small, &twice);
    EXPECT_EQ(big.getPixel32(7, 7), 0xFF00FF00u);
    big.draw(big, nullptr, nullptr, BlendMode::ERASE);  // drawing itself: reads a copy
    EXPECT_EQ(big.getPixel32(7, 7), 0u);
}

TEST(Pictures, NoiseIsSeededAndKeepsItsRangeAndChannels) {
    BitmapData a(32, 32, true, 0), b(32, 32, true, 0), c(32, 32, true, 0);
    a.noise(7, 10, 20, BitmapDataChannel::RED);
    b.noise(7, 10, 20, BitmapDataChannel::RED);
    c.noise(8, 10, 20, BitmapDataChannel::RED);
    bool differs = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t p = a.getPixel32(x, y);
            ASSERT_EQ(p, b.getPixel32(x, y));
            differs |= p != c.getPixel32(x, y);
            ASSERT_GE(ch(p, 16), 10);
            ASSERT_LE(ch(p, 16), 20);
            ASSERT_EQ(p & 0xFF00FFFF, 0xFF000000u);  // other colours 0, opaque without the alpha channel
        }
    EXPECT_TRUE(differs);
}

TEST(Pictures, PerlinNoiseIsSmoothSeededAndStitches) {
    BitmapData a(64, 64, false), b(64, 64, false);
    a.perlinNoise(16, 16, 3, 5, true, true, 7, true);
    b.perlinNoise(16, 16, 3, 5, true, true, 7, true);
    double neighbour = 0, far = 0, seam = 0, sum = 0;
    int lo = 255, hi = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            int v = ch(a.getPixel(x, y), 0);
            ASSERT_EQ(a.getPixel32(x, y), b.getPixel32(x, y));
            ASSERT_EQ(ch(a.getPixel(x, y), 16), v);  // grey
            lo = std::min(lo, v), hi = std::max(hi, v), sum += v;
            if (x < 63) neighbour += std::abs(v - ch(a.getPixel(x + 1, y), 0));
        }
        far += std::abs(ch(a.getPixel(0, y), 0) - ch(a.getPixel(32, y), 0));
        seam += std::abs(ch(a.getPixel(63, y), 0) - ch(a.getPixel(0, y), 0));
    }
    neighbour /= 63 * 64;
    far /= 64;
    seam /= 64;
    EXPECT_GT(hi - lo, 60);           // it varies
    EXPECT_NEAR(sum / 4096, 128, 30);  // fractal noise centres on mid grey
    EXPECT_LT(neighbour, far);        // and is smooth
    EXPECT_LT(seam, far);             // the right edge meets the left one
}

TEST(Pictures, ApplyFilterBlursColoursAndDisplaces) {
    BitmapData src(20, 20, true, 0);
    src.fillRect({5, 5, 10, 10}, 0xFFFF0000);
    BitmapData out(20, 20, true, 0);
    out.applyFilter(src, src.rect(), {0, 0}, BlurFilter(6, 6, 1));
    EXPECT_GT(ch(out.getPixel32(4, 10), 24), 0);  // spread past the edge
    EXPECT_LT(ch(out.getPixel32(4, 10), 24), 255);
    EXPECT_EQ(ch(out.getPixel32(10, 10), 24), 255);

    ColorMatrixFilter grey(std::vector<double>{0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0, 0.3086,
                                               0.6094, 0.082, 0, 0, 0, 0, 0, 1, 0});
    out.applyFilter(src, src.rect(), {0, 0}, grey);
    EXPECT_TRUE(near(out.getPixel32(10, 10), 0xFF4F4F4F));

    // A map at full red moves each pixel's source one to the right; past the edge the colour mode gives 0.
    BitmapData row(10, 1, true, 0);
    for (int x = 0; x < 10; ++x) row.setPixel32(x, 0, 0xFF000000u | uint32_t(x * 20) << 16);
    DisplacementMapFilter d;
    d.mapBitmap = std::make_shared<BitmapData>(10, 1, true, 0xFFFF0000);
    d.componentX = BitmapDataChannel::RED;
    d.componentY = 0;
    d.scaleX = 2;
    d.mode = "color";
    BitmapData moved(10, 1, true, 0);
    moved.applyFilter(row, row.rect(), {0, 0}, d);
    EXPECT_EQ(moved.getPixel32(3, 0), row.getPixel32(4, 0));
    EXPECT_EQ(moved.getPixel32(9, 0), 0u);
    d.mode = "clamp";
    moved.applyFilter(row, row.rect(), {0, 0}, d);
    EXPECT_EQ(moved.getPixel32(9, 0), row.getPixel32(9, 0));
}

TEST(Pictures, ColourTransformCloneAndDispose) {
    BitmapData bd(4, 4, true, 0xFF808080);
    ColorTransform ct;
    ct.redMultiplier = 0;
    ct.blueOffset = 100;
    bd.colorTransform({0, 0, 2, 4}, ct);
    EXPECT_EQ(bd.getPixel32(0, 0), 0xFF0080E4u);
    EXPECT_EQ(bd.getPixel32(3, 0), 0xFF808080u);
    auto copy = bd.clone();
    bd.setPixel32(0, 0, 0);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF0080E4u);
    bd.dispose();
    EXPECT_EQ(bd.width(), 0);
    EXPECT_EQ(bd.getPixel32(0, 0), 0u);
    bd.fillRect({0, 0, 4, 4}, 0xFFFFFFFF);  // harmless
    EXPECT_THROW(bd.encodePNG(), ArgumentError);
}

TEST(Pictures, PngAndJpegRoundTrip) {
    BitmapData t(16, 8, true, 0);
    t.fillRect({0, 0, 8, 8}, 0xFFFF0000);
    t.fillRect({8, 0, 8, 4}, 0x80336699);
    auto png = BitmapData::decode(t.encodePNG());
    ASSERT_EQ(png->width(), 16);
    ASSERT_EQ(png->height(), 8);
    EXPECT_TRUE(png->transparent());
    EXPECT_EQ(png->getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_TRUE(near(png->getPixel32(10, 2), 0x80336699, 1));
    EXPECT_EQ(png->getPixel32(10, 6), 0u);

    BitmapData o(32, 16, false, 0xFF2060A0);
    o.fillRect({16, 0, 16, 16}, 0xFFFFFFFF);
    auto opaque = BitmapData::decode(o.encodePNG());
    EXPECT_FALSE(opaque->transparent());
    EXPECT_EQ(opaque->getPixel32(4, 4), 0xFF2060A0u);

    auto jpg = BitmapData::decode(o.encodeJPEG(90));
    ASSERT_EQ(jpg->width(), 32);
    EXPECT_FALSE(jpg->transparent());
    EXPECT_TRUE(near(jpg->getPixel32(4, 8), 0xFF2060A0, 8));
    EXPECT_TRUE(near(jpg->getPixel32(28, 8), 0xFFFFFFFF, 8));
    EXPECT_GT(o.encodeJPEG(95).size(), o.encodeJPEG(5).size() / 2);  // qualities are honoured, none fails
}

TEST(Pictures, BadBytesThrowWithAReason) {
    BitmapData src(8, 8, true, 0xFF00FF00);
    auto png = src.encodePNG();
    auto jpg = src.encodeJPEG();
    std::vector<uint8_t> pngGarbage(png.begin(), png.begin() + 8);
    pngGarbage.resize(64, 0xAB);
    std::vector<uint8_t> badCrc = png;
    badCrc[20] ^= 0xFF;  // inside the header chunk
    std::vector<uint8_t> badData = png;
    badData[png.size() - 12 - 6] ^= 0xFF;  // inside the last data chunk, its checksum left as it was
    std::vector<uint8_t> jpgGarbage = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x13, 0x37, 0x00, 0x00};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    Case cases[] = {
        {"empty", {}},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"PNG signature then garbage", pngGarbage},
        {"PNG cut in half", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
        {"PNG with a broken header", badCrc},
        {"PNG with a damaged data chunk", badData},
        {"JPEG start then garbage", jpgGarbage},
        {"JPEG headers only", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 20)},
    };
    for (auto& c : cases) {
        try {
            BitmapData::decode(c.bytes);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const Error& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << c.name;
        }
    }
}

// A PNG's pixels are decoded when first wanted; damage inside its compressed data that its chunk
// checksums do not show (made so on purpose) leaves the picture clear and traces why.
TEST(Pictures, APngsPixelsAreDecodedWhenFirstWanted) {
    std::vector<std::string> trace;
    RuntimeOptions o;
    o.traceSink = [&](std::string_view l) { trace.emplace_back(l); };
    Runtime rt(o);
    BitmapData src(64, 32, true, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) src.setPixel32(x, y, uint32_t(x * 4) << 24 | uint32_t(y * 8) << 8 | 0x40);
    auto png = src.encodePNG();
    auto pic = BitmapData::decode(png);
    EXPECT_FALSE(pic->pixelsReady());
    EXPECT_EQ(pic->width(), 64);
    EXPECT_TRUE(pic->transparent());
    EXPECT_EQ(std::memcmp(pic->data(), src.data(), 64 * 32 * 4), 0);
    EXPECT_TRUE(pic->pixelsReady());

    // The last data chunk ends 12 bytes before the file's end (the end chunk); its own checksum
    // sits in the 4 bytes before that.
    const size_t end = png.size() - 12;
    size_t start = end - 4;
    while (std::memcmp(&png[start - 4], "IDAT", 4) != 0) --start;
    png[end - 4 - 2] ^= 0x5A;  // the compressed stream's own checksum
    put32(&png[end - 4], crc32(&png[start - 4], end - 4 - (start - 4)));
    auto damaged = BitmapData::decode(png);
    EXPECT_EQ(damaged->getPixel32(10, 10), 0u);
    EXPECT_EQ(damaged->getPixel32(63, 31), 0u);
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find("PNG decoding failed"), std::string::npos) << trace.back();
}

// A window's waits make such pictures before they are first shown, when there is time for it.
TEST(Pictures, PicturesMadeWhenWantedAreMadeInTheWaitsBetweenFrames) {
    Runtime rt;
    // A picture too large for any wait comes first: it does not hold up the one after it.
    bool madeLarge = false;
    auto large = BitmapData::madeWhenWanted(4096, 4096, true, [&](BitmapData&) { madeLarge = true; });
    int made = 0;
    auto pic = BitmapData::madeWhenWanted(8, 8, true, [&](BitmapData& b) {
        ++made;
        b.fillRect(b.rect(), 0xFF00FF00);
    });
    const uint64_t version = pic->version();
    makeWaitingPictures(0, AHEAD_MOST_NS);  // no time to spare
    EXPECT_EQ(made, 0);
    makeWaitingPictures(std::numeric_limits<int64_t>::max(), AHEAD_MOST_NS);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(pic->pixelsReady());
    EXPECT_EQ(pic->getPixel32(3, 3), 0xFF00FF00u);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pic->version(), version);  // the same picture to whoever keeps a copy of it
    EXPECT_FALSE(madeLarge);  // made when first wanted instead
    large->getPixel32(0, 0);
    EXPECT_TRUE(madeLarge);
}

// A picture foretold to take more than half the longest wait (1.5 million pixels at the first
// guess of 10 ns a pixel: 15 ms) is made alone at the start of a whole wait, not in what is left
// of one; one foretold past three quarters of it is left to be made when wanted.
TEST(Pictures, APictureLongerThanHalfAWaitIsMadeAtTheStartOfAWholeOne) {
    struct Case {
        const char* what;
        int width;
        double leftMs;  // the wait left when the pictures are looked at
        bool made;
    } cases[] = {{"half a wait left", 1500, 15, false},
                 {"a whole wait", 1500, 26, true},
                 {"past three quarters of the longest wait", 2200, 26, false}};
    for (const auto& c : cases) {
        Runtime rt;
        bool made = false;
        auto pic = BitmapData::madeWhenWanted(c.width, 1000, true, [&](BitmapData&) { made = true; });
        makeWaitingPictures(steadyNs() + int64_t(c.leftMs * 1e6), AHEAD_MOST_NS);
        EXPECT_EQ(made, c.made) << c.what;
        // Left in line, it is made in the next whole wait; left to be made when wanted, it is not.
        makeWaitingPictures(steadyNs() + AHEAD_MOST_NS, AHEAD_MOST_NS);
        EXPECT_EQ(made, c.width == 1500) << c.what;
    }
}

TEST(Pictures, AbsurdSizesAreRefusedBeforeAllocating) {
    std::pair<int, int> bad[] = {{0, 10}, {10, 0}, {-1, 5}, {8193, 1}, {1, 100000}, {4097, 4097}};
    for (auto [w, h] : bad) EXPECT_THROW(BitmapData(w, h), RangeError) << w << " x " << h;
    EXPECT_NO_THROW(BitmapData(8192, 1));

    // Decoded pictures that claim to be too large are refused too.
    BitmapData src(4, 4, false, 0xFF000000);
    auto png = src.encodePNG();
    put32(&png[16], 9000);  // IHDR width
    put32(&png[29], crc32(&png[12], 17));
    EXPECT_THROW(BitmapData::decode(png), RangeError);
    auto jpg = src.encodeJPEG();
    for (size_t i = 2; i + 8 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
            jpg[i + 5] = 0x7F, jpg[i + 6] = 0xFF;  // height 32767
            break;
        }
    EXPECT_THROW(BitmapData::decode(jpg), RangeError);
}

// A picture from bytes goes through the Loader: bad bytes end in IO_ERROR with the reason (traced
// when nobody listens), never a crash or a half-made picture; a good one still loads after.
TEST(Pictures, LoaderReportsPicturesThatDoNotDecode) {
    std::vector<std::string> trace;
    RuntimeOptions o;
    o.traceSink = [&](std::string_view l) { trace.emplace_back(l); };
    Runtime rt(o);
    BitmapData src(4, 4, false, 0xFF336699);
    auto huge = src.encodePNG();
    put32(&huge[16], 9000);  // claims 9000 pixels across
    put32(&huge[29], crc32(&huge[12], 17));
    auto good = src.encodePNG();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    Case cases[] = {
        {"text", {'<', 'h', 't', 'm', 'l', '>'}, "not a PNG or JPEG"},
        {"cut PNG", std::vector<uint8_t>(good.begin(), good.begin() + 40), "PNG decoding failed"},
        {"absurd size", huge, "over the limit"},
    };
    auto loader = make<Loader>();
    std::vector<std::string> events;
    auto& info = *loader->contentLoaderInfo();
    info.on(IOErrorEvent::IO_ERROR, "t", [&](Event& e) { events.push_back(static_cast<IOErrorEvent&>(e).text); });
    info.on(Event::COMPLETE, "t", [&](Event&) { events.push_back("complete"); });
    for (auto& c : cases) {
        events.clear();
        loader->loadBytes(c.bytes);
        rt.tick();
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_NE(events[0].find("Error #2124"), std::string::npos) << events[0];
        EXPECT_NE(events[0].find(c.reason), std::string::npos) << c.name << ": " << events[0];
        EXPECT_FALSE(loader->content()) << c.name;
        EXPECT_EQ(loader->numChildren(), 0) << c.name;
    }
    events.clear();
    loader->loadBytes(good);
    rt.tick();
    ASSERT_EQ(events, std::vector<std::string>{"complete"});
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->content()->bitmapData()->getPixel32(1, 1), 0xFF336699u);

    // Nobody listening: the failure is traced, and the last picture is gone.
    info.off(IOErrorEvent::IO_ERROR, "t");
    loader->loadBytes(cases[0].bytes);
    rt.tick();
    EXPECT_FALSE(loader->content());
    int errors = 0;
    for (auto& l : trace) errors += l.rfind("@error", 0) == 0 && l.find("Unhandled ioError") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST(Pictures, ScreenshotFileAndScriptCommand) {
    Runtime rt;
    auto s = make<Shape>();
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawRect(1000, 600, 100, 100);
    s->graphics().endFill();
    rt.stage().addChild(s);
    std::string path = tmpDir() + "/shot.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(writeScreenshot(path));
    auto shot = BitmapData::decode(readFile(path));
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 768);
    EXPECT_EQ(shot->getPixel32(1050, 650), 0xFF00FF00u);
    EXPECT_EQ(shot->getPixel32(10, 10), 0xFFFFFFFFu);
    EXPECT_FALSE(writeScreenshot(tmpDir() + "/no/such/folder/shot.png"));

    registerRenderScriptCommands();
    std::string scripted = tmpDir() + "/scripted.png";
    std::filesystem::remove(scripted);
    ScriptDriver ok(rt, "shot.play", "screenshot \"" + scripted + "\"\n");
    while (ok.step()) rt.tick();
    EXPECT_EQ(ok.status(), 0) << ok.failure();
    EXPECT_EQ(BitmapData::decode(readFile(scripted))->getPixel32(1050, 650), 0xFF00FF00u);
    ScriptDriver bad(rt, "bad.play", "screenshot " + tmpDir() + "/no/such/folder/x.png\n");
    bad.report = [](const std::string&) {};
    while (bad.step()) rt.tick();
    EXPECT_NE(bad.status(), 0);
}
