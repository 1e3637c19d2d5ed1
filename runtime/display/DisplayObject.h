#pragma once
// The display tree: DisplayObject and its members shared by every kind of node.
#include <cmath>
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
class InteractiveObject;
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
    std::string className() const override;  // the library symbol it was made from, else the C++ class
    // Set by the clip library for objects made from one of its symbols.
    void setSymbolName(std::string s) { symbolName_ = std::move(s); }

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
    void setFilters(FilterList f);  // keeps copies: a filter changed later shows only when set again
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
    // Content classes call it whenever their content or its bounds change: it also drops the
    // cached bounds of this object and its ancestors.
    uint64_t renderVersion() const { return renderVersion_; }
    void invalidate();

    // The chain of parents up to the stage (or the topmost ancestor off stage), nearest first.
    void propagationPath(std::vector<EventDispatcher*>& out) const override;

    // A copy of how this object and everything below it draw now, for a drawing made later
    // (BitmapData::draw): transforms, colour transforms, alpha, visibility, blend modes, filters,
    // masks (those outside the branch where their parents put them), vector art, text as laid
    // out, pictures as they are (copied only if they change first). Nothing of it plays, listens
    // or changes: what is done to the tree afterwards does not reach it. Its parents are copies
    // of this object's (their transforms alone), so that every matrix comes out the same to the
    // bit. Null when refuse holds for an object of the branch.
    std::shared_ptr<const DisplayObject> drawingCopy(
        const std::function<bool(const DisplayObject&)>& refuse = nullptr) const;

    // What kind of node this is, without a dynamic cast (tree walks run every frame).
    bool isContainer() const { return kind_ & kContainer; }
    bool isMovieClip() const { return kind_ & kMovieClip; }

protected:
    void listenersChanged(const std::string& type, bool present) override;
    // A new object that draws this one's own content (art, text, picture) as it is now, for
    // drawingCopy, which copies the rest; null: nothing of its own.
    virtual Ref<DisplayObject> contentCopy() const { return nullptr; }

    // Kinds, set by the subclasses' constructors, so that tree walks need no dynamic casts.
    enum Kind : uint8_t { kInteractive = 1, kContainer = 2, kSprite = 4, kStage = 8, kMovieClip = 16 };
    uint8_t kind_ = 0;

private:
    struct Copier;  // DisplayObjectCopy.cpp
    std::string symbolName_;
    friend class DisplayObjectContainer;
    friend class Stage;
    friend class Sprite;
    void setParent(DisplayObjectContainer* p) { parent_ = p; }

    // Bounds of own content and descendants in own space, kept until something below changes.
    struct Extent {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        bool any() const { return x0 <= x1; }
        void add(const Rectangle& r, const Matrix& m);  // the transformed corners
        void addBox(const Rectangle& r);
        Rectangle rect() const { return any() ? Rectangle{x0, y0, x1 - x0, y1 - y0} : Rectangle{}; }
    };
    const Extent& extent() const;
    static void accumulate(const DisplayObject& o, const Matrix& m, Extent& acc, bool withLines);
    void markBoundsDirty();
    void transformChanged();
    const Matrix& cachedMatrix() const;
    const Matrix& inverseMatrix() const;
    Matrix relativeMatrix(const DisplayObject* targetSpace) const;
    bool extentHolds(Point local) const;

    // Hit tests. `global` is the stage point, `local` the same point in o's space.
    static bool hitShape(const DisplayObject& o, Point local, Point global, bool ignoreVisibility);
    static bool maskAdmits(const DisplayObject& o, Point global);
    static bool hitAreaHolds(const DisplayObject& area, Point global);
    static InteractiveObject* pick(const DisplayObjectContainer& c, Point local, Point global);
    static DisplayObject* topmostContent(const DisplayObjectContainer& c, Point local, Point global,
                                         const DisplayObject* exclude);
    static void collectUnder(const DisplayObjectContainer& c, Point local, Point global,
                             std::vector<Ref<DisplayObject>>& out);
    void applyMatrix(const Matrix& m);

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
    mutable bool matrixDirty_ = true, boundsDirty_ = true;
    mutable Matrix matrix_, inverse_;
    mutable Extent extent_;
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

// The container and the definitions of need/child (InteractiveObject.h brings the container).
#include "runtime/display/InteractiveObject.h"
