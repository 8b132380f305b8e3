/*
 * Holds the CPU side of textures: sizes, sampling settings, pixel bytes and the version number
 * that tells a backend to refresh its copy. Settings and Fill raise the version themselves, while
 * SetPixel does not, so a run of pixel writes must end with Apply.
 */
#include "engine/render/texture.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace cv {

namespace {
// Raised before use, so the first texture gets 1 and 0 is never handed out at the start.
uint64_t next_texture_id = 0;
int ClampSize(int v) {
    return ClampInt(v, 1, Texture::kMaxSize);
}
uint8_t Byte(float v) {
    // Rounds to nearest: 0.5 becomes 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(ClampSize(width)), height_(ClampSize(height)), id_(++next_texture_id) {}

void Texture::SetFilterMode(FilterMode f) {
    if (f != filter_) Touch();
    filter_ = f;
}

void Texture::SetWrapMode(TextureWrapMode w) {
    if (w != wrap_) Touch();
    wrap_ = w;
}

void Texture::SetAnisoLevel(int level) {
    // Clamped before the comparison, so asking for 20 on a texture already at 16 causes no
    // refresh.
    level = ClampInt(level, 0, 16);
    if (level != aniso_) Touch();
    aniso_ = level;
}

// The buffer is sized from the clamped width and height, not the arguments, so it matches the
// bounds GetPixel and SetPixel use.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<size_t>(this->width()) * this->height() * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
    x = ClampInt(x, 0, width() - 1);
    y = ClampInt(y, 0, height() - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width() + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width() + x) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

void Texture2D::Fill(Color c) {
    const uint8_t px[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        for (int k = 0; k < 4; ++k) pixels_[i + k] = px[k];
    Touch();
}

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(width, height), format_(format) {
    // For example 1 gives 16, 20 gives 24, 40 gives 32, and a negative value gives 0.
    depth_ = depthBits <= 0 ? 0 : depthBits <= 16 ? 16 : depthBits <= 24 ? 24 : 32;
}

void RenderTexture::SetUseMipMap(bool on) {
    if (on != mipmaps_) Touch();
    mipmaps_ = on;
}

bool RenderTexture::SupportsFormat(RenderTextureFormat f) {
    World* w = World::currentOrNull();
    RenderSystem* rs = w ? w->GetSystem<RenderSystem>() : nullptr;
    return rs ? rs->backend().SupportsFormat(f) : true;
}

}  // namespace cv
