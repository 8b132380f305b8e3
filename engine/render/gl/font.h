#pragma once
// A TrueType font (stb_truetype) on the CPU: metrics, glyph coverage bitmaps
// and text layout. Sizes are pixels per em (a font size of 30 is 30 pixels per
// em), so a line is about 1.16 x size high in DejaVu Sans.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace cv {

struct GlyphBitmap {
    int width = 0, height = 0;
    // Offset of the bitmap's top-left from the pen on the baseline, y down.
    int xoff = 0, yoff = 0;
    std::vector<uint8_t> coverage;  // rows top down, 0..255
};

// Horizontal and vertical alignment of text in its rectangle.
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vec2 pen;  // baseline point, pixels, y up
};

class Font {
  public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The shared DejaVu Sans; null (logged once) when the file is missing.
    static std::shared_ptr<const Font> Default();
    // Null, with the reason in `error`, when the file is not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file,
                                      std::string* error = nullptr);
    ~Font();

    float Ascent(float size) const;  // above the baseline, > 0
    float LineHeight(float size) const;
    float Advance(char32_t cp, float size) const;
    float Kerning(char32_t a, char32_t b, float size) const;
    bool HasGlyph(char32_t cp) const;
    GlyphBitmap Rasterize(char32_t cp, float size) const;

    // Glyph pens for `text` in `rect` (pixels, origin bottom left). Lines break
    // at '\n' and, with `wrap`, between words that pass the rectangle's width.
    // Text larger than the rectangle overflows it (as labels do).
    std::vector<PlacedGlyph> Layout(std::string_view utf8, float size, Rect rect, TextHAlign h,
                                    TextVAlign v, bool wrap = true) const;
    // Width of the widest line, unwrapped.
    float MeasureWidth(std::string_view utf8, float size) const;

  private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Code points of UTF-8 text; a bad byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace cv
