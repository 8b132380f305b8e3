#pragma once
// Sprite pictures made at load: vector shapes and font glyphs, white with
// anti-aliased coverage in alpha (the sprite's and the widget's colours
// multiply them when drawn). Rows from the bottom up, RGBA8.

#include <cstdint>
#include <vector>

#include "engine/render/gl/font.h"

namespace cv {

enum class ShapeKind { Rect, RoundedRect, Circle, Ring, Triangle, Padlock };

struct ShapeParams {
    ShapeKind kind = ShapeKind::Rect;
    int width = 64, height = 64;  // pixels, clamped to 1..2048
    float corner = 0;             // roundedRect: corner radius, pixels
    float thickness = 0.2f;       // ring: width as a share of the radius, (0, 1]
};

struct SpritePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

SpritePicture RasterShape(const ShapeParams& p);
// The glyph scaled to fit the box (keeping its proportions) and centred.
SpritePicture RasterGlyph(const Font& font, char32_t cp, int width, int height);

}  // namespace cv
