#pragma once
// What the stage may show next, foretold by what knows its timelines (the clip library), for
// the renderer to draw ahead in the waits between a window's frames. Foretelling runs nothing of
// the game: no object is made and no script runs.
//   foresight.lookOver(stage, view, false);
//   while (foresight.next(g, m, ct, nearest, frame)) drawAhead(g, m, ct);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

class DisplayObject;
class Graphics;

class Foresight {
public:
    virtual ~Foresight() = default;
    // Looks the stage over, drawn through view, for what it may show next. Afresh: what was
    // foretold before is foretold again (its pictures may have gone since).
    virtual void lookOver(const DisplayObject& stage, const Matrix& view, bool afresh) = 0;
    // The next vector art foretold, drawn into g (cleared first), with its matrix to device
    // pixels and its colour transform, whether it is of the frame a clip shows next (not of one
    // further on), and which frame it is of (a count: the art of one frame comes together);
    // false when none is left for now.
    virtual bool next(Graphics& g, Matrix& m, ColorTransform& ct, bool& nearest, uint64_t& frame) = 0;
    // What game code makes from the library and adds to a clip, told by the game as a game
    // preloads its next level: when a frame of a clip of symbol is foretold (the one labelled
    // label; "": any), so are the first frames of child, placed at m in the clip's space.
    virtual void addedByCode(const std::string& symbol, const std::string& label, const std::string& child,
                             const Matrix& m) = 0;
    // The same for a child game code picks by the instance: each instance of symbol (a child of
    // a frame foretold) gets, at m in its space, the symbol childOf names from its instance
    // name ("": none). childOf only maps names: it reads nothing of the game's state.
    using ChildOf = std::function<std::string(const std::string& instanceName)>;
    virtual void addedByCode(const std::string& symbol, ChildOf childOf, const Matrix& m) = 0;
    // What game code moves on the way: o, on the stage, comes to rest with `at` as its matrix in
    // its parent (a tween bringing a figure home), showing then what it shows now. Its vector art
    // there is foretold once, as the art of one frame, on the first call of next() after a look.
    virtual void comesToRest(const DisplayObject& o, const Matrix& at) = 0;
    // Whether o is, or is inside, a figure told to come to rest that is not there yet: first
    // seen on its way, it may be shown from its pictures at rest, at the nearest whole pixel, as
    // the rest of its way is.
    virtual bool onItsWay(const DisplayObject& /*o*/) const { return false; }
    // Frames game code may send o's children to all at once (by instance name, each to its
    // frame), such as a saved outfit a tap loads: their art, placed as o's children stand now,
    // is foretold once, as the art of one frame, before the planned frames.
    using FramesOf = std::vector<std::pair<std::string, int>>;
    virtual void mayShow(const DisplayObject& o, const FramesOf& frames) = 0;
    // A frame game code may send clip to, told by the game when it knows it before the player
    // picks it (the step a jump is likely to reach): foretold at once as the frame the clip
    // shows next, while the clip stays on the frame it shows now. Told again, the newer word
    // holds and the frame is foretold again (what code picks in it may have changed); 0: none.
    virtual void mayGoTo(const DisplayObject& clip, int frame) = 0;
    // How many frames the game has told so far (mayGoTo), and whether a frame next() gave is one
    // of them: the game's word outranks the foresight's guesses, for the time and room it takes.
    virtual uint64_t toldFrames() const { return 0; }
    virtual bool told(uint64_t /*frame*/) const { return false; }
    // A clip whose frame game code picks as it is made (from what the player chose): each
    // instance of symbol foretold shows the frame frameOf names from its instance name (0: its
    // first), and none of its other frames is foretold, as code does not play it on. frameOf
    // is asked as the art is foretold; it only reads the game's state.
    using FrameOf = std::function<int(const std::string& instanceName)>;
    virtual void shownByCode(const std::string& symbol, FrameOf frameOf) = 0;
};

}  // namespace rt
