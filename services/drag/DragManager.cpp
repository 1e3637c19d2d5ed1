/*
 * Keeps one drag per runtime in a shared record, so pausing, resuming and stopping need no clip
 * passed in. A start stores the clip, its drag options and its two pointer flags; a resume starts
 * the clip's drag again with the stored options, and a stop puts the flags back.
 */
#include "services/drag/DragManager.h"

#include "runtime/core/Runtime.h"

namespace game {

namespace {
struct DragState {
    rt::Ref<rt::Sprite> m_dragMC;
    bool m_lockCenter = false;
    std::optional<rt::Rectangle> m_bounds;
    bool m_mouseChildren = true;
    bool m_mouseEnabled = true;
    bool m_isDragging = false;
};
DragState& state() {
    return rt::Runtime::current().state<DragState>();
}
}  // namespace

void DragManager::startDrag(const rt::Ref<rt::Sprite>& mc, bool lockcenter,
                            const std::optional<rt::Rectangle>& bounds) {
    if (!mc) return;
    auto& st = state();
    st.m_dragMC = mc;
    st.m_lockCenter = lockcenter;
    st.m_bounds = bounds;
    // Both flags are read before they are cleared below; read later, they would be false and the
    // stop would restore that.
    st.m_mouseChildren = mc->mouseChildren();
    st.m_mouseEnabled = mc->mouseEnabled();
    mc->startDrag(lockcenter, bounds);
    mc->setMouseChildren(false);
    mc->setMouseEnabled(false);
    st.m_isDragging = true;
}

void DragManager::stopDrag() {
    auto& st = state();
    if (st.m_dragMC) {
        st.m_dragMC->stopDrag();
        st.m_dragMC->setMouseChildren(st.m_mouseChildren);
        st.m_dragMC->setMouseEnabled(st.m_mouseEnabled);
    }
    st.m_isDragging = false;
}

void DragManager::pause() {
    // m_isDragging stays true through a pause, so isDraging() still answers true.
    if (auto& mc = state().m_dragMC) mc->stopDrag();
}

void DragManager::resume() {
    auto& st = state();
    if (st.m_dragMC) st.m_dragMC->startDrag(st.m_lockCenter, st.m_bounds);
}

rt::Ref<rt::Sprite> DragManager::getDragMC() {
    return state().m_dragMC;
}
bool DragManager::isDraging() {
    return state().m_isDragging;
}

}  // namespace game
