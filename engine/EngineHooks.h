#pragma once
// Where the folders that build on the engine plug into the horse game: the classes of the
// step list (engine/steps/StepTable.h names the 23 steps; the activities and the wardrobe put
// their classes in by name) and extra set-up of the stage clip's frames (the horse picker on
// frame 2, the outfit slots on frame 22). One table per runtime, filled by
// register...Classes before the game starts.
//   game::useStep<NewGameStep4_1>("NewGameStep4_1");
//   game::engineHooks().stageFrame[2].push_back([](game::McMainhourse& stage) { ... });
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "services/bus/IGameStep.h"

namespace game {

class McMainhourse;

// One class of the step list: its name and a maker of a new object, made with no arguments.
struct StepClass {
    std::string name;
    std::function<rt::Ref<IGameStep>()> make;
};

template <class T>
StepClass stepClass(std::string name) {
    return {std::move(name), [] { return rt::Ref<IGameStep>(rt::make<T>()); }};
}

struct EngineHooks {
    EngineHooks();  // the 23 steps by name; no class yet but the opening step's
    std::vector<StepClass> steps;
    // Run at the end of the stage frame's own script, in order (frame number -> set-ups).
    std::map<int, std::vector<std::function<void(McMainhourse&)>>> stageFrame;
    // Run at the end of the stage clip's construction: members other parts define on it.
    std::vector<std::function<void(McMainhourse&)>> extendStage;
    // Asked when the skip panel opens: a stage frame the child is likely to jump to (0: none),
    // told to the renderer's foresight so that its art is drawn while the panel slides in.
    std::vector<std::function<int(McMainhourse&)>> likelyJump;
};

inline EngineHooks& engineHooks() {
    return rt::Runtime::current().state<EngineHooks>();
}

}  // namespace game
