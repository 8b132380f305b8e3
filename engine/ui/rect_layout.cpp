/*
 * Computes a canvas's scale from the screen and reference sizes.
 */
#include "engine/ui/rect_layout.h"

#include <cmath>

namespace cv {

float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Ratios 2 and 0.5 have logs 1 and -1; match 0.5 blends them to 0, a scale of 1.
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    return std::exp2(LerpUnclamped(lw, lh, Clamp01(match)));
}

}  // namespace cv
