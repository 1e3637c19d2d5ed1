#pragma once
// A game on a fresh runtime for the shell's tests: the game's classes and the built-in clip
// library, the simulated device as the test wants it, and the root clip on the stage.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/Library.h"
#include "services/localization/Register.h"
#include "shell/Main.h"
#include "shell/Register.h"
#include "shell/dressup/DressUp.h"
#include "shell/studio/Studio.h"
#include "tests/support/TestSupport.h"

namespace shelltest {

struct Game {
    std::vector<std::string> lines;
    std::unique_ptr<rt::Runtime> runtime;
    rt::Ref<game::Main> root;

    // tweak changes the default device; before lets a test fill hooks or stores first.
    explicit Game(const std::function<void(rt::platform::DeviceProfile&)>& tweak = {},
                  const std::function<void()>& before = {}, const std::string& dataDir = "",
                  const std::string& settingsPath = "") {
        rt::RuntimeOptions o = testsupport::quiet(&lines);
        o.dataDir = dataDir;
        o.settingsPath = settingsPath;
        runtime = std::make_unique<rt::Runtime>(o);
        rt::platform::DeviceProfile d = rt::platform::device();
        if (tweak) tweak(d);
        rt::platform::setDevice(d);
        game::registerLocalizationClasses(runtime->classes());
        game::registerDeviceClasses(runtime->classes());
        game::registerShellClasses(runtime->classes());
        runtime->library().loadBuiltIn();
        runtime->library().validate();
        if (before) before();
        root = std::dynamic_pointer_cast<game::Main>(runtime->library().create("Main"));
        runtime->stage().addChild(root);
    }
    ~Game() {
        root.reset();
        runtime->shutdown();
    }

    void ticks(int n) { testsupport::ticks(*runtime, n); }
    // Ticks until the root shows frame (at most limit ticks); whether it did.
    bool until(int frame, int limit = 600) {
        for (int i = 0; i < limit && root->currentFrame() != frame; ++i) runtime->tick();
        return root->currentFrame() == frame;
    }
    bool traced(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    size_t count(const std::string& part) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // A pointer press and release at the centre of a child of the root.
    void tap(const std::string& name) {
        auto c = root->placed(name);
        if (!c) throw std::runtime_error("no child " + name);
        rt::Rectangle b = c->getBounds(&runtime->stage());
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        runtime->stage().pointerDown(x, y);
        runtime->stage().pointerUp(x, y);
    }
};

inline void noAdverts(rt::platform::DeviceProfile& d) {
    d.ads.supported = false;
}

}  // namespace shelltest
