#pragma once
// The screen-space pass: textured, tinted quads and text in pixels with the
// origin at the bottom left, batched in the order drawn: one draw takes up to
// kUnits different textures. Glyphs are rasterised on
// first use into one atlas; when it fills up it is emptied and refilled.

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/gl/font.h"
#include "engine/render/gl/gl_mesh.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_texture.h"

namespace cv {

class GlHud {
  public:
    GlHud();
    ~GlHud();

    // Starts a pass over a target of w x h pixels (blending on, depth off).
    void Begin(int width, int height);
    // `tex` 0 is plain white; `uv` is the part of the texture to show.
    void Quad(Rect r, Color c, GLuint tex = 0, Rect uv = {0, 0, 1, 1});
    // Any four corners: lower left, upper left, upper right, lower right.
    void Quad(const Vec2 (&corners)[4], Color c, GLuint tex = 0, Rect uv = {0, 0, 1, 1});
    // `size` pixels per em. Glyphs missing from the font draw as boxes.
    void Text(std::string_view utf8, float size, Rect rect, TextHAlign h, TextVAlign v, Color c,
              bool wrap = true);
    // Draws what is batched (End does too).
    void Flush();
    void End() { Flush(); }

    const Font* font() const { return font_.get(); }
    // Glyphs rasterised since the atlas was last emptied (for tests).
    size_t atlasGlyphs() const { return glyphs_.size(); }

    static constexpr size_t kUnits = 8;

  private:
    struct Glyph {
        Rect uv;
        int width = 0, height = 0, xoff = 0, yoff = 0;
    };
    const Glyph* GlyphFor(char32_t cp, float size);
    bool Pack(int w, int h, int& x, int& y);
    void ResetAtlas();

    std::unique_ptr<GlProgram> program_;
    std::unique_ptr<GlDynamicMesh> mesh_;
    std::unique_ptr<GlTexture> white_, atlas_;
    std::shared_ptr<const Font> font_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::vector<GlVertex> batch_;
    std::vector<GLuint> batchTexs_;  // the batch's textures by unit
    int width_ = 1, height_ = 1;
};

}  // namespace cv
