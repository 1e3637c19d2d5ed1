#include <gtest/gtest.h>

#include "engine/stage/OutfitArt.h"
#include "runtime/display/Graphics.h"

using game::OutfitKind;

// Every design's picture fits the box it is given, centred, so it never spills out of a list
// button or a tab; and worn, each kind sits where it belongs on the horse.
TEST(OutfitArt, PicturesFitTheirBoxAndWornDesignsSitOnTheHorse) {
    struct Case {
        OutfitKind kind;
        double minX, maxX, minY, maxY;  // where on the horse (origin at its middle) it must lie
    } cases[] = {
        {OutfitKind::SaddleCloth, -90, 60, -90, 25},  // the back
        {OutfitKind::Hat, 125, 205, -212, -155},      // between the ears
        {OutfitKind::Bridle, 85, 220, -170, -60},     // the head, reins to the withers
        {OutfitKind::LegWraps, -105, 102, 68, 106},   // the cannons
    };
    for (const auto& c : cases)
        for (int design : {1, 2, 3, 60, 119}) {
            rt::Graphics worn;
            game::drawOutfit(worn, c.kind, design);
            rt::Rectangle b = worn.bounds();
            EXPECT_GE(b.x, c.minX) << int(c.kind) << " design " << design;
            EXPECT_LE(b.x + b.width, c.maxX) << int(c.kind);
            EXPECT_GE(b.y, c.minY) << int(c.kind);
            EXPECT_LE(b.y + b.height, c.maxY) << int(c.kind);

            rt::Graphics picture;
            game::drawOutfitPicture(picture, c.kind, design, 120, 100);
            b = picture.bounds();
            EXPECT_GE(b.x, -62) << int(c.kind);
            EXPECT_LE(b.x + b.width, 62) << int(c.kind);
            EXPECT_GE(b.y, -52) << int(c.kind);
            EXPECT_LE(b.y + b.height, 52) << int(c.kind);
            EXPECT_GT(b.width, 60) << int(c.kind);  // and fills it
        }
}
