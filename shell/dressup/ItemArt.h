#pragma once
// The placeholder pictures of the wardrobe items. Every category has its own family of shapes,
// drawn where the category is worn on its figure; every item of a category has its own colour,
// and consecutive items change form and decoration too, so that each change shows at once.
// A figure's part layer and the wardrobe's thumbnail draw the same item from the same list of
// primitives, the thumbnail scaled into its box.
//   auto pic = game::ItemArt::picture(game::DressFigure::Princess, 2, 17);
//   game::ItemArt::drawFitted(thumb->graphics(), pic, 80);
#include <cstdint>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/display/Graphics.h"
#include "shell/dressup/WardrobeTables.h"

namespace game {

struct ItemPrim {
    bool ellipse = false;        // else a polygon
    std::vector<rt::Point> pts;  // polygon corners; an ellipse: {centre, {rx, ry}}
    uint32_t fill = 0;
    bool filled = true;
    uint32_t line = 0;
    double lineWidth = 0;  // 0: no outline
};
using ItemPicture = std::vector<ItemPrim>;

class ItemArt {
  public:
    // The item as its part layer shows it, in figure coordinates; `front` is the princess's
    // second hair layer (p1n). Items outside 1..99 give an empty picture.
    static ItemPicture picture(DressFigure figure, int category, int item, bool front = false);
    // What a thumbnail shows: the picture, with both hair layers for princess category 1.
    static ItemPicture thumbnail(DressFigure figure, int category, int item);
    static uint32_t colour(DressFigure figure, int category, int item);

    static void draw(rt::Graphics& g, const ItemPicture& pic, double scale = 1, double dx = 0, double dy = 0);
    // Scaled and centred into a box x box square around the origin.
    static void drawFitted(rt::Graphics& g, const ItemPicture& pic, double box);
    static rt::Rectangle bounds(const ItemPicture& pic);
};

}  // namespace game
