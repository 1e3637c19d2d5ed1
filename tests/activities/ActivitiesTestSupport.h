#pragma once
// The horse game with its activities on a fresh shell game: engine and activity classes
// registered, the controller started on the chooser; jumps to a step through the skip road.
#include "activities/Register.h"
#include "engine/EngineHooks.h"
#include "runtime/display/Stage.h"
#include "tests/engine/EngineTestSupport.h"

namespace acttest {

struct Game : enginetest::HorseGame {
    Game()
        : enginetest::HorseGame(shelltest::noAdverts,
                                [this] { game::registerActivitiesClasses(runtime->classes()); }) {
        enter();
    }
    // Starts step index k (stage frame k + 1) as the skip panel does.
    void jump(int k) {
        send(game::GameType::MID_LOADING, rt::Value(k), {}, game::GameType::SKIP);
        ticks(1);
    }
    template <class T>
    rt::Ref<T> step() const {
        return std::dynamic_pointer_cast<T>(controller().m_gameStep);
    }
    rt::Ref<game::McMainhourse> stageRef() const { return controller().m_main.get(); }
    template <class T = rt::DisplayObject>
    rt::Ref<T> at(const std::vector<std::string>& path) const {
        rt::Ref<rt::DisplayObject> o = stageRef();
        for (const auto& n : path) {
            o = o ? rt::child(o, n) : nullptr;
        }
        return std::dynamic_pointer_cast<T>(o);
    }
    rt::Stage& stage() { return runtime->stage(); }
    // Stage-local point of the stage clip to stage coordinates.
    rt::Point global(double x, double y) const { return stageRef()->localToGlobal({x, y}); }
    void move(double x, double y) {
        auto p = global(x, y);
        stage().pointerMove(p.x, p.y);
    }
};

}  // namespace acttest
