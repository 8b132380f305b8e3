/*
 * Collects screen-space quads and text as triangles in one batch and draws them with a single
 * shader. Begin sets the pixel size and empties the batch, Quad appends six vertices, and Flush
 * uploads, draws and empties it again. Text asks Font for pens, gets each glyph's place in the
 * atlas from GlyphFor and ends in Quad too, so everything keeps the order of the calls. A flush
 * comes early when a ninth texture turns up or the atlas is full, because batched vertices hold
 * unit numbers and atlas coordinates that must stay valid until they are drawn.
 */
#include "engine/render/gl/gl_hud.h"

#include <algorithm>
#include <cmath>

namespace cv {

namespace {

constexpr int kAtlasSize = 1024;

// A vertex's z is the texture unit of its quad, so one draw can take
// several textures in turn.
const char* kHudVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vUnit;
void main() {
    vUv = aUv;
    vColor = aColor;
    vUnit = int(aPos.z + 0.5);
    gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// No texture has mipmaps, so sampling under a branch reads the same texels.
const char* kHudFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vUnit;
uniform sampler2D uTex[8];
out vec4 fragColor;
vec4 Sample() {
    switch (vUnit) {
        case 0: return texture(uTex[0], vUv);
        case 1: return texture(uTex[1], vUv);
        case 2: return texture(uTex[2], vUv);
        case 3: return texture(uTex[3], vUv);
        case 4: return texture(uTex[4], vUv);
        case 5: return texture(uTex[5], vUv);
        case 6: return texture(uTex[6], vUv);
        default: return texture(uTex[7], vUv);
    }
}
void main() { fragColor = Sample() * vColor; }
)";

}  // namespace

GlHud::GlHud()
    : program_(std::make_unique<GlProgram>("hud", kHudVs, kHudFs)),
      mesh_(std::make_unique<GlDynamicMesh>()),
      font_(Font::Default()) {
    const uint8_t px[4] = {255, 255, 255, 255};
    white_ = std::make_unique<GlTexture>(1, 1, px, false);
    std::vector<uint8_t> clear(size_t(kAtlasSize) * kAtlasSize * 4, 0);
    atlas_ = std::make_unique<GlTexture>(kAtlasSize, kAtlasSize, clear.data(), true);
    const GLint units[kUnits] = {0, 1, 2, 3, 4, 5, 6, 7};
    // glUniform1iv writes to the program in use, and the values stay with it, so the units are
    // given just once here.
    program_->Use();
    glUniform1iv(program_->Loc("uTex"), kUnits, units);
    glUseProgram(0);
}

GlHud::~GlHud() = default;

void GlHud::Begin(int width, int height) {
    // The vertex shader divides by this size, so it must not be zero.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    batch_.clear();
    batchTexs_.clear();
}

void GlHud::Quad(Rect r, Color c, GLuint tex, Rect uv) {
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Quad(corners, c, tex, uv);
}

void GlHud::Quad(const Vec2 (&p)[4], Color c, GLuint tex, Rect uv) {
    if (c.a <= 0) return;
    if (tex == 0) tex = white_->id();
    auto unit = std::find(batchTexs_.begin(), batchTexs_.end(), tex);
    if (unit == batchTexs_.end()) {
        // Flush empties batchTexs_, so the new texture then takes unit 0.
        if (batchTexs_.size() == kUnits) Flush();
        batchTexs_.push_back(tex);
        unit = batchTexs_.end() - 1;
    }
    const auto z = float(unit - batchTexs_.begin());
    float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    GlVertex a{p[0].x, p[0].y, z, u0, v0, c.r, c.g, c.b, c.a},
        b{p[3].x, p[3].y, z, u1, v0, c.r, c.g, c.b, c.a},
        d{p[2].x, p[2].y, z, u1, v1, c.r, c.g, c.b, c.a},
        e{p[1].x, p[1].y, z, u0, v1, c.r, c.g, c.b, c.a};
    // Corners are a lower left, b lower right, d upper right and e upper left; the two triangles
    // share the diagonal a-d.
    batch_.insert(batch_.end(), {a, b, d, a, d, e});
}

void GlHud::Flush() {
    if (batch_.empty()) return;
    program_->Use();
    program_->Set("uScreen", Vec2{float(width_), float(height_)});
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's opacity adds up: 0.5 over an opaque 1 stays
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < batchTexs_.size(); ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, batchTexs_[i]);
    }
    glActiveTexture(GL_TEXTURE0);
    mesh_->Draw(batch_);
    glBindVertexArray(0);
    batch_.clear();
    batchTexs_.clear();
}

void GlHud::ResetAtlas() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

bool GlHud::Pack(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;
    // A first glyph of 10 x 12 lands at (1, 1) and leaves shelfX_ 11 and shelfH_ 13; the next on
    // that shelf starts at x 12, and a new shelf puts its glyphs at y 15.
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h + 1);
    return true;
}

const GlHud::Glyph* GlHud::GlyphFor(char32_t cp, float size) {
    // Sizes are told apart by quarter pixels: 12 and 12.1 both give 48 and share the bitmap made
    // first.
    auto key = std::make_pair(cp, int(std::lround(size * 4)));
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    GlyphBitmap bm = font_->Rasterize(cp, size);
    Glyph g{{}, bm.width, bm.height, bm.xoff, bm.yoff};
    if (bm.width > 0 && bm.height > 0) {
        int x = 0, y = 0;
        if (!Pack(bm.width, bm.height, x, y)) {
            // Full: the batch still points into the old contents.
            Flush();
            ResetAtlas();
            if (!Pack(bm.width, bm.height, x, y)) return nullptr;
        }
        // The atlas keeps glyph rows bottom up like every texture.
        std::vector<uint8_t> px(size_t(bm.width) * size_t(bm.height) * 4, 255);
        // Only alpha takes the coverage; the white colour lets the tint through unchanged.
        for (int row = 0; row < bm.height; ++row)
            for (int col = 0; col < bm.width; ++col)
                px[(size_t(bm.height - 1 - row) * size_t(bm.width) + size_t(col)) * 4 + 3] =
                    bm.coverage[size_t(row) * size_t(bm.width) + size_t(col)];
        atlas_->Update(x, y, bm.width, bm.height, px.data());
        auto s = float(kAtlasSize);
        g.uv = {float(x) / s, float(y) / s, float(bm.width) / s, float(bm.height) / s};
    }
    // Map entries do not move, so the pointer holds until ResetAtlas clears the map.
    return &glyphs_.emplace(key, g).first->second;
}

void GlHud::Text(std::string_view utf8, float size, Rect rect, TextHAlign h, TextVAlign v, Color c,
                 bool wrap) {
    if (!font_ || size <= 0 || utf8.empty()) return;
    for (const PlacedGlyph& pg : font_->Layout(utf8, size, rect, h, v, wrap)) {
        char32_t cp =
            font_->HasGlyph(pg.codepoint) || pg.codepoint == U' ' ? pg.codepoint : U'\uFFFD';
        // May flush and empty the atlas, so it has to come before this glyph's quad is queued.
        const Glyph* g = GlyphFor(cp, size);
        // Spaces have no bitmap, and null means the glyph is too large for the atlas.
        if (!g || g->width == 0) continue;
        // Snap to whole pixels: glyph bitmaps are pixel exact.
        float x = std::round(pg.pen.x) + float(g->xoff);
        // Pen y 100 with yoff -9 and height 9 covers 100 to 109, sitting on the baseline.
        float top = std::round(pg.pen.y) - float(g->yoff);
        Quad({x, top - float(g->height), float(g->width), float(g->height)}, c, atlas_->id(),
             g->uv);
    }
}

}  // namespace cv
