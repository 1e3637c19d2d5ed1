#pragma once
// The display tree: DisplayObject and its members shared by every kind of node.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/Filters.h"
#include "runtime/display/Geometry.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

class DisplayObjectContainer;
class Stage;
class Graphics;

namespace BlendMode {
inline const std::string NORMAL = "normal", ADD = "add", MULTIPLY = "multiply", SCREEN = "screen",
                         ERASE = "erase", ALPHA = "alpha", LAYER = "layer";
}

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();  // takes the instance name of the construction context
    ~DisplayObject() override;
    std::string className() const override;

    // --- identity and tree
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    DisplayObjectContainer* parent() const { return parent_; }
    Ref<DisplayObjectContainer> parentRef() const;
    Stage* stage() const;  // null when not on the stage's tree
    bool onStage() const { return stage() != nullptr; }
    // The topmost clip below the stage on this object's branch (the game's root clip); itself
    // when it is that clip; null off the stage.
    DisplayObject* root() const;

    // --- transform
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    double rotation() const { return rotation_; }  // degrees in -180..180
    void setRotation(double deg);
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Width and height of the bounds in the parent's space; setting rescales.
    double width() const;
    double height() const;
    void setWidth(double v);
    void setHeight(double v);
    Matrix matrix() const;  // local transform
    void setMatrix(const Matrix& m);
    Matrix concatenatedMatrix() const;  // to the stage (to the topmost ancestor when off stage)
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);
    ColorTransform concatenatedColorTransform() const;
    const std::string& blendMode() const { return blendMode_; }
    void setBlendMode(std::string m) { blendMode_ = std::move(m); }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

    // --- filters and mask
    const FilterList& filters() const { return filters_; }
    void setFilters(FilterList f);  // copies of the filters, as the original runtime did
    DisplayObject* mask() const { return mask_.lock().get(); }
    Ref<DisplayObject> maskRef() const { return mask_.lock(); }
    void setMask(const Ref<DisplayObject>& m);
    bool isMask() const { return maskOwners_ > 0; }

    // --- geometry
    // Bounds of this object and its descendants, in the space of target (null: own space).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getRect(const DisplayObject* targetSpace) const;  // without lines
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    double mouseX() const;
    double mouseY() const;
    bool hitTestObject(const DisplayObject& other) const;
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // Own content (graphics, text, bitmap) without children, in own space.
    virtual Rectangle contentBounds(bool withLines = true) const;
    // Whether a point of own space lies on own drawn content (not children).
    virtual bool hitContent(double x, double y) const;
    virtual Graphics* graphicsOrNull() { return nullptr; }
    virtual const Graphics* graphicsOrNull() const { return nullptr; }

    // --- dynamic members ("extra values") and named callable members
    Value get(const std::string& key) const;
    void set(const std::string& key, Value v);
    bool hasMember(const std::string& key) const;
    void deleteMember(const std::string& key);
    void defineMember(const std::string& name, Function fn);
    bool hasCallable(const std::string& name) const;
    Value call(const std::string& name, const std::vector<Value>& args = {});  // TypeError when undefined

    // Reads and writes of named numeric properties (tweens and scripts use them): x, y, scaleX,
    // scaleY, rotation, alpha, width, height, visible, and dynamic members. Returns false for a
    // name this object does not know.
    virtual bool getProperty(const std::string& prop, Value& out) const;
    virtual bool setProperty(const std::string& prop, const Value& v);

    // Raised when anything that changes the picture changes (renderers cache by it).
    uint64_t renderVersion() const { return renderVersion_; }
    void invalidate() { ++renderVersion_; }

protected:
    void propagationPath(std::vector<EventDispatcher*>& out) const override;
    void listenersChanged(const std::string& type, bool present) override;

private:
    friend class DisplayObjectContainer;
    friend class Stage;
    void setParent(DisplayObjectContainer* p) { parent_ = p; }

    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    std::optional<Matrix> explicitMatrix_;  // a skewed matrix set through setMatrix
    ColorTransform colorTransform_;
    std::string blendMode_ = BlendMode::NORMAL;
    FilterList filters_;
    WeakRef<DisplayObject> mask_;
    int maskOwners_ = 0;
    std::map<std::string, Value> members_;
    std::map<std::string, Function> callables_;
    uint64_t renderVersion_ = 0;
    bool listensEnter_ = false, listensExit_ = false;
};

// The child of parent named name, as a T; throws rt::TypeError when absent or of another class.
template <class T = DisplayObject>
Ref<T> need(const DisplayObject* parent, const std::string& name);
template <class T = DisplayObject>
Ref<T> need(const Ref<DisplayObject>& parent, const std::string& name) {
    return need<T>(parent.get(), name);
}
// The same but null when absent.
template <class T = DisplayObject>
Ref<T> child(const DisplayObject* parent, const std::string& name);
template <class T = DisplayObject>
Ref<T> child(const Ref<DisplayObject>& parent, const std::string& name) {
    return child<T>(parent.get(), name);
}

}  // namespace rt

// The container and the definitions of need/child.
#include "runtime/display/DisplayObjectContainer.h"
