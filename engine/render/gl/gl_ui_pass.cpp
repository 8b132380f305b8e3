/*
 * Draws a frame's user interface through GlHud: widgets gathered from the current world, sorted by
 * canvas, tinted by their material and handed to the routine for their type, then the GUI labels.
 * Two caches keep GL textures between frames, one for rasterised sprites and one for pixels
 * uploaded from CPU textures; both are filled while drawing and trimmed at the end of Draw. Render
 * textures are not copied but sampled straight from the backend's target, so they show whatever
 * was last drawn there.
 */
#include "engine/render/gl/gl_ui_pass.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_hud.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/gl_target.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/gl/sprite_raster.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace cv {

namespace {

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Picks out the anchor's column; the left anchors fall to the default. VOf does the same for the
// row, with the upper anchors as its default.
TextHAlign HOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return TextHAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextHAlign::Right;
        default:
            return TextHAlign::Left;
    }
}

TextVAlign VOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return TextVAlign::Middle;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return TextVAlign::Bottom;
        default:
            return TextVAlign::Top;
    }
}

ShapeKind ShapeOf(Sprite::Shape s) {
    switch (s) {
        case Sprite::Shape::Rect:
            return ShapeKind::Rect;
        case Sprite::Shape::RoundedRect:
            return ShapeKind::RoundedRect;
        case Sprite::Shape::Circle:
            return ShapeKind::Circle;
        case Sprite::Shape::Ring:
            return ShapeKind::Ring;
        case Sprite::Shape::Triangle:
            return ShapeKind::Triangle;
        case Sprite::Shape::Padlock:
            return ShapeKind::Padlock;
    }
    // Reached only by a value that is none of the enumerators above.
    return ShapeKind::Rect;
}

// A widget material's effect on its widget: the dead screen's "_DissolveFloat"
// runs from -1 (gone) to 1 (whole); a "_BaseColor" tints.
Color MaterialTint(const std::string& path) {
    if (path.empty()) return Color::White();
    std::shared_ptr<Material> m;
    try {
        m = Material::Load(path);
    } catch (const LoadError&) {
        return Color::White();  // reported by the loader; the widget draws plainly
    }
    if (!m) return Color::White();
    Color c = m->HasProperty(Material::kMainColor) ? m->color() : Color::White();
    // Maps -1..1 to an alpha factor of 0..1, so 0 gives 0.5: the widget fades as a whole.
    if (m->HasProperty("_DissolveFloat"))
        c.a *= Clamp01((m->GetFloat("_DissolveFloat") + 1) * 0.5f);
    return c;
}

}  // namespace

struct GlUiPass::SpriteTex {
    std::weak_ptr<const Sprite> sprite;  // expired: the address may be another sprite's now
    std::unique_ptr<GlTexture> tex;
};

// The uploaded copy of a CPU texture, with the texture version it was made from and the frame that
// last drew it; DrawRaw compares the first, Draw's trimming the second.
struct GlUiPass::RawTex {
    std::unique_ptr<GlTexture> tex;
    uint64_t version = 0, lastUsed = 0;
};

GlUiPass::GlUiPass(const GlRenderBackend* backend) : backend_(backend) {}

// Defined here because the maps' unique_ptrs need SpriteTex and RawTex to be complete types when
// they destroy them.
GlUiPass::~GlUiPass() = default;

// Gives the sprite's picture, rasterising it on first use. The cache is keyed by address, so an
// entry whose sprite has died is rebuilt rather than reused. The result is null when rasterising
// gave no pixels, and that outcome is kept too. The cache owns the texture; callers must not hold
// the pointer beyond the frame.
const GlTexture* GlUiPass::SpriteTexture(const std::shared_ptr<const Sprite>& sp) {
    const Sprite& s = *sp;
    auto& slot = sprites_[&s];
    if (!slot || slot->sprite.expired()) {
        slot = std::make_unique<SpriteTex>();
        slot->sprite = sp;
        // Pictures at twice the nominal size stay sharp on screens up to 2x.
        const int scale = 2;
        // Each side is clamped on its own: a 100 x 600 sprite gets a 200 x 1024 picture, and the
        // widget's quad stretches it back into shape. The lower bound keeps a zero-sized sprite
        // from asking for an empty picture.
        int w = std::clamp(int(s.size.x) * scale, 2, 1024);
        int h = std::clamp(int(s.size.y) * scale, 2, 1024);
        SpritePicture pic;
        if (s.kind == Sprite::Kind::Glyph) {
            if (auto font = Font::Default()) pic = RasterGlyph(*font, s.codepoint, w, h);
        } else {
            // The corner grows with the doubled picture, or it would look half as large on screen;
            // the thickness is passed unscaled.
            pic = RasterShape({ShapeOf(s.shape), w, h, s.corner * float(scale), s.thickness});
        }
        if (!pic.rgba.empty())
            slot->tex = std::make_unique<GlTexture>(pic.width, pic.height, pic.rgba.data(), true);
    }
    return slot->tex.get();
}

void GlUiPass::Draw(GlHud& hud, int width, int height) {
    ++frame_;
    World* w = World::currentOrNull();
    if (w) {
        struct Item {
            int order;
            size_t seq;
            const Graphic* g;
        };
        std::vector<Item> items;
        size_t seq = 0;
        for (const Graphic* g : w->FindObjectsOfType<Graphic>()) {
            if (!g->IsDrawn()) continue;
            const Canvas* c = g->canvas();
            // A widget without a canvas sorts as order 0.
            items.push_back({c ? c->effectiveSortingOrder() : 0, seq++, g});
        }
        // Stability matters: widgets of equal order stay in the order they were found, so the
        // later ones paint over the earlier.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.order < b.order; });
        for (const Item& it : items) {
            Color tint = MaterialTint(it.g->material);
            // A graphic of some other type draws nothing.
            if (auto* img = dynamic_cast<const Image*>(it.g))
                DrawImage(hud, *img, tint);
            else if (auto* raw = dynamic_cast<const RawImage*>(it.g))
                DrawRaw(hud, *raw, tint);
            else if (auto* txt = dynamic_cast<const Text*>(it.g))
                DrawText(hud, *txt, tint);
        }
    }
    // Labels are drawn even without a world, and last so that they cover the widgets. The height
    // is needed to turn their rectangles into the bottom-left coordinates used for the HUD.
    for (const GuiLabel& l : GUI::labels())
        hud.Text(l.text, float(l.style.fontSize), GUI::ToBottomLeft(l.rect, float(height)),
                 HOf(l.style.alignment), VOf(l.style.alignment), l.style.textColor);
    (void)width;
    // A texture last drawn in frame 10 survives frame 130 and is dropped in frame 131; if it is
    // shown again, DrawRaw uploads it anew.
    std::erase_if(raws_, [&](auto& r) { return frame_ - r.second->lastUsed > 120; });
    std::erase_if(sprites_, [](auto& e) { return e.second->sprite.expired(); });
}

void GlUiPass::DrawImage(GlHud& hud, const Image& img, Color tint) {
    const RectTransform* rt = img.rectTransform();
    std::array<Vec3, 4> c = rt->worldCorners();
    Color col = Mul(img.color, tint);
    GLuint tex = 0;
    // Widget colour, material tint and sprite colour multiply together. Without a sprite, or when
    // its picture is empty, tex stays 0.
    if (img.sprite) {
        col = Mul(col, img.sprite->color);
        if (const GlTexture* t = SpriteTexture(img.sprite.asset)) tex = t->id();
    }
    float fill = Clamp01(img.fillAmount);
    if (fill <= 0) return;
    // Partial fill: the left share of the widget, and of its picture.
    Vec2 ll{c[0].x, c[0].y}, ul{c[1].x, c[1].y}, ur{c[2].x, c[2].y}, lr{c[3].x, c[3].y};
    // The right-hand corners slide along the top and bottom edges, so rotated widgets fill
    // correctly too. With a left edge at x = 100, a width of 200 and a fill of 0.25, the quad ends
    // at x = 150 and shows the first quarter of the picture.
    Vec2 ur2 = ul + (ur - ul) * fill, lr2 = ll + (lr - ll) * fill;
    const Vec2 quad[4] = {ll, ul, ur2, lr2};
    hud.Quad(quad, col, tex, {0, 0, fill, 1});
}

void GlUiPass::DrawRaw(GlHud& hud, const RawImage& img, Color tint) {
    if (!img.texture) return;
    GLuint tex = 0;
    if (auto* rt = dynamic_cast<const RenderTexture*>(img.texture.get())) {
        const GlTarget* t = backend_ ? backend_->TargetOf(*rt) : nullptr;
        // Without a backend or a target there is nothing to show, and a depth target is set up for
        // comparison lookups, not for colour.
        if (!t || t->kind() != GlTarget::Kind::Color) return;
        tex = t->texture();
    } else if (auto* t2 = dynamic_cast<const Texture2D*>(img.texture.get())) {
        auto& slot = raws_[t2->id()];
        if (!slot) slot = std::make_unique<RawTex>();
        // Uploads on first use and again only when the version or size has changed, so an
        // unchanged texture costs no transfer.
        if (!slot->tex || slot->version != t2->version() || slot->tex->width() != t2->width() ||
            slot->tex->height() != t2->height()) {
            slot->tex = std::make_unique<GlTexture>(t2->width(), t2->height(), t2->pixels().data(),
                                                    t2->filterMode() != FilterMode::Point,
                                                    t2->wrapMode() == TextureWrapMode::Repeat);
            slot->version = t2->version();
        }
        // Must be set on every draw, reused upload or not, since Draw drops entries by this
        // number.
        slot->lastUsed = frame_;
        tex = slot->tex->id();
    } else {
        return;
    }
    std::array<Vec3, 4> c = img.rectTransform()->worldCorners();
    const Vec2 quad[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
    hud.Quad(quad, Mul(img.color, tint), tex, img.uvRect);
}

void GlUiPass::DrawText(GlHud& hud, const Text& t, Color tint) {
    if (t.text.empty()) return;
    const Canvas* c = t.canvas();
    // Font sizes are in canvas units: size 20 on a canvas scaled by 1.5 is drawn at 30. Text
    // without a canvas keeps its size.
    float scale = c ? c->scaleFactor() : 1;
    hud.Text(t.text, float(t.fontSize) * scale, t.rectTransform()->screenRect(), HOf(t.alignment),
             VOf(t.alignment), Mul(t.color, tint));
}

}  // namespace cv
