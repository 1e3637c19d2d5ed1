#include "care/Register.h"

#include <memory>

#include "care/CareKit.h"
#include "care/HorseCare.h"
#include "care/PrincessCare.h"
#include "shell/MainHooks.h"

namespace game {

namespace {

// The games of one root clip; they live as long as its members.
struct CareGames {
    explicit CareGames(Main& root) : horse(root), princess(root) {}
    HorseCare horse;
    PrincessCare princess;

    void frameArrived(int frame) {
        horse.kit.end();
        princess.kit.end();
        if (frame == horse.kit.frame) {
            horse.kit.begin();
            horse.reset();
        } else if (frame == princess.kit.frame) {
            princess.kit.begin();
            princess.reset();
        }
    }
};

}  // namespace

void registerCareClasses(rt::ClassRegistry&) {
    mainHooks().extendRoot.push_back([](Main& root) {
        auto games = std::make_shared<CareGames>(root);
        CareKit::defineSoundRoutines(root);
        games->horse.define();
        games->princess.define();
        // Every entry of a care frame starts a visit; showing any other frame ends it, with
        // everything the visit armed.
        auto before = std::move(root.onFrameArrived);
        root.onFrameArrived = [before = std::move(before), games](int frame) {
            if (before) before(frame);
            games->frameArrived(frame);
        };
    });
}

}  // namespace game
