#pragma once
// The horse game's outfit designs in the game's drawing style (lit from the top left, a warm ink
// line): a saddle cloth, a riding hat, a bridle and four leg wraps. Design n has its own colour
// round the colour wheel and one of three trims. The dressed horse's layers draw a design where
// it sits on the horse (the horse stands at the origin, facing right); the design list draws the
// same picture, scaled into its buttons.
//   game::drawOutfit(layer->graphics(), game::OutfitKind::Hat, 7);
//   game::drawOutfitPicture(item->graphics(), game::OutfitKind::Hat, 7, 120, 110);
#include <cstdint>

namespace rt {
class Graphics;
}

namespace game {

enum class OutfitKind { SaddleCloth = 1, Hat, Bridle, LegWraps };

// The design's own colour (0xRRGGBB).
uint32_t outfitColour(int design);

// Design n of the kind in the horse's coordinates.
void drawOutfit(rt::Graphics& g, OutfitKind kind, int design);

// The same design centred on the origin, fitted into a w by h box.
void drawOutfitPicture(rt::Graphics& g, OutfitKind kind, int design, double w, double h);

}  // namespace game
