/*
 * Queues the answers of simulated services and keeps their JSON stores inside the data folder. An
 * answer is wrapped in a check that its owner still lives and runs through absorb, whether it goes
 * by post or by the clock. A JsonFile gets its folder through platformDir and dataFolder; if that
 * is refused, its path stays empty and save reports false.
 */
#include "runtime/platform/Deliver.h"

#include "runtime/core/Error.h"
#include "runtime/core/Json.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/JsonFile.h"
#include "runtime/storage/FileIO.h"
#include "runtime/time/Clock.h"

namespace rt::platform {

namespace fs = std::filesystem;

void deliver(double delayMs, std::function<void()> fn, const Object* owner) {
    auto& rtm = Runtime::current();
    std::function<void()> guarded = std::move(fn);
    if (owner) {
        // The weak token is tested when the answer fires, not when it is queued, so an owner
        // destroyed during the delay is not called back, nor kept alive by the wait.
        std::weak_ptr<const void> life = owner->lifeToken();
        guarded = [life, f = std::move(guarded)] {
            if (!life.expired()) f();
        };
    }
    if (delayMs <= 0) {
        rtm.post([f = std::move(guarded)] { absorb(f); });
    } else {
        rtm.clock().setTimeout([f = std::move(guarded)] { absorb(f); }, delayMs);
    }
}

std::optional<fs::path> dataFolder(const fs::path& relative) {
    try {
        return fileio::realFolder(Runtime::current().dataDir(), relative, true);
    } catch (const IOError& e) {
        rt::traceError(std::string("platform: ") + e.what() + "; nothing is written there");
        return std::nullopt;
    }
}

std::string platformDir() {
    auto dir = dataFolder("platform");
    return dir ? dir->string() : std::string();
}

std::string traceName(const fs::path& p) {
    std::error_code ec;
    fs::path root = fs::canonical(Runtime::current().dataDir(), ec);
    if (!ec) {
        // Compares text only, so p need not exist: with root /d, /d/platform/a.json shows as
        // platform/a.json, while /e/a.json gives ../e/a.json and is shown whole.
        fs::path rel = p.lexically_relative(root);
        if (!rel.empty() && *rel.begin() != "..") return rel.string();
    }
    return p.string();
}

// --- JsonFile

JsonFile::JsonFile(std::string name) {
    std::string dir = platformDir();
    if (dir.empty()) return;  // refused (traced): memory only
    path_ = (fs::path(dir) / name).string();
    std::optional<std::string> text;
    std::string problem;
    try {
        text = fileio::readAll(path_, MAX_BYTES, fileio::Links::Refuse);
    } catch (const std::exception& e) {
        problem = e.what();
        existed_ = true;
    }
    if (text) {
        existed_ = true;
        // Measured on the raw text, so a file nested too deeply is never parsed.
        bool shallow = jsonDepthAtMost(*text);
        auto j = shallow ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!shallow)
            problem = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        else if (j.is_discarded())
            problem = "not valid JSON";
        else if (!j.is_object())
            problem = "not a JSON object";
        else
            data_ = std::move(j);
    }
    if (problem.empty()) return;
    // Keep the damaged file for inspection; the next save writes a fresh one.
    std::error_code ec;
    fs::path bad = path_ + ".bad";
    fs::remove(bad, ec);
    // Overwrites the ec left by remove, so the trace claims a kept copy only when the rename
    // itself worked.
    fs::rename(path_, bad, ec);
    rt::traceError("platform store " + traceName(path_) + ": " + problem + "; starting empty" +
                   (ec ? std::string() : " (kept as " + traceName(bad) + ")"));
}

bool JsonFile::save() {
    if (path_.empty()) return false;
    try {
        // dump throws on text that is not valid UTF-8, so it belongs inside the try along with the
        // write.
        fileio::writeAtomic(path_, data_.dump(1));
    } catch (const std::exception& e) {
        rt::traceError("platform store " + traceName(path_) + ": cannot be written: " + e.what());
        return false;
    }
    return true;
}

}  // namespace rt::platform
