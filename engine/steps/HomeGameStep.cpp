/*
 * Moves the game on as soon as the step is played.
 */
#include "engine/steps/HomeGameStep.h"

#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

namespace game {

void HomeGameStep::play(const rt::Ref<rt::MovieClip>&) {
    // Keeps the step alive until play() returns, although the send disposes it.
    auto keep = self();
    API::eventListener().send(GameType::NEXT_GAME);
    MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

}  // namespace game
