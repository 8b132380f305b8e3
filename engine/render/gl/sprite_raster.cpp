#include "engine/render/gl/sprite_raster.h"

#include <algorithm>
#include <cmath>

namespace cv {

namespace {

// Signed distance (pixels, negative inside) from p to the shape.
float Distance(const ShapeParams& s, float w, float h, float px, float py) {
    float cx = w * 0.5f, cy = h * 0.5f;
    float x = px - cx, y = py - cy;
    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::RoundedRect: {
            float r = s.kind == ShapeKind::Rect ? 0 : std::clamp(s.corner, 0.0f, std::min(cx, cy));
            float qx = std::fabs(x) - (cx - r), qy = std::fabs(y) - (cy - r);
            float out = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return out + std::min(std::max(qx, qy), 0.0f) - r;
        }
        case ShapeKind::Circle: {
            // An ellipse in a non-square box: distance scaled by the short radius.
            float rx = cx, ry = cy, k = std::min(rx, ry);
            return (std::hypot(x / rx, y / ry) - 1) * k;
        }
        case ShapeKind::Ring: {
            float rx = cx, ry = cy, k = std::min(rx, ry);
            float d = (std::hypot(x / rx, y / ry) - 1) * k;  // outer
            float t = std::clamp(s.thickness, 0.01f, 1.0f) * k;
            return std::max(d, -(d + t));
        }
        case ShapeKind::Triangle: {
            // Pointing up: base along the bottom, apex at the top middle, in
            // counter-clockwise order, so inside is left of every edge.
            auto outside = [&](float x0, float y0, float x1, float y1) {
                float dx = x1 - x0, dy = y1 - y0;
                return -(dx * (py - y0) - dy * (px - x0)) / std::hypot(dx, dy);
            };
            return std::max({outside(0, 0, w, 0), outside(w, 0, cx, h), outside(cx, h, 0, 0)});
        }
        case ShapeKind::Padlock: {
            // A body in the lower 60% and a shackle arc over it, legs down into the body.
            float k = std::min(w, h);
            float bx = std::fabs(x) - k * 0.40f, by = std::fabs(py - h * 0.3f) - h * 0.3f;
            float r = k * 0.1f;
            float qx = bx + r, qy = by + r;
            float body = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                         std::min(std::max(qx, qy), 0.0f) - r;
            float sy = std::max(py - h * 0.6f, 0.0f);
            float shackle = std::fabs(std::hypot(x, sy) - k * 0.26f) - k * 0.055f;
            return std::min(body, shackle);
        }
    }
    return 1;
}

}  // namespace

SpritePicture RasterShape(const ShapeParams& s) {
    SpritePicture pic;
    pic.width = std::clamp(s.width, 1, 2048);
    pic.height = std::clamp(s.height, 1, 2048);
    pic.rgba.assign(size_t(pic.width) * size_t(pic.height) * 4, 255);
    auto w = float(pic.width), h = float(pic.height);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            float d = Distance(s, w, h, float(x) + 0.5f, float(y) + 0.5f);
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            pic.rgba[(size_t(y) * size_t(pic.width) + size_t(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(a * 255));
        }
    return pic;
}

SpritePicture RasterGlyph(const Font& font, char32_t cp, int width, int height) {
    SpritePicture pic;
    pic.width = std::clamp(width, 1, 2048);
    pic.height = std::clamp(height, 1, 2048);
    pic.rgba.assign(size_t(pic.width) * size_t(pic.height) * 4, 255);
    for (size_t i = 3; i < pic.rgba.size(); i += 4) pic.rgba[i] = 0;
    // Measure at a reference size, then scale so the ink fills the box.
    GlyphBitmap ref = font.Rasterize(cp, 100);
    if (ref.width == 0 || ref.height == 0) return pic;
    float k = std::min(float(pic.width) / float(ref.width), float(pic.height) / float(ref.height));
    GlyphBitmap g = font.Rasterize(cp, 100 * k * 0.98f);
    int ox = (pic.width - g.width) / 2, oy = (pic.height - g.height) / 2;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            int tx = ox + x, ty = pic.height - 1 - (oy + y);  // bitmap rows run top down
            if (tx < 0 || ty < 0 || tx >= pic.width || ty >= pic.height) continue;
            pic.rgba[(size_t(ty) * size_t(pic.width) + size_t(tx)) * 4 + 3] =
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
        }
    return pic;
}

}  // namespace cv
