#pragma once
// The stage: the top of the display tree, the pointer and key input, the drag state.
#include <optional>

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

class Sprite;

namespace StageAlign {
inline const std::string TOP_LEFT = "TL", TOP = "T", CENTER = "";
}
namespace StageScaleMode {
inline const std::string EXACT_FIT = "exactFit", NO_SCALE = "noScale", SHOW_ALL = "showAll", NO_BORDER = "noBorder";
}
namespace StageDisplayState {
inline const std::string NORMAL = "normal", FULL_SCREEN = "fullScreen",
                         FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";
}
namespace StageQuality {
inline const std::string LOW = "low", MEDIUM = "medium", HIGH = "high", BEST = "best";
}

class Stage : public DisplayObjectContainer {
public:
    Stage();
    static constexpr double DESIGN_WIDTH = 1280, DESIGN_HEIGHT = 768;

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double w, double h);  // the window or device size; sends RESIZE
    double frameRate() const { return frameRate_; }
    void setFrameRate(double r) { frameRate_ = r > 0 ? r : frameRate_; }
    std::string align = StageAlign::CENTER;
    std::string scaleMode = StageScaleMode::SHOW_ALL;
    std::string displayState = StageDisplayState::NORMAL;
    std::string quality = StageQuality::HIGH;
    double fullScreenWidth() const { return stageWidth_; }
    double fullScreenHeight() const { return stageHeight_; }
    // The object with keyboard focus (null: the stage).
    WeakRef<InteractiveObject> focus;

    // --- pointer input in stage coordinates (the host maps device pixels first)
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    Point pointer() const { return pointer_; }
    bool buttonDown() const { return buttonDown_; }
    // The topmost object that takes the pointer at a stage point (null: the stage itself).
    Ref<InteractiveObject> pointerTarget(double x, double y) const;
    // Whether the hand cursor shows for the object under the pointer.
    bool handCursor() const;

    // --- keys and lifecycle
    // Returns false when a listener prevented the default (Back: the system's action).
    bool keyDown(unsigned keyCode, unsigned charCode = 0);
    bool keyUp(unsigned keyCode, unsigned charCode = 0);

    // --- drag
    void beginDrag(Sprite* s, bool lockCenter, const std::optional<Rectangle>& bounds);
    void endDrag(Sprite* s);
    Sprite* dragging() const { return drag_.lock().get(); }

    std::string className() const override { return "Stage"; }

private:
    void updateHover(const Ref<InteractiveObject>& target);
    void moveDragged();
    // A pointer event to the target (the stage when null).
    void sendMouse(const std::string& type, const Ref<InteractiveObject>& target, bool bubbles,
                   InteractiveObject* related = nullptr);
    Ref<InteractiveObject> targetOrStage(const Ref<InteractiveObject>& t);

    double stageWidth_ = DESIGN_WIDTH, stageHeight_ = DESIGN_HEIGHT, frameRate_ = 30;
    Point pointer_;
    bool buttonDown_ = false;
    WeakRef<InteractiveObject> pressed_, hovered_;
    std::vector<WeakRef<InteractiveObject>> hoverChain_;  // the hovered object and its ancestors, inner first
    WeakRef<Sprite> drag_;
    Point dragOffset_;
    std::optional<Rectangle> dragBounds_;
};

// The pointer's visibility (the window host shows or hides the system cursor).
struct Mouse {
    static void hide();
    static void show();
    static bool hidden();
};

}  // namespace rt
