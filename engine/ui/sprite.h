#pragma once
// A picture for images, in data: a vector shape or one DejaVu glyph, with a
// colour. The renderer rasterises it when it draws; here it is data only.
//
//   {"shape": "circle", "color": "#ff3030", "size": [64, 64]}
//   {"shape": "ring", "thickness": 0.2}
//   {"shape": "roundedRect", "corner": 8}
//   {"shape": "padlock"}     a closed lock, for things not yet open
//   {"glyph": "★", "color": [1, 0.9, 0.2]}

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace cv {

struct Sprite {
    enum class Kind { Shape, Glyph };
    enum class Shape { Rect, RoundedRect, Circle, Ring, Triangle, Padlock };

    std::string name;  // the file name of its resource path ("UI_Scene")
    Kind kind = Kind::Shape;
    Shape shape = Shape::Rect;
    std::string glyph;       // one character, UTF-8
    char32_t codepoint = 0;  // the same character
    Color color = Color::White();
    Vec2 size{64, 64};    // pixels at scale 1
    float corner = 0;     // roundedRect: corner radius, pixels
    float thickness = 0;  // ring: width as a share of the radius, (0, 1]

    static std::shared_ptr<Sprite> FromJson(const Json& j, const LoadContext& ctx);
};

}  // namespace cv
