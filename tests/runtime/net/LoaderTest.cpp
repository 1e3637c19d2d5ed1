// Loader: pictures from bytes and from the loopback server, and bytes that are no picture.
#include "runtime/net/Loader.h"
#include "runtime/platform/Network.h"
#include "tests/runtime/net/NetSupport.h"

namespace {

using nettest::Heard;
using Seen = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Bitwise CRC-32 in its reflected form, the checksum PNG puts after each chunk: the register
// starts as all ones and is complemented at the end.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A well-formed PNG whose header claims a picture of w x h (its rows do not follow).
Bytes claimedSize(Bytes png, uint32_t w, uint32_t h) {
    // Signature (8), IHDR length (4) and type (4), then width and height; the CRC covers type and data.
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian: 100000 is 0x000186A0 and is written as 00 01 86 A0.
        png[16 + i] = uint8_t(w >> (24 - 8 * i));
        png[20 + i] = uint8_t(h >> (24 - 8 * i));
    }
    // The 17 bytes are the 4 of the type and the 13 of the header data, offsets 12 to 28, so the
    // checksum belongs at 29. With the old checksum left in place, a decoder could reject the file
    // for that and never look at the size.
    uint32_t crc = crc32(&png[12], 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// Fixture with two small valid pictures, made by the runtime's own encoders; the PNG is also what
// the server hands out.
struct LoaderTest : nettest::NetTest {
    Bytes png, jpeg;

    void SetUp() override {
        // Green all over with one red corner, so a test can tell whether pixels come back at their
        // own places.
        rt::BitmapData picture(3, 2, true, 0xFF00FF00);
        picture.setPixel32(0, 0, 0xFFFF0000);
        png = picture.encodePNG();
        jpeg = rt::BitmapData(4, 4, false, 0xFF808080).encodeJPEG();
        server.png.assign(png.begin(), png.end());
        nettest::NetTest::SetUp();
    }
    // A failed ASSERT here leaves only this helper; the calling test runs on with whatever was
    // heard.
    void finish(Heard& heard) {
        ASSERT_TRUE(tickUntil([&] { return heard.finished(); }));
        EXPECT_FALSE(heard.offThread);
    }
};

TEST_F(LoaderTest, PicturesFromBytes) {
    Bytes truncated(png.begin(), png.begin() + long(png.size() / 2));
    Bytes signatureOnly(png.begin(), png.begin() + 8);
    // FF D8 FF E0 is how a JPEG begins, so the bytes look like one until they are decoded.
    Bytes jpegGarbage = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5};
    struct Case {
        std::string name;
        Bytes bytes;
        int width, height;  // 0: not a picture
    } cases[] = {
        {"png", png, 3, 2},
        {"empty", {}, 0, 0},
        {"text", {'h', 'e', 'l', 'l', 'o'}, 0, 0},
        {"jpeg", jpeg, 4, 4},
        {"png signature only", signatureOnly, 0, 0},
        {"half a png", truncated, 0, 0},
        {"a png claiming 100000 x 100000", claimedSize(png, 100000, 100000), 0, 0},
        {"a png claiming 0 x 2", claimedSize(png, 0, 2), 0, 0},
        {"jpeg start then rubbish", jpegGarbage, 0, 0},
        {"png again", png, 3, 2},
    };
    // One loader throughout: each load replaces what the last one showed.
    auto loader = rt::make<rt::Loader>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        loader->loadBytes(c.bytes);
        // The last picture is gone as soon as loadBytes returns, and the new one is not shown
        // before a tick.
        EXPECT_EQ(loader->numChildren(), 0);
        listen(*loader->contentLoaderInfo(), heard);  // added after the call, still in time
        finish(heard);
        // The loader outlives this round's Heard, so its listeners must go before the next load,
        // or they would report into a dead object.
        loader->contentLoaderInfo()->off("init", "heard");
        loader->contentLoaderInfo()->off(rt::Event::COMPLETE, "heard");
        loader->contentLoaderInfo()->off(rt::IOErrorEvent::IO_ERROR, "heard");
        loader->contentLoaderInfo()->off(rt::HTTPStatusEvent::HTTP_STATUS, "heard");
        if (c.width) {
            EXPECT_EQ(heard.seen, (Seen{"init", "complete"}));
            ASSERT_TRUE(loader->content());
            EXPECT_EQ(loader->content()->bitmapData()->width(), c.width);
            EXPECT_EQ(loader->content()->bitmapData()->height(), c.height);
            EXPECT_EQ(loader->contentLoaderInfo()->width, c.width);
            EXPECT_EQ(loader->numChildren(), 1);
            EXPECT_EQ(loader->contentLoaderInfo()->bytes(), c.bytes);
        } else {
            // A failed decoding gives ioError alone: no init comes first, and no httpStatus, since
            // no request was made.
            EXPECT_EQ(heard.seen, (Seen{"ioError"}));
            EXPECT_NE(heard.errorText.find("Error #2124"), std::string::npos) << heard.errorText;
            EXPECT_EQ(heard.errorId, 2124);
            EXPECT_FALSE(loader->content());
            EXPECT_EQ(loader->numChildren(), 0);
        }
    }
    // The last case is a good PNG after several failures, so this also shows that the loader
    // recovers. The two pixels are opposite corners of the 3 x 2 picture, red and green.
    EXPECT_EQ(loader->content()->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(loader->content()->bitmapData()->getPixel32(2, 1), 0xFF00FF00u);
}

TEST_F(LoaderTest, PicturesFromAddresses) {
    nettest::ClosedPort closed;
    struct Case {
        std::string name, url;
        Seen events;
        std::string why;
        int errorId;
    } cases[] = {
        {"png", server.url("/picture.png"), {"httpStatus 200", "init", "complete"}, "", 0},
        {"not a picture", server.url("/broken.png"), {"httpStatus 200", "ioError"}, "Error #2124", 2124},
        {"not found", server.url("/status/404"), {"httpStatus 404", "ioError"}, "status 404", 2035},
        {"server gone",
         "http://127.0.0.1:" + std::to_string(closed.port) + "/p.png",
         {"httpStatus 0", "ioError"},
         "Error #2035",
         2035},
        {"a file", "file:///etc/passwd", {"ioError"}, "only http and https", 2035},
    };
    // The event lists differ by how far a load gets: the file address is refused with no
    // httpStatus at all, a server that is gone reports status 0, and a broken picture still
    // reports its 200 before the decoding fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        auto loader = rt::make<rt::Loader>();
        listen(*loader->contentLoaderInfo(), heard);
        loader->load(rt::URLRequest(c.url));
        finish(heard);
        EXPECT_EQ(heard.seen, c.events);
        EXPECT_EQ(loader->contentLoaderInfo()->url(), c.url);
        // An empty why marks the case that must succeed.
        if (c.why.empty()) {
            ASSERT_TRUE(loader->content());
            EXPECT_EQ(loader->content()->bitmapData()->width(), 3);
            EXPECT_EQ(loader->contentLoaderInfo()->bytesLoaded, png.size());
            EXPECT_TRUE(traced("@http GET " + c.url));
        } else {
            EXPECT_NE(heard.errorText.find(c.why), std::string::npos) << heard.errorText;
            EXPECT_EQ(heard.errorId, c.errorId);
            EXPECT_FALSE(loader->content());
        }
    }
}

TEST_F(LoaderTest, ADroppedLoadIsNeverHeard) {
    holdTheSlowRoutes();
    Heard heard;
    auto loader = rt::make<rt::Loader>();
    listen(*loader->contentLoaderInfo(), heard);
    loader->load(rt::URLRequest(server.url("/hold")));
    // Waits until the server holds the request, so that close() meets a load in flight and not one
    // still to be sent.
    ASSERT_TRUE(tickUntil([&] { return server.held() == 1; }));
    loader->close();
    // One letter is no picture, so this decoding would be heard as an ioError if close() did not
    // drop it.
    loader->loadBytes({'x'});
    loader->close();  // a decoding not yet run is dropped too
    server.openGate();
    // A second loader's answer shows that the first one's time has passed.
    Heard other;
    auto probe = rt::make<rt::Loader>();
    listen(*probe->contentLoaderInfo(), other);
    probe->load(rt::URLRequest(server.url("/picture.png")));
    finish(other);
    // A few more ticks give a late event from the closed loader its chance to show up.
    ticks(3);
    EXPECT_TRUE(heard.seen.empty());
    EXPECT_FALSE(loader->content());
}

TEST_F(LoaderTest, NoPictureIsFetchedWhileTheNetworkIsOff) {
    rt::platform::network().setReachable(false);
    Heard heard;
    auto loader = rt::make<rt::Loader>();
    listen(*loader->contentLoaderInfo(), heard);
    loader->load(rt::URLRequest(server.url("/picture.png")));
    finish(heard);
    EXPECT_EQ(heard.seen, (Seen{"ioError"}));
    EXPECT_NE(heard.errorText.find("the network is off"), std::string::npos) << heard.errorText;
    // The request is traced even though it never leaves: the server's count stays at 0.
    EXPECT_TRUE(traced("@http GET " + server.url("/picture.png")));
    EXPECT_EQ(server.arrived.load(), 0);
    // Pictures from bytes need no network.
    loader->loadBytes(png);
    ticks(1);
    EXPECT_TRUE(loader->content());
}

}  // namespace
