#include "activities/GameStep10_1.h"

#include <cmath>

#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

// --- stones (hoof frame 1)

void GameStep10_1::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_run.active() || m_disposed || !main) return;
    m_run.begin();
    watchPresses(main);
    if ((m_hands = rt::child<rt::MovieClip>(main, "hands"))) {
        onPointer(m_hands);
        m_hands->setVisible(true);
    }
    if ((m_stone = rt::child<rt::MovieClip>(main, "stone"))) {
        // Only the clips are pieces: the holder's art and captions are no stones to pick, and
        // counting them would leave the fall count short of the total for good.
        for (int i = 0; i < m_stone->numChildren(); ++i) {
            auto c = m_stone->getChildAt(i);
            if (c->isMovieClip()) pieces.push_back(std::static_pointer_cast<rt::MovieClip>(c));
        }
    }
    for (auto& piece : pieces) {
        handCursor(piece);
        piece->setMouseEnabled(true);
        piece->setMouseChildren(false);
        rt::WeakRef<rt::MovieClip> weak = piece;
        m_run.on(piece, rt::MouseEvent::MOUSE_DOWN, kTap, [this, weak](rt::Event&) {
            if (auto p = weak.lock()) pick(p);
        });
        m_run.on(piece, rt::MouseEvent::ROLL_OVER, kOver, [this, weak](rt::Event& e) {
            if (!slidOnto(e)) return;
            if (auto p = weak.lock()) pick(p);
        });
    }
    m_total = int(pieces.size());
    if (m_hands) CursorManager::getInstance().addHandsItem(m_hands);
    // A hoof without stones has nothing to pick: the child is done at once.
    if (m_total == 0) finish();
}

void GameStep10_1::pick(const rt::Ref<rt::MovieClip>& piece) {
    if (!m_run.active()) return;
    auto keep = self();
    // each piece reacts to its first tap only
    m_run.off(piece, rt::MouseEvent::MOUSE_DOWN, kTap);
    m_run.off(piece, rt::MouseEvent::ROLL_OVER, kOver);
    piece->setMouseEnabled(false);
    rt::TweenOptions fall;
    fall.ease = rt::Eases::quadOut();
    fall.onComplete = [this] { fallEnded(); };
    m_run.tween("fall" + std::to_string(m_picked++), piece, FALL_SECONDS,
                {{"y", piece->y() + FALL}, {"alpha", 0}}, std::move(fall));
    notifyChange();
}

void GameStep10_1::fallEnded() {
    if (!m_run.active()) return;
    ++m_currentIndex;
    if (m_currentIndex == m_total) finish();
}

void GameStep10_1::finish() {
    auto keep = self();
    stopDragOf(m_hands);
    rt::Mouse::show();
    notifyComplete();
}

void GameStep10_1::dispose() {
    m_disposed = true;
    if (!m_run.active()) return;
    m_run.end();
    stopDragOf(m_hands);
    CursorManager::getInstance().addHandsItem(nullptr);
}

}  // namespace game
