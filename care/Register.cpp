#include "care/Register.h"

#include <memory>

#include "care/CareKit.h"
#include "care/HorseCare.h"
#include "shell/MainHooks.h"

namespace game {

namespace {

// The games of one root clip; they live as long as its members.
struct CareGames {
    explicit CareGames(Main& root) : horse(root) {}
    care::HorseCare horse;

    void frameArrived(int frame) {
        if (horse.kit.active()) horse.kit.end();
        if (frame == horse.kit.frame) {
            horse.kit.begin();
            horse.reset();
        }
    }
};

}  // namespace

void registerCareClasses(rt::ClassRegistry&) {
    mainHooks().extendRoot.push_back([](Main& root) {
        auto games = std::make_shared<CareGames>(root);
        care::CareKit::defineSoundRoutines(root);
        games->horse.define();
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
