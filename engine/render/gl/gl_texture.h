#pragma once
// An RGBA8 texture made from CPU pixels (rows bottom up).

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace cv {

class GlTexture {
  public:
    GlTexture(int width, int height, const uint8_t* rgba, bool bilinear = true,
              bool repeat = false);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Same size; rows bottom up.
    void Update(const uint8_t* rgba);
    void Update(int x, int y, int w, int h, const uint8_t* rgba);
    void SetSampling(bool bilinear, bool repeat);
    GLuint id() const { return id_; }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    GLuint id_ = 0;
    int w_, h_;
};

}  // namespace cv
