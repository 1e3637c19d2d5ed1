// Printing pages into PDF files and adding pictures to the photo album: files under the data
// folder, never written through a link, never overwriting an earlier one.
#include <cairo.h>

#include <filesystem>

#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "runtime/platform/Printing.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using platformtest::PlatformTest;
using platformtest::Recorder;
namespace fs = std::filesystem;

// Prints pages to PDF files and saves pictures to the album, then inspects the files that appear
// under the data folder. A print job goes through start(), addPage() and send() in that order, and
// send() returns the file's path or an empty string when nothing was written. The album answers
// later, so its tests record COMPLETE and IO_ERROR and let simulated time pass. Links planted in
// the data folder check that output stays inside it.
struct PrintingTest : PlatformTest {
    rt::Ref<rt::Sprite> picture() {
        auto s = std::make_shared<rt::Sprite>();
        s->graphics().beginFill(0xCC2200);
        s->graphics().drawRect(0, 0, 700, 500);
        return s;
    }
    size_t pages(const std::string& pdf) {
        std::string text = platformtest::slurp(pdf);
        size_t n = 0;
        // The character after "Page" is part of the search so that the "/Type /Pages" node of the
        // page tree is not counted. Moving on by one after a match is enough to find the next.
        for (size_t at = 0; (at = text.find("/Type /Page\n", at)) != std::string::npos; ++at) ++n;
        // The space form is tried when the newline form found nothing, so no page is counted
        // twice.
        if (n == 0)
            for (size_t at = 0; (at = text.find("/Type /Page ", at)) != std::string::npos; ++at) ++n;
        return n;
    }
};

TEST_F(PrintingTest, PagesBecomeOnePdfUnderTheDataFolder) {
    PrintJob job;
    EXPECT_TRUE(PrintJob::isSupported());
    EXPECT_THROW(job.addPage(*picture(), {0, 0, 700, 500}), rt::Error);  // not started
    ASSERT_TRUE(job.start());
    job.addPage(*picture(), {0, 0, 700, 500});
    // The area starts at 100, 100, but its page is sized by the area alone: 300 by 200 with its
    // origin at 0 0, as checked below.
    job.addPage(*picture(), {100, 100, 300, 200});
    // An area without width is refused before it becomes a page, so the count after it is still 2.
    EXPECT_THROW(job.addPage(*picture(), {0, 0, 0, 10}), rt::ArgumentError);
    EXPECT_EQ(job.pageCount(), 2u);
    std::string file = job.send();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(fs::path(file).parent_path(), fs::canonical(data) / "printed");
    EXPECT_EQ(platformtest::slurp(file).substr(0, 5), "%PDF-");
    EXPECT_EQ(pages(file), 2u);
    // One design pixel per point: each page has its own area's size.
    std::string pdf = platformtest::slurp(file);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 700 500 ]"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 300 200 ]"), std::string::npos);
    EXPECT_TRUE(traced("@print printed/page-0001.pdf"));
    EXPECT_THROW(job.addPage(*picture(), {0, 0, 10, 10}), rt::Error);  // sent
    // A job can be sent once; a second send() writes nothing and returns the empty string.
    EXPECT_EQ(job.send(), "");

    // A second job takes the next name.
    PrintJob next;
    next.start();
    next.addPage(*picture(), {0, 0, 50, 50});
    EXPECT_EQ(fs::path(next.send()).filename(), "page-0002.pdf");
}

TEST_F(PrintingTest, CancelledOrUnsupportedPrintingDoesNothing) {
    for (const char* d : {R"({"print": {"cancel": true}})", R"({"print": {"supported": false}})"}) {
        start(d);
        PrintJob job;
        EXPECT_FALSE(job.start()) << d;
        // A start() that returned false leaves the job as if it had not been started, so adding a
        // page throws and sending gives nothing.
        EXPECT_THROW(job.addPage(*picture(), {0, 0, 10, 10}), rt::Error);
        EXPECT_EQ(job.send(), "");
        EXPECT_FALSE(fs::exists(data / "printed"));
    }
    PrintJob empty;
    start("{}");
    ASSERT_TRUE(empty.start());
    EXPECT_EQ(empty.send(), "");  // no pages, no file
}

TEST_F(PrintingTest, NothingIsWrittenThroughLinks) {
    auto outside = platformtest::freshDir("outside");
    // A link in place of the first name is passed over, its target untouched.
    fs::create_directories(data / "printed");
    // The link's target does not exist. A test for a free name that follows links would see
    // nothing there, and writing would then create the file outside.
    fs::create_symlink(outside / "stolen.pdf", data / "printed" / "page-0001.pdf");
    PrintJob job;
    job.start();
    job.addPage(*picture(), {0, 0, 10, 10});
    EXPECT_EQ(fs::path(job.send()).filename(), "page-0002.pdf");
    EXPECT_FALSE(fs::exists(outside / "stolen.pdf"));
    // A folder that is a link is refused.
    fs::remove_all(data / "printed");
    fs::create_directory_symlink(outside, data / "printed");
    PrintJob again;
    again.start();
    // Pages are still accepted with the folder unusable; the refusal shows when send() has to
    // write the file.
    again.addPage(*picture(), {0, 0, 10, 10});
    EXPECT_EQ(again.send(), "");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(traced("is not a folder of the data folder"));
}

TEST_F(PrintingTest, AlbumPicturesArePngFiles) {
    Recorder r;
    r.listen(photoAlbum(), {rt::Event::COMPLETE, rt::IOErrorEvent::IO_ERROR});
    EXPECT_TRUE(photoAlbum().supportsAddBitmapData());
    rt::BitmapData shot(64, 32, false, 0xFF336699);
    photoAlbum().addBitmapData(shot);
    photoAlbum().addBitmapData(shot);
    // Nothing is sent during the calls themselves, so a listener is not entered before
    // addBitmapData() has returned.
    EXPECT_TRUE(r.seen.empty());
    // 200 ms is 6 ticks, plus the one that waitMs() adds.
    waitMs(200);
    ASSERT_EQ(r.seen, (std::vector<std::string>{rt::Event::COMPLETE, rt::Event::COMPLETE}));
    // The recorder fills both of its lists together, so data[0] belongs to seen[0]. The same
    // picture saved twice must give two files.
    std::string first = r.data[0].get("file").toString(), second = r.data[1].get("file").toString();
    EXPECT_EQ(fs::path(first).filename(), "IMG-0001.png");
    EXPECT_EQ(fs::path(second).filename(), "IMG-0002.png");
    EXPECT_EQ(fs::path(first).parent_path(), fs::canonical(data) / "album");
    cairo_surface_t* png = cairo_image_surface_create_from_png(first.c_str());
    // Cairo returns a surface object even when reading fails, so the status tells success and not
    // a null check. The surface must be destroyed in either case.
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 64);
    cairo_surface_destroy(png);
    EXPECT_TRUE(traced("@album saved album/IMG-0001.png"));
}

TEST_F(PrintingTest, AlbumFailuresAndSilence) {
    rt::BitmapData shot(8, 8);
    start(R"({"album": {"fails": true}})");
    Recorder failing;
    failing.listen(photoAlbum(), {rt::Event::COMPLETE, rt::IOErrorEvent::IO_ERROR});
    photoAlbum().addBitmapData(shot);
    waitMs(200);
    EXPECT_EQ(failing.seen, (std::vector<std::string>{rt::IOErrorEvent::IO_ERROR}));
    // A simulated failure must not leave even an empty album folder behind.
    EXPECT_FALSE(fs::exists(data / "album"));

    start(R"({"album": {"responds": false}})");
    Recorder silent;
    silent.listen(photoAlbum(), {rt::Event::COMPLETE, rt::IOErrorEvent::IO_ERROR});
    photoAlbum().addBitmapData(shot);
    // 151 ticks, against the 7 within which the other cases are answered, so neither event is just
    // late.
    waitMs(5000);
    EXPECT_TRUE(silent.seen.empty());

    // A folder that leads out of the data folder: nothing written, the error event.
    auto outside = platformtest::freshDir("outside");
    fs::remove_all(data / "album");
    fs::create_directory_symlink(outside, data / "album");
    start("{}");
    Recorder refused;
    refused.listen(photoAlbum(), {rt::Event::COMPLETE, rt::IOErrorEvent::IO_ERROR});
    photoAlbum().addBitmapData(shot);
    waitMs(200);
    // Being refused the folder is reported like any failed save, through the event and not by
    // throwing.
    EXPECT_EQ(refused.seen, (std::vector<std::string>{rt::IOErrorEvent::IO_ERROR}));
    EXPECT_TRUE(fs::is_empty(outside));

    start(R"({"platform": "WIN"})");
    EXPECT_FALSE(photoAlbum().supportsAddBitmapData());
    // On a platform without an album the call throws at once, so callers are expected to ask
    // supportsAddBitmapData() first.
    EXPECT_THROW(photoAlbum().addBitmapData(shot), rt::Error);
}

}  // namespace
