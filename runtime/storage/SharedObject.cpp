#include "runtime/storage/SharedObject.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"

namespace rt {
namespace fs = std::filesystem;

namespace {


struct OpenStores {
    std::map<std::pair<std::string, std::string>, Ref<SharedObject>> byKey;
};

// Where the store writer reports a failure: the runtime that asked, while it lives.
struct WriteReports {
    std::mutex m;
    Runtime* runtime = nullptr;
    void report(const std::string& line) {
        std::lock_guard<std::mutex> l(m);
        if (runtime) runtime->post([line] { traceError(line); });
    }
};

// The runtime's table of open stores; the quit hook sees it only while it lives.
struct StoreTable {
    std::shared_ptr<OpenStores> open = std::make_shared<OpenStores>();
    std::shared_ptr<WriteReports> reports = std::make_shared<WriteReports>();
    bool hooked = false;
    StoreTable() { reports->runtime = &Runtime::current(); }
    ~StoreTable() {
        std::lock_guard<std::mutex> l(reports->m);
        reports->runtime = nullptr;
    }
};

// Store files written off the game thread, in order, one at a time (a file's newer text
// replaces one still waiting). It also knows the text each file holds after a write from
// this process, so that the quit rewrites only what changed.
class StoreWriter {
  public:
    static StoreWriter& instance() {
        static StoreWriter writer;
        return writer;
    }
    ~StoreWriter() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // what waits is still written
    }

    void write(fs::path file, std::string text, std::shared_ptr<WriteReports> reports) {
        std::lock_guard<std::mutex> l(m_);
        auto known = onDisk_.find(file);
        const bool maybeSame = known != onDisk_.end() && known->second == text && busy_ != file;
        onDisk_.erase(file);
        auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.file == file; });
        if (queued != jobs_.end()) {
            queued->text = std::move(text);
            queued->reports = std::move(reports);
            queued->maybeSame = false;
        } else {
            jobs_.push_back({std::move(file), std::move(text), std::move(reports), maybeSame});
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    // Waits until no write of the file is waiting or under way.
    void settle(const fs::path& file) {
        std::unique_lock<std::mutex> l(m_);
        done_.wait(l, [&] {
            return busy_ != file &&
                   std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.file == file; });
        });
    }

    // The text a settled file holds, when this process wrote or read it last.
    std::optional<std::string> onDisk(const fs::path& file) {
        std::lock_guard<std::mutex> l(m_);
        auto it = onDisk_.find(file);
        if (it == onDisk_.end()) return std::nullopt;
        return it->second;
    }
    void setOnDisk(const fs::path& file, std::optional<std::string> text) {
        std::lock_guard<std::mutex> l(m_);
        if (text)
            onDisk_[file] = std::move(*text);
        else
            onDisk_.erase(file);
    }

  private:
    struct Job {
        fs::path file;
        std::string text;
        std::shared_ptr<WriteReports> reports;
        bool maybeSame = false;  // the file held this text when the write was asked for
    };

    // A file that still holds the text is left alone (a language chosen again, a store flushed
    // without a change): no new file, and no two fsyncs for the quit to wait for.
    static bool holds(const fs::path& file, const std::string& text) {
        try {
            auto now = fileio::readAll(file, SharedObject::MAX_BYTES, fileio::Links::Refuse);
            return now && *now == text;
        } catch (const std::exception&) {
            return false;
        }
    }

    void run() {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            wake_.wait(l, [&] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, nothing left
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = job.file;
            l.unlock();
            bool written = false;
            try {
                if (!job.maybeSame || !holds(job.file, job.text)) fileio::writeAtomic(job.file, job.text);
                written = true;
            } catch (const std::exception& e) {
                // Reported before the file counts as settled, so whoever waits for it sees the trace.
                if (job.reports)
                    job.reports->report("store file " + job.file.filename().string() + " not written: " + e.what());
            }
            l.lock();
            busy_.clear();
            if (written && std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.file == job.file; }))
                onDisk_[job.file] = std::move(job.text);
            done_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    fs::path busy_;
    std::map<fs::path, std::string> onDisk_;
    bool stop_ = false;
    std::thread thread_;
};

// Every character outside [A-Za-z0-9._-] becomes %XX, so no name can make a
// folder separator, and a leading dot is encoded too (no "..", no hidden files).
std::string encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || (c == '.' && i > 0);
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// File names stay below the usual 255-byte limit: a long one keeps its start and
// gets a hash of the whole.
std::string fitName(std::string stem) {
    constexpr size_t kMax = 200;
    if (stem.size() <= kMax) return stem;
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : stem) h = (h ^ c) * 1099511628211ull;
    static const char* hex = "0123456789abcdef";
    std::string tail = "~";
    for (int i = 15; i >= 0; --i) tail += hex[(h >> (i * 4)) & 15];
    return stem.substr(0, kMax) + tail;
}

std::string storeFileName(const std::string& name, const std::string& path) {
    std::string stem = path.empty() ? encode(name) : encode(path) + "@" + encode(name);
    return fitName(stem) + ".json";
}

// The stores folder, a real folder of the data folder (no link or file on the way), made when
// `make` is set; nothing when it is missing and not made. Throws IOError otherwise.
std::optional<fs::path> storesFolder(bool make) {
    return fileio::realFolder(Runtime::current().dataDir(), "stores", make);
}

void checkName(const std::string& name) {
    // A store name may hold none of these characters, no space and no control character.
    static const std::string refused = "~%&\\;:\"',<>?# ";
    bool bad = name.empty();
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || refused.find(char(c)) != std::string::npos) bad = true;
    if (bad) throw Error("Error #2134: Cannot create SharedObject \"" + name + "\"");
}

struct StoreText {
    fs::path file;
    std::string text;
};

// The store's file and text, its folder made; what any write of it starts with.
StoreText storeText(const SharedObject& so) {
    if (!so.data().isObject()) throw TypeError("store data is not an object");
    StoreText out;
    try {
        out.text = so.data().toJson(SharedObject::MAX_BYTES);
    } catch (const RangeError&) {
        throw IOError("the store's text would be larger than " + std::to_string(SharedObject::MAX_BYTES) +
                      " bytes, too large to be read back");
    }
    out.file = *storesFolder(true) / storeFileName(so.name(), so.path());
    return out;
}

// Writes the store now, after any write of it still under way; `skipUnchanged` leaves a file that
// already holds the text as it is.
void writeStore(const SharedObject& so, bool skipUnchanged = false) {
    StoreText t = storeText(so);
    auto& writer = StoreWriter::instance();
    writer.settle(t.file);
    if (skipUnchanged && writer.onDisk(t.file) == t.text) return;
    writer.setOnDisk(t.file, std::nullopt);
    fileio::writeAtomic(t.file, t.text);
    writer.setOnDisk(t.file, std::move(t.text));
}

// Reads the store's file; damage gives an empty store and keeps the bad file aside.
Value readStore(const std::string& name, const std::string& path) {
    std::optional<fs::path> dir;
    try {
        dir = storesFolder(false);
    } catch (const Error& e) {
        // Nothing is read through, moved or written in a folder that is not the data folder's own.
        traceError("store \"" + name + "\" could not be read (" + e.what() + "); opened empty");
        return Value::object();
    }
    if (!dir) return Value::object();
    fs::path file = *dir / storeFileName(name, path);
    StoreWriter::instance().settle(file);
    std::string problem;
    try {
        auto text = fileio::readAll(file, SharedObject::MAX_BYTES, fileio::Links::Refuse);
        if (!text) return Value::object();
        Value v = Value::fromJson(*text);
        if (v.isObject()) {
            StoreWriter::instance().setOnDisk(file, std::move(*text));
            return v;
        }
        problem = "not an object";
    } catch (const Error& e) {
        problem = e.what();
    }
    // An earlier damaged copy is kept too: the next free name.
    fs::path kept = file;
    kept += ".corrupt";
    std::error_code ec;
    for (int n = 2; fs::symlink_status(kept, ec).type() != fs::file_type::not_found && n < 1000; ++n) {
        kept = file;
        kept += ".corrupt-" + std::to_string(n);
    }
    fs::rename(file, kept, ec);
    std::string where = ec ? "the file could not be kept aside (" + ec.message() + ") and will be replaced"
                           : "file kept as " + kept.filename().string();
    traceError("store \"" + name + "\" could not be read (" + problem + "); opened empty, " + where);
    return Value::object();
}

}  // namespace

SharedObject::SharedObject(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

Ref<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath) {
    checkName(name);
    Runtime& rt = Runtime::current();
    auto& table = rt.state<StoreTable>();
    if (!table.hooked) {
        table.hooked = true;
        // Every open store is written when the game quits, flushed or not.
        rt.shutdownHooks().push_back([weak = std::weak_ptr<OpenStores>(table.open)] {
            auto open = weak.lock();
            if (!open) return;
            for (auto& [key, so] : open->byKey) {
                try {
                    writeStore(*so, true);
                } catch (const std::exception& e) {
                    traceError("store \"" + so->name() + "\" not written at quit: " + e.what());
                }
            }
        });
    }
    auto key = std::make_pair(name, localPath);
    auto it = table.open->byKey.find(key);
    if (it != table.open->byKey.end()) return it->second;
    auto so = make<SharedObject>(name, localPath);
    so->data_ = readStore(name, localPath);
    table.open->byKey.emplace(key, so);
    return so;
}

std::string SharedObject::flush(int minDiskSpace) {
    (void)minDiskSpace;
    trace("@store flush " + name_);
    try {
        writeStore(*this);
        return "flushed";
    } catch (const std::exception& e) {
        traceError("store \"" + name_ + "\" not written: " + e.what());
        return "failed";
    }
}

std::string SharedObject::flushSoon(int minDiskSpace) {
    (void)minDiskSpace;
    trace("@store flush " + name_);
    try {
        StoreText t = storeText(*this);
        StoreWriter::instance().write(std::move(t.file), std::move(t.text),
                                      Runtime::current().state<StoreTable>().reports);
        return "flushed";
    } catch (const std::exception& e) {
        traceError("store \"" + name_ + "\" not written: " + e.what());
        return "failed";
    }
}

void SharedObject::clear() {
    // The same data object stays in use, only emptied, so holders of it see the change.
    if (data_.isObject())
        data_.obj().clear();
    else
        data_ = Value::object();
    try {
        if (auto dir = storesFolder(false)) {
            fs::path file = *dir / storeFileName(name_, path_);
            auto& writer = StoreWriter::instance();
            writer.settle(file);
            writer.setOnDisk(file, std::nullopt);
            std::error_code ec;
            fs::remove(file, ec);
        }
    } catch (const Error& e) {
        traceError("store \"" + name_ + "\" not cleared on the device: " + e.what());
    }
}

size_t SharedObject::size() const {
    try {
        return data_.toJson().size();
    } catch (const Error&) {
        return 0;
    }
}

}  // namespace rt
