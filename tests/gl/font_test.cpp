// Text on the CPU side: UTF-8, metrics, layout in a rectangle, sprite pictures.
#include <gtest/gtest.h>

#include "engine/render/gl/font.h"
#include "engine/render/gl/sprite_raster.h"

namespace {

using cv::Font;
using cv::Rect;
using cv::TextHAlign;
using cv::TextVAlign;

// Gives the tests the default font, so expected positions can be worked out from its own metrics.
// The reference outlives the local f, so it relies on Font::Default keeping the font loaded. A
// missing font throws, which fails the calling test instead of dereferencing null.
const Font& Dejavu() {
    auto f = Font::Default();
    if (!f) throw std::runtime_error("DejaVu Sans missing");
    return *f;
}

// Each byte that fits no complete sequence becomes one U+FFFD and decoding goes on at the next
// byte. The two bytes of the cut sequence give two marks, and the bracket after the lone lead byte
// survives.
TEST(Utf8, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(cv::DecodeUtf8("a|\xe2\x88\x9e"), U"a|\u221e");  // the unlimited reserve sign
    EXPECT_EQ(cv::DecodeUtf8("\xf0\x9f\x98\x80"), U"\U0001F600");
    EXPECT_EQ(cv::DecodeUtf8("x\xe2\x88"), U"x\uFFFD\uFFFD");  // cut short
    EXPECT_EQ(cv::DecodeUtf8("\x80y"), U"\uFFFDy");            // stray continuation
    EXPECT_EQ(cv::DecodeUtf8("\xc3("), U"\uFFFD(");            // missing continuation
}

TEST(Font, DejavuHasTheGlyphsTheHudShows) {
    const Font& f = Dejavu();
    for (char32_t cp : {U'$', U'|', U'\u221e', U'\u2605', U'0', U':'})
        EXPECT_TRUE(f.HasGlyph(cp)) << int(cp);
    // At size 30 this is 34.92, give or take half a pixel.
    EXPECT_NEAR(f.LineHeight(30), 30 * 1.164f, 0.5f);
    EXPECT_GT(f.Advance(U'W', 30), f.Advance(U'i', 30));
    cv::GlyphBitmap inf = f.Rasterize(U'\u221e', 30);
    EXPECT_GT(inf.width, inf.height);  // wider than tall
    // yoff counts downwards from the baseline, so a negative value starts above it.
    EXPECT_LT(inf.yoff, 0);            // above the baseline
}

TEST(Font, LayoutAlignsInTheRectangle) {
    const Font& f = Dejavu();
    const Rect r{100, 50, 200, 100};
    float w = f.MeasureWidth("ab", 20);
    struct Case {
        TextHAlign h;
        TextVAlign v;
        float x, baseline;
    };
    const float asc = f.Ascent(20), lh = f.LineHeight(20);
    // y grows upwards and the rectangle spans x 100 to 300, y 50 to 150. The baseline lies one
    // ascent below the top of the line, and that top is 150 for Top, 100 + lh / 2 for Middle and
    // 50 + lh for Bottom.
    const Case cases[] = {
        {TextHAlign::Left, TextVAlign::Top, 100, 150 - asc},
        {TextHAlign::Center, TextVAlign::Middle, 200 - w / 2, 100 + lh / 2 - asc},
        {TextHAlign::Right, TextVAlign::Bottom, 300 - w, 50 + lh - asc},
    };
    for (const Case& c : cases) {
        auto g = f.Layout("ab", 20, r, c.h, c.v);
        ASSERT_EQ(g.size(), 2u);
        EXPECT_NEAR(g[0].pen.x, c.x, 0.01f) << int(c.h);
        EXPECT_NEAR(g[0].pen.y, c.baseline, 0.01f) << int(c.v);
    }
}

TEST(Font, LinesBreakAtNewlinesAndWrapBetweenWords) {
    const Font& f = Dejavu();
    auto lines = [](const std::vector<cv::PlacedGlyph>& g) {
        std::vector<float> ys;
        // Counts changes of baseline, which works because the glyphs come line by line.
        for (auto& p : g)
            if (ys.empty() || ys.back() != p.pen.y) ys.push_back(p.pen.y);
        return ys.size();
    };
    // Wide enough for "Kill" with 2 pixels to spare, but not for two of the words together.
    Rect narrow{0, 0, f.MeasureWidth("Kill", 20) + 2, 100};
    EXPECT_EQ(lines(f.Layout("a\nb\nc", 20, {0, 0, 500, 100}, TextHAlign::Left, TextVAlign::Top)),
              3u);
    EXPECT_EQ(lines(f.Layout("Kill all now", 20, narrow, TextHAlign::Left, TextVAlign::Top)), 3u);
    EXPECT_EQ(lines(f.Layout("Kill all now", 20, narrow, TextHAlign::Left, TextVAlign::Top, false)),
              1u);
    // A word longer than the line stays whole on its own line.
    EXPECT_EQ(
        f.Layout("Unbreakable", 20, {0, 0, 10, 100}, TextHAlign::Left, TextVAlign::Top).size(),
        11u);
}

TEST(SpriteRaster, ShapesCoverTheirInsides) {
    auto alpha = [](const cv::SpritePicture& p, int x, int y) {
        // Four bytes a pixel, alpha last. Row 0 is the bottom one, so y = 63 is the top.
        return int(p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + 3]);
    };
    struct Case {
        cv::ShapeKind kind;
        int centre, topLeft, bottomMiddle;  // expected alpha, 0 or 255
    };
    const Case cases[] = {
        {cv::ShapeKind::Rect, 255, 255, 255},   {cv::ShapeKind::RoundedRect, 255, 0, 255},
        {cv::ShapeKind::Circle, 255, 0, 255},   {cv::ShapeKind::Ring, 0, 0, 255},
        {cv::ShapeKind::Triangle, 255, 0, 255}, {cv::ShapeKind::Padlock, 255, 0, 255},
    };
    for (const Case& c : cases) {
        cv::SpritePicture p = cv::RasterShape({c.kind, 64, 64, 12, 0.25f});
        ASSERT_EQ(p.rgba.size(), 64u * 64 * 4);
        EXPECT_EQ(alpha(p, 32, 32), c.centre) << int(c.kind);
        EXPECT_EQ(alpha(p, 0, 63), c.topLeft) << int(c.kind);
        EXPECT_EQ(alpha(p, 32, 1), c.bottomMiddle) << int(c.kind);
    }
    // The triangle points up: below its apex it is filled.
    cv::SpritePicture t = cv::RasterShape({cv::ShapeKind::Triangle, 64, 64});
    EXPECT_GT(alpha(t, 32, 60), 0);
    // In the same row as the filled pixel above, but 28 pixels to the right: a triangle standing
    // on its point would cover it.
    EXPECT_EQ(alpha(t, 60, 60), 0);
    // The padlock's shackle arches over an empty hole above the body.
    cv::SpritePicture lock = cv::RasterShape({cv::ShapeKind::Padlock, 64, 64});
    EXPECT_EQ(alpha(lock, 32, 54), 255) << "shackle top";
    EXPECT_EQ(alpha(lock, 32, 44), 0) << "hole";
    EXPECT_EQ(alpha(lock, 4, 44), 0) << "beside the shackle";
}

TEST(SpriteRaster, GlyphFillsItsBoxCentred) {
    cv::SpritePicture p = cv::RasterGlyph(Dejavu(), U'\u25cf', 64, 64);  // a black circle
    auto alpha = [&](int x, int y) { return int(p.rgba[(size_t(y) * 64 + size_t(x)) * 4 + 3]); };
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(1, 1), 0);
    // Both count rows from the top, hence the 63 - row. They end on the first and last filled rows
    // of the middle column; an empty column would give 63 and 0 and fail both checks.
    int top = 0, bottom = 63;
    while (top < 63 && alpha(32, 63 - top) == 0) ++top;
    while (bottom > 0 && alpha(32, 63 - bottom) == 0) --bottom;
    EXPECT_LE(top, 3);
    EXPECT_GE(bottom, 60);
}

}  // namespace
