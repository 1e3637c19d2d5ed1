#pragma once
// The clip library's foresight: the frames of the clips on the stage that show something new (a
// screen, a scene's next step, the rest of a transition), the nearest after the one each shows
// first, walked as the timeline would build them (their art, their children where their keys
// put them, the children's first frames in turn). What game code makes or moves on the way is
// not foretold. Parts under a colour transform are left: their colours cannot be foretold.
#include <set>
#include <tuple>
#include <vector>

#include "runtime/display/Foresight.h"

namespace rt {

class Library;
struct SymbolDef;

class LibraryForesight final : public Foresight {
public:
    explicit LibraryForesight(const Library& library) : library_(library) {}
    void lookOver(const DisplayObject& stage, const Matrix& view, bool afresh) override;
    // Nothing while the library is not read whole: reading a symbol is the game's to do.
    bool next(Graphics& g, Matrix& m, ColorTransform& ct) override;

    // The frames of a clip planned at a look.
    static constexpr size_t FRAMES = 8;

private:
    struct Place {
        const SymbolDef* symbol = nullptr;
        int frame = 1;
        Matrix m;  // to device pixels
        double alpha = 1;
        int depth = 0;
    };
    void plan(const DisplayObject& o, const Matrix& parent, int depth);

    const Library& library_;
    std::vector<Place> todo_;               // a stack: the nearest frame's places on top
    // A clip's frame planned, with the frame the clip showed then and where it stood.
    using Planned = std::tuple<const SymbolDef*, int, int, double, double, double, double, double, double>;
    std::set<Planned> planned_;
};

}  // namespace rt
