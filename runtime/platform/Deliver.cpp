#include "runtime/platform/Deliver.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/JsonFile.h"
#include "runtime/time/Clock.h"

namespace rt::platform {

void deliver(double delayMs, std::function<void()> fn, const Object* owner) {
    auto& rtm = Runtime::current();
    std::function<void()> guarded = std::move(fn);
    if (owner) {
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

std::string platformDir() {
    std::filesystem::path dir = std::filesystem::path(Runtime::current().dataDir()) / "platform";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

JsonFile::JsonFile(std::string name) : path_((std::filesystem::path(platformDir()) / name).string()) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    existed_ = true;
    std::ostringstream os;
    os << in.rdbuf();
    auto j = nlohmann::json::parse(os.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        rt::traceError("platform store " + path_ + ": unreadable; starting empty");
        return;
    }
    data_ = std::move(j);
}

bool JsonFile::save() {
    std::string tmp = path_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << data_.dump(1);
        if (!out) {
            rt::traceError("platform store " + path_ + ": cannot be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path_, ec);
    if (ec) {
        rt::traceError("platform store " + path_ + ": cannot be written: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace rt::platform
