/*
 * Fills display pictures by name from the nearest source that has them: memory, a built-in symbol,
 * the disk cache, then the network. replaceBmd records who is waiting and starts the search;
 * requests for the same name share one read or download. What readDisk cannot supply goes into
 * queue_, which tick works through with growing waits. A picture read or downloaded passes through
 * arrived to handOut, which serves the waiting list. The maps are keyed by the name as asked for,
 * while the disk file is keyed by the address behind it.
 */
#include "sdk/interstitial/PicLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"
#include "runtime/timeline/Library.h"
#include "sdk/OrbTally.h"
#include "sdk/Path.h"
#include "sdk/interstitial/Links.h"

namespace game {

namespace {

constexpr uint64_t kMaxFileBytes = 8ull << 20;

void log(const std::string& text) {
    OrbTally::debugLog("[InterstitialAds] " + text);
}

// FNV-1a, 64 bits, from the given basis.
uint64_t fnv(const std::string& s, uint64_t h) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Keeps a relative name inside the service's image path: no parent step, no leading slash, and no
// character such as a colon, a percent sign or a question mark that would change the meaning of
// the address.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos || name[0] == '/')
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '/';
    });
}

}  // namespace

// The built-in pictures are made one a tick from the next on, or at once when one is asked for
// before its turn; their pixels are drawn when first wanted (together they cost a frame's budget).
PicLoader::PicLoader()
    : builtIn_{{"frame_default_150", "DsIntrsFrame150"},
               {"frame_default_177", "DsIntrsFrame177"},
               {"close_default_150", "DsIntrsBtnClose150"},
               {"close_default_177", "DsIntrsBtnClose177"},
               {"ads_default", "DsIntrsADS"}} {
    ticker_ = rt::make<rt::Shape>();
    ticker_->on(rt::Event::ENTER_FRAME, this, &PicLoader::tick);
}

PicLoader::~PicLoader() = default;

// True also for a built-in picture that is still to be drawn, since replaceBmd can supply it at
// once.
bool PicLoader::inMemory(const std::string& name) const {
    return pictures_.count(name) > 0 ||
           std::any_of(builtIn_.begin(), builtIn_.end(), [&](const auto& b) { return b.first == name; });
}

// A built-in picture is its library symbol drawn once, with its transparency, when its pixels
// are first wanted (or in a window's waits between frames): one never shown costs only its art.
bool PicLoader::drawBuiltIn(std::string name) {  // a copy: the caller's may be the list's own
    auto it = std::find_if(builtIn_.begin(), builtIn_.end(), [&](const auto& b) { return b.first == name; });
    if (it == builtIn_.end()) return false;
    // Copied before the erase, which invalidates the iterator. The entry goes before the drawing,
    // so tick moves on to the next symbol however this one turns out.
    const std::string symbol = it->second;
    builtIn_.erase(it);
    rt::absorb([&] {
        auto art = rt::Runtime::current().library().create(symbol);
        rt::Rectangle b = art->getBounds(art.get());
        // The bitmap reaches from the symbol's origin to its right and bottom edges, rounded up: x
        // 2 and width 40.5 give 43 pixels. At least 1 keeps an empty symbol from asking for a
        // bitmap without a size.
        int w = std::max(1, int(std::ceil(b.x + b.width))), h = std::max(1, int(std::ceil(b.y + b.height)));
        pictures_[name] = rt::BitmapData::madeWhenWanted(w, h, true, [art](rt::BitmapData& pic) { pic.draw(*art); });
    });
    return pictures_.count(name) > 0;
}

// Two 64-bit hashes of the same text, 16 digits each, plus the closing zero fill the 33
// characters. Changing either basis renames the files, and pictures already on disk would no
// longer be found.
std::string PicLoader::fileName(const std::string& address) {
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx",
                  (unsigned long long)fnv(address, 14695981039346656037ull),
                  (unsigned long long)fnv(address, 0x84222325cbf29ce4ull));
    return out;
}

std::string PicLoader::addressOf(const std::string& name) {
    if (name.find("://") != std::string::npos) return isPublisherPicture(name) ? name : std::string();
    return plainName(name) ? Path::icon(name) : std::string();
}

std::string PicLoader::cacheKey(const std::string& name) {
    // Every picture comes from the publisher's origin: its file follows the path under it, so the
    // cache holds when the service moves (the tests' fake service has a new port each run).
    std::string address = addressOf(name);
    std::string origin = originOf(address);
    // originOf changes only the case of letters, so its length is exactly that of the part to cut
    // off. A refused name has an empty address and gives an empty key.
    return address.substr(origin.size());
}

rt::Ref<rt::File> PicLoader::fileOf(const std::string& name) const {
    return rt::File::applicationStorageDirectory()->resolvePath(IMAGES + "/" + fileName(cacheKey(name)));
}

void PicLoader::replaceBmd(const rt::Ref<rt::Bitmap>& picture, double width, double height,
                           const std::string& name, Placed placed) {
    if (!picture || name.empty()) return;
    // A display picture waits for one name at a time. Without this, a slower earlier request could
    // arrive later and replace the newer picture.
    cancel(picture.get());
    auto& list = waiting_[name];
    // Recorded before any source is tried, because handOut serves only what is in the waiting
    // list.
    list.push_back({picture, width, height, std::move(placed)});
    if (pictures_.count(name) || drawBuiltIn(name)) {
        handOut(name);
        return;
    }
    // A read or download under way will serve the new entry as well when it arrives.
    if (reads_.count(name) || downloads_.count(name)) return;
    readDisk(name);
}

void PicLoader::cancel(const rt::Bitmap* picture) {
    for (auto& [name, list] : waiting_)
        std::erase_if(list, [&](const Waiting& w) { return w.picture.lock().get() == picture; });
}

void PicLoader::readDisk(const std::string& name) {
    if (addressOf(name).empty()) {
        log("picture refused (not of the publisher): " + name.substr(0, 120));
        return;
    }
    std::optional<std::string> bytes;
    rt::absorb([&] {
        auto file = fileOf(name);
        if (file->exists() && !file->isDirectory())
            bytes = rt::fileio::readAll(file->checkedPath(false), kMaxFileBytes, rt::fileio::Links::Refuse);
    });
    if (!bytes || bytes->empty()) {
        queue(name);
        return;
    }
    auto loader = rt::make<rt::Loader>();
    rt::Loader* raw = loader.get();
    // Registered before loadBytes, so that the loader stays alive and further requests for the
    // name see the read in progress.
    reads_[name] = loader;
    raw->contentLoaderInfo()->on(rt::Event::COMPLETE, "picloader", [this, raw, name](rt::Event&) {
        // Holds the loader while its own handler runs; erasing the map entry alone could destroy
        // it, and the captured name with it.
        auto keep = reads_[name];
        reads_.erase(name);
        auto pic = raw->content() ? raw->content()->bitmapData() : nullptr;
        if (!pic || pic->width() > MAX_SIDE || pic->height() > MAX_SIDE) {
            // A cached file that gives no usable picture is deleted, so the next run does not
            // stumble over it again.
            rt::absorb([&] { fileOf(name)->deleteFile(); });
            queue(name);
            return;
        }
        arrived(name, pic);
    });
    raw->contentLoaderInfo()->on(rt::IOErrorEvent::IO_ERROR, "picloader", [this, name](rt::Event&) {
        auto keep = reads_[name];
        reads_.erase(name);
        // Not a picture: dropped, and fetched again.
        rt::absorb([&] { fileOf(name)->deleteFile(); });
        queue(name);
    });
    raw->loadBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

void PicLoader::queue(const std::string& name) {
    // One entry a name: a second request must not restart the count of tries.
    if (std::any_of(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.name == name; })) return;
    queue_.push_back({name, false, 0, 0});
}

void PicLoader::tick() {
    if (!builtIn_.empty()) drawBuiltIn(builtIn_.front().first);
    // From last to first, so an erase does not shift entries still to be visited, and entries
    // added meanwhile wait for the next tick.
    for (size_t i = queue_.size(); i-- > 0;) {
        Entry& e = queue_[i];
        if (e.loaded) {
            queue_.erase(queue_.begin() + std::ptrdiff_t(i));
            continue;
        }
        // A new entry has wait 0, so its first try comes on the next tick. The waits then grow by
        // 60 frames: 60, 120, 180, 240 after tries one to four. After the fifth it waits 300, and
        // on tick 901 the entry is dropped.
        if (--e.wait > 0) continue;
        if (++e.tries > LOADER_MAX_TRY) {
            log("picture not loaded after " + std::to_string(LOADER_MAX_TRY) +
                " tries: " + e.name.substr(0, 120));
            downloads_.erase(e.name);
            queue_.erase(queue_.begin() + std::ptrdiff_t(i));
            continue;
        }
        e.wait = e.tries * LOADER_DELAY;
        // Copied, so that nothing refers into queue_ while download runs; a handler that asks for
        // another picture may grow the queue and move its entries.
        std::string name = e.name;
        download(name);
    }
}

void PicLoader::download(const std::string& name) {
    std::string address = addressOf(name);
    if (address.empty()) return;
    // The loader is kept across tries, so the handlers are attached once and a retry only calls
    // load again.
    auto& loader = downloads_[name];
    if (!loader) {
        loader = rt::make<rt::Loader>();
        rt::Loader* raw = loader.get();
        raw->contentLoaderInfo()->on(rt::Event::COMPLETE, "picloader", [this, raw, name](rt::Event&) {
            auto keep = downloads_[name];
            downloads_.erase(name);
            auto pic = raw->content() ? raw->content()->bitmapData() : nullptr;
            // Marked before the picture is checked: one that is refused for its size is not
            // fetched again by this entry, which tick removes.
            for (auto& e : queue_)
                if (e.name == name) e.loaded = true;
            if (!pic) return;
            if (pic->width() > MAX_SIDE || pic->height() > MAX_SIDE) {
                log("picture refused: " + std::to_string(pic->width()) + " x " +
                    std::to_string(pic->height()) + " is over " + std::to_string(MAX_SIDE) + " a side");
                return;
            }
            store(name, raw->contentLoaderInfo()->bytes());
            arrived(name, pic);
        });
        raw->contentLoaderInfo()->on(rt::IOErrorEvent::IO_ERROR, "picloader", [](rt::Event& e) {
            // Only noted: the next try comes when the wait runs out.
            log("picture: " + rt::detail::traceable(static_cast<rt::IOErrorEvent&>(e).text));
        });
    }
    rt::absorb([&] { loader->load(rt::URLRequest(address)); });
}

void PicLoader::arrived(const std::string& name, const std::shared_ptr<rt::BitmapData>& picture) {
    // Takes the name off the list still to be drawn, so a later tick does not draw over this
    // picture.
    std::erase_if(builtIn_, [&](const auto& b) { return b.first == name; });
    pictures_[name] = picture;
    handOut(name);
}

void PicLoader::handOut(const std::string& name) {
    auto it = waiting_.find(name);
    if (it == waiting_.end()) return;
    // The list is taken out of the map before any callback runs, since placed may call replaceBmd
    // or cancel and change waiting_.
    std::vector<Waiting> list = std::move(it->second);
    waiting_.erase(it);
    const auto& pic = pictures_[name];
    for (size_t i = list.size(); i-- > 0;) {
        auto bmp = list[i].picture.lock();
        // The display picture is held weakly; one that has gone since is passed over.
        if (!bmp) continue;
        bmp->setBitmapData(pic);
        bmp->smoothing = true;
        // The size becomes a scale: 300 wanted from a picture 600 wide gives 0.5. The zero check
        // avoids a division by zero.
        bmp->setScaleX(list[i].width == -1 || pic->width() == 0 ? 1 : list[i].width / pic->width());
        bmp->setScaleY(list[i].height == -1 || pic->height() == 0 ? 1 : list[i].height / pic->height());
        if (list[i].placed) list[i].placed(*bmp);
    }
}

// The bytes as they came: a PNG keeps its transparency, and nothing is encoded again.
void PicLoader::store(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    rt::absorb([&] {
        auto folder = rt::File::applicationStorageDirectory()->resolvePath(IMAGES);
        folder->createDirectory();
        auto file = fileOf(name);
        rt::fileio::writeAtomic(file->checkedPath(true),
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        prune();
    });
}

// The oldest files go first once the folder holds more than its bounds.
void PicLoader::prune() {
    namespace fs = std::filesystem;
    auto folder = rt::File::applicationStorageDirectory()->resolvePath(IMAGES);
    struct Kept {
        rt::Ref<rt::File> file;
        fs::file_time_type when;
        uint64_t size;
    };
    std::vector<Kept> files;
    uint64_t total = 0;
    for (const auto& f : folder->getDirectoryListing()) {
        if (f->isDirectory()) continue;
        std::error_code ec;
        // If the time cannot be read, the error form returns the earliest time, so that file sorts
        // first and is the first to go.
        auto when = fs::last_write_time(f->nativePath(), ec);
        uint64_t size = f->size();
        total += size;
        files.push_back({f, when, size});
    }
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.when < b.when; });
    size_t count = files.size();
    for (const auto& k : files) {
        // Both bounds must hold before it stops: with 50 small files the two oldest go, leaving
        // 48; fewer files still go while their total is over the byte limit.
        if (count <= MAX_CACHE_FILES && total <= MAX_CACHE_BYTES) break;
        rt::absorb([&] { k.file->deleteFile(); });
        --count;
        total -= k.size;
    }
}

}  // namespace game
