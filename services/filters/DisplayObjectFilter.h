#pragma once
// Picture effects: a grey filter and a pulsing glow for display objects, and bitmap filters that
// answer a new, filtered bitmap and leave their source as it was.
#include <array>
#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace game {

class DisplayObjectFilter {
  public:
    using ColorMatrix = std::array<double, 20>;  // rows red, green, blue, alpha of (r, g, b, a, offset)
    using Kernel = std::array<double, 9>;        // three rows of three
    using Bitmap = std::shared_ptr<rt::BitmapData>;

    static const ColorMatrix GRAY_SCALE_MATRIX;
    static const ColorMatrix DIGITAL_NEGATIVE_MATRIX;
    static const ColorMatrix OLD_PICTURE_MATRIX;
    static const Kernel EDGE_DETECT_MATRIX;
    static const Kernel SHARPEN_MATRIX;
    static Kernel getEmbossMatrix(double value);

    // --- display objects
    // Replaces the object's filters with one grey colour matrix.
    static void gray(rt::DisplayObject& souce);
    // An endless glow pulse: blur to blurMax in 0.1 s, then blurMin and blurMax in turn, 1 s each.
    static void gradualGlow(const rt::Ref<rt::DisplayObject>& source, double blurMin, double blurMax,
                            uint32_t color, double alpha = 1, double strength = 2, bool inner = false);
    // Stops every tween of the object and fades the glow out over 0.1 s, then removes it.
    static void removeGradualGlow(const rt::Ref<rt::DisplayObject>& source);

    // --- bitmaps
    static Bitmap mosaicFilter(const rt::BitmapData& source, int block = 5);
    static Bitmap mosaicFilter2(const rt::DisplayObject& source, double scale);
    static Bitmap noiseFilter(const rt::BitmapData& source, int degree = 128);
    static Bitmap sketchFilter(const rt::BitmapData& source, int threshold = 5);
    static Bitmap waterColorFilter(const rt::BitmapData& source, double scaleX = 5, double scaleY = 5);
    static Bitmap diffuseFilter(const rt::BitmapData& source, double scaleX = 5, double scaleY = 5);
    static Bitmap spherizeFilter(const rt::BitmapData& source, double targetX, double targetY);
    static Bitmap pinchFilter(const rt::BitmapData& source, double targetX, double targetY,
                              double degree = 16);
    static Bitmap lightingFilter(const rt::BitmapData& source, double targetX, double targetY,
                                 double radius = 0, double power = 128);
    static Bitmap thresholdFilter(const rt::BitmapData& source, int threshold = 128);
    static Bitmap oilPaintingFilter(const rt::BitmapData& source, double brushSize = 1,
                                    double coarseness = 32);
    static Bitmap oldPictureFilter(const rt::BitmapData& source);
};

}  // namespace game
