#pragma once
// A texture drawn in its rectangle as it is (a video's picture, a render
// target). The texture is an opaque handle the renderer hands out.

#include <cstdint>

#include "engine/ui/graphic.h"

namespace cv {

struct TextureHandle {
    uint64_t id = 0;  // 0: none
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

class RawImage : public Graphic {
    CV_COMPONENT(RawImage)
  public:
    TextureHandle texture;    // set from code; not scene data
    Rect uvRect{0, 0, 1, 1};  // part of the texture shown, in 0..1
};

}  // namespace cv
