#pragma once
// The HUD pass: every drawn widget of the running world's canvases (images
// with their sprites, texts, raw images; sliders, toggles and scroll bars are
// made of those), by canvas sorting order then hierarchy order, and then the
// immediate-mode labels over everything.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/math.h"

namespace cv {

class GlHud;
class GlRenderBackend;
class GlTexture;
class Image;
class RawImage;
class Text;
struct Sprite;

class GlUiPass {
  public:
    // `backend` resolves render textures shown by raw images (may be null).
    explicit GlUiPass(const GlRenderBackend* backend = nullptr);
    ~GlUiPass();

    void Draw(GlHud& hud, int width, int height);
    // Sprite pictures made so far (each sprite is rasterised once per size).
    size_t spritePictures() const { return sprites_.size(); }

  private:
    struct SpriteTex;
    struct RawTex;
    void DrawImage(GlHud& hud, const Image& img, Color tint);
    void DrawRaw(GlHud& hud, const RawImage& img, Color tint);
    void DrawText(GlHud& hud, const Text& t, Color tint);
    const GlTexture* SpriteTexture(const std::shared_ptr<const Sprite>& s);

    const GlRenderBackend* backend_;
    std::map<const Sprite*, std::unique_ptr<SpriteTex>> sprites_;
    std::map<uint64_t, std::unique_ptr<RawTex>> raws_;
    uint64_t frame_ = 0;
};

}  // namespace cv
