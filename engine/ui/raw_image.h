#pragma once
// A texture drawn in its rectangle as it is (a video's picture, a render
// target). The UI only holds the texture; the renderer knows what it is.

#include <memory>

#include "engine/ui/graphic.h"

namespace cv {

class Texture;  // engine/render

class RawImage : public Graphic {
    CV_COMPONENT(RawImage)
  public:
    std::shared_ptr<Texture> texture;  // set from code; not scene data
    Rect uvRect{0, 0, 1, 1};           // part of the texture shown, in 0..1
};

}  // namespace cv
