#pragma once
// The clip library's foresight: the frames of the clips on the stage that show something new (a
// screen, a scene's next step, the rest of a transition), the nearest after the one each shows
// first, walked as the timeline would build them (their art, their children where their keys
// put them, the children's first frames in turn). What game code makes or moves on the way is
// not foretold, unless the game tells what it adds (addedByCode), where it may send a clip
// (mayGoTo), which frame it shows (shownByCode), where it brings a figure to rest (comesToRest)
// or the frames it may send a figure's parts to (mayShow). Parts under a colour transform are
// left: their colours cannot be foretold.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/display/Foresight.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Library;
struct SymbolDef;

class LibraryForesight final : public Foresight {
public:
    explicit LibraryForesight(const Library& library) : library_(library) {}
    void lookOver(const DisplayObject& stage, const Matrix& view, bool afresh) override;
    // Nothing while the library is not read whole: reading a symbol is the game's to do.
    bool next(Graphics& g, Matrix& m, ColorTransform& ct, bool& nearest, uint64_t& frame) override;
    void addedByCode(const std::string& symbol, const std::string& label, const std::string& child,
                     const Matrix& m) override;
    void addedByCode(const std::string& symbol, ChildOf childOf, const Matrix& m) override;
    // Walked on the stage as it stands when next() comes to it (no library needed).
    void comesToRest(const DisplayObject& o, const Matrix& at) override;
    bool onItsWay(const DisplayObject& o) const override;
    void mayShow(const DisplayObject& o, const FramesOf& frames) override;
    void mayGoTo(const DisplayObject& clip, int frame) override;
    uint64_t toldFrames() const override { return toldFrames_; }
    bool told(uint64_t frame) const override { return frame && frame == toldPlanned_; }
    void shownByCode(const std::string& symbol, FrameOf frameOf) override;
    // What tests read: the frame told for clip that still holds (0: none).
    int toldFrame(const DisplayObject& clip) const;

    // The frames of a clip planned at a look; of a clip game code adds, its first ones.
    static constexpr size_t FRAMES = 8, ADDED_FRAMES = 3;
    // Figures told of (comesToRest, mayShow) and not walked yet, kept at most.
    static constexpr size_t TOLD_MOST = 16;

private:
    struct Place {
        const SymbolDef* symbol = nullptr;
        int frame = 1;
        Matrix m;  // to device pixels
        double alpha = 1;
        int depth = 0;
        bool nearest = false;  // of the frame its clip shows next
        uint64_t planned = 0;  // the frame planned it is of (0: a frame planned, not begun yet)
        const std::string* name = nullptr;  // its instance name in the library, when it is a child there
    };
    // A child game code adds to the frames of a symbol (addedByCode).
    struct Added {
        std::string symbol, label, child;
        Matrix m;
        ChildOf childOf;  // set: the child by the instance's name
    };
    // A frame a clip may go to, told by the game (mayGoTo).
    struct GoTo {
        WeakRef<const DisplayObject> clip;
        int frame = 0, from = 0;  // the frame told, the frame the clip showed then
        bool planned = false;
    };
    void plan(const DisplayObject& o, const Matrix& parent, int depth);
    // Puts the told frames not planned yet on top of the stack.
    void planGoTo();
    // The first frame a child of symbol s shows: the one code picks for it, else 1.
    int firstFrame(const SymbolDef& s, const std::string* name) const;
    // Whether game code adds a's child to a clip of symbol s on this frame.
    static bool adds(const Added& a, const SymbolDef& s, int frame);

    // A figure told to come to rest (comesToRest), and the art found in it, one leaf at a time.
    struct Resting {
        WeakRef<const DisplayObject> object;
        Matrix at;
    };
    struct Leaf {
        Graphics g;
        Matrix m;
        ColorTransform ct;
        uint64_t planned = 0;
    };
    static void tell(std::vector<Resting>& told, const DisplayObject& o, const Matrix& at);
    // The drawings of o at rest, as the renderer would draw them under the view.
    void restingLeaves(const DisplayObject& o, const Matrix& at, uint64_t planned);
    // o's matrix to device pixels, as the renderer concatenates it under the view, with `own` in
    // place of its own matrix; false when it is not drawn on the stage as it is (off the stage,
    // hidden, or inside a group's picture).
    bool stageMatrix(const DisplayObject& o, const Matrix& own, Matrix& m) const;
    // Children of a figure told to show other frames (mayShow), to be walked before the plan.
    struct MayShow {
        WeakRef<const DisplayObject> object;
        FramesOf frames;
    };
    std::vector<MayShow> mayShow_;

    const Library& library_;
    std::vector<Resting> resting_;
    mutable std::vector<Resting> onWay_;  // told to come to rest, walked or not, and not there yet
    std::vector<Leaf> restingTodo_;  // a stack: the first leaf on top
    Matrix view_;                    // of the last look
    bool looked_ = false;
    std::vector<Added> added_;
    std::vector<GoTo> goTo_;
    uint64_t toldFrames_ = 0;
    uint64_t toldPlanned_ = 0;  // the planned frame of the last told frame walked
    std::map<std::string, FrameOf> shownByCode_;
    std::vector<Place> todo_;               // a stack: the nearest frame's places on top
    // A clip's frame planned, with the frame the clip showed then and where it stood.
    using Planned = std::tuple<const SymbolDef*, int, int, double, double, double, double, double, double>;
    std::set<Planned> planned_;
    uint64_t begun_ = 0;  // planned frames walked so far
};

}  // namespace rt
