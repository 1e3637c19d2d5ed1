#pragma once
// What the activity steps share: where the pointer and a clip's origin are on the stage, a tool
// put on and taken off the pointer, a layer that lets the pointer through, the bar moved on, and
// a step's own drag stopped with it.
//   takeTool(m_sponge);  ...  if (overShape(*m_pet, stagePointer())) addValue(m_progressBar, 1);
#include "engine/panels/IProgressBar.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/MovieClip.h"
#include "services/drag/DragHelp.h"
#include "services/drag/DragManager.h"

namespace game {

inline rt::Point stagePointer() {
    return rt::Runtime::current().stage().pointer();
}

// The pointer on the stage the object stands on; (0, 0) off stage.
inline rt::Point pointerOf(const rt::DisplayObject& o) {
    auto* stage = o.stage();
    return stage ? stage->pointer() : rt::Point{};
}

// The object's origin in stage coordinates.
inline rt::Point stageOrigin(const rt::DisplayObject& o) {
    return o.localToGlobal(rt::Point{0, 0});
}

// The stage point lies on the object's own shape.
inline bool overShape(const rt::DisplayObject& target, const rt::Point& stagePoint) {
    return target.hitTestPoint(stagePoint.x, stagePoint.y, true);
}

inline bool overShape(const rt::Ref<rt::MovieClip>& target, const rt::Point& stagePoint) {
    return target && overShape(*target, stagePoint);
}

// The tool on the pointer, taking no pointer input, the system pointer hidden.
inline void takeTool(const rt::Ref<rt::MovieClip>& tool) {
    if (!tool) return;
    tool->setMouseEnabled(false);
    tool->setMouseChildren(false);
    DragManager::startDrag(tool, true);
    rt::Mouse::hide();
}

// The tool leaves the pointer (done or disposed); another step's drag is left alone.
inline void dropTool(const rt::Ref<rt::MovieClip>& tool) {
    if (tool && DragManager::isDraging() && DragManager::getDragMC() == tool) DragManager::stopDrag();
}

// Neither the layer nor its children take the pointer.
inline void quiet(const rt::Ref<rt::DisplayObject>& layer) {
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(layer.get())) {
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
    }
}

inline void addValue(const rt::Ref<IProgressBar>& bar, int d) {
    if (bar) bar->setValue(bar->value() + d);
}

// A drag the step started and did not end (the step left mid-drag) stops with the step.
inline void stopDragOf(const rt::Ref<DragHelp>& help, const rt::Ref<rt::MovieClip>& clip) {
    if (!help) return;
    if (help->dragging() && clip) {
        clip->stopDrag();
        clip->setMouseEnabled(true);
    }
    help->dispose();
}

}  // namespace game
