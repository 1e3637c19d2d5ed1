#pragma once
// The horse game on a fresh shell game: the engine's classes registered, the title reached,
// and the root sent to its frame 11 so that the controller starts.
#include "engine/Horse_GameMain.h"
#include "engine/Register.h"
#include "engine/stage/McMainhourse.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/slider/RegisterSlider.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/LeastSteps.h"

namespace enginetest {

struct HorseGame : shelltest::Game {
    explicit HorseGame(const std::function<void(rt::platform::DeviceProfile&)>& tweak = shelltest::noAdverts,
                       const std::function<void()>& before = {})
        : shelltest::Game(tweak, [&] {
              game::registerSliderClasses(runtime->classes());
              game::registerEngineClasses(runtime->classes());
              if (before) before();
              testsupport::fillLeastSteps();  // what the test's folders do not build
          }) {
        if (!until(3)) throw std::runtime_error("no title after the start-up");
    }
    // Enters level 2 and lets the 10 ms start pass.
    game::Horse_GameMain& enter() {
        root->gotoAndStop(game::Main::GAME2_PLAY);
        ticks(1);
        auto c = std::dynamic_pointer_cast<game::Horse_GameMain>(root->mn3.get());
        if (!c || !c->started()) throw std::runtime_error("the horse game did not start");
        return *c;
    }
    game::Horse_GameMain& controller() const {
        return *std::dynamic_pointer_cast<game::Horse_GameMain>(root->mn3.get());
    }
    game::McMainhourse& stageClip() const { return *controller().m_main.get(); }
    static void send(const std::string& type, rt::Value data = rt::null, const std::string& dataType = {},
                     const std::string& copyEvent = {}) {
        game::API::eventListener().send(type, std::move(data), dataType, copyEvent);
    }
    // A click on a child of the stage clip (a path of names below it).
    void click(const std::vector<std::string>& path) {
        rt::Ref<rt::DisplayObject> at = controller().m_main.get();
        for (const auto& name : path) {
            at = rt::child(at, name);
            if (!at) throw std::runtime_error("no child " + name);
        }
        rt::Rectangle b = at->getBounds(&runtime->stage());
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        runtime->stage().pointerDown(x, y);
        runtime->stage().pointerUp(x, y);
    }
};

}  // namespace enginetest
