#pragma once
// Pictures of vector art the build makes ahead (tools/prepare_art: the game's first frame, drawn
// as a window draws it), so that a start shows its first screen from them instead of drawing
// it. A picture is kept under the art's key (what it draws, the matrix's linear part, the colour
// transform, the parts of a pixel it stands at), so art that changed finds none; the file is
// refused whole when it was made by another Cairo or pixman, or for another form.
//   rt::render::writePreparedArt(path);   // after a frame: the pictures it made
//   rt::render::usePreparedArt(path);     // the file a start takes them from ("" for none)
#include <string>

namespace rt::render {

struct KeptArt;
struct Tile;
struct RenderCache;

// The file the renderer takes prepared pictures from: the build's (beside the clip library's
// index) unless set; "" for none. Read when a picture is first wanted, not before.
void usePreparedArt(std::string path);
// Writes the pictures of the current runtime's shared vector art, each one picture and drawn
// (as the frames so far made them), to path. False when it cannot be written.
bool writePreparedArt(const std::string& path);
// The art's one picture from the prepared file, as drawing it would make it (its pixels, its
// opaque box, what its first showing needs to be exact); false when there is none for its key
// or it is not of the art's box.
bool takePreparedArt(RenderCache& cache, const KeptArt& art, Tile& tile);

}  // namespace rt::render
