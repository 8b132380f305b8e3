/*
 * Changes the picture size, both dimensions together or not at all.
 */
#include "engine/render/screen.h"

namespace cv {

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
}

}  // namespace cv
