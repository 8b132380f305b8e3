#pragma once
// Pictures a renderer can draw or sample. Textures are plain shared objects
// (std::shared_ptr); a backend keeps its own GPU copy keyed by id() and
// refreshes it when version() changes.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace cv {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
  public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    // Unique for the run; never reused.
    uint64_t id() const { return id_; }
    // Bumps whenever the contents or the sampling settings change.
    uint64_t version() const { return version_; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f);
    TextureWrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode w);
    int anisoLevel() const { return aniso_; }
    void SetAnisoLevel(int level);  // 0..16

    static constexpr int kMaxSize = 8192;

  protected:
    Texture(int width, int height);
    void Touch() { ++version_; }

  private:
    int width_, height_;
    uint64_t id_;
    uint64_t version_ = 1;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    int aniso_ = 1;
};

// A picture in memory, 8-bit RGBA, rows from the bottom up.
class Texture2D : public Texture {
  public:
    // Sizes are clamped to 1..kMaxSize. Starts transparent black.
    Texture2D(int width, int height);

    Color GetPixel(int x, int y) const;    // clamped to the edges
    void SetPixel(int x, int y, Color c);  // outside: ignored
    void Fill(Color c);
    // Marks the pixels as changed (the backend re-uploads).
    void Apply() { Touch(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }

  private:
    std::vector<uint8_t> pixels_;
};

enum class RenderTextureFormat { ARGB32, Depth };

// A target a camera draws into (a shadow map, a mirror). Has no pixels on the
// CPU side; the backend owns the storage.
class RenderTexture : public Texture {
  public:
    // depthBits: 0, 16, 24 or 32 (other values round up to the next one).
    RenderTexture(int width, int height, int depthBits,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    bool useMipMap() const { return mipmaps_; }
    void SetUseMipMap(bool on);

    // Whether the running renderer can draw into this format (always true headless).
    static bool SupportsFormat(RenderTextureFormat f);

  private:
    int depth_;
    RenderTextureFormat format_;
    bool mipmaps_ = false;
};

}  // namespace cv
