#pragma once
// An offscreen framebuffer: a colour texture (RGBA8) with a depth buffer, or a
// depth texture alone (shadow maps, read with a comparison sampler).

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace cv {

class GlTarget {
  public:
    enum class Kind { Color, Depth };
    // Sizes are clamped to 1..8192. Bilinear or nearest sampling, clamped edges.
    GlTarget(int width, int height, Kind kind, bool bilinear = true);
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Binds the framebuffer for drawing (the viewport is the caller's).
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    GLuint fbo() const { return fbo_; }
    GLuint texture() const { return tex_; }
    int width() const { return w_; }
    int height() const { return h_; }
    Kind kind() const { return kind_; }

    // RGBA8 rows from the bottom up (colour targets only; empty for depth).
    std::vector<uint8_t> ReadRgba() const;

  private:
    int w_, h_;
    Kind kind_;
    GLuint fbo_ = 0, tex_ = 0, depth_rb_ = 0;
};

}  // namespace cv
