/*
 * Uploads RGBA8 pixels to a GL texture and later replaces them in whole or in part, at a fixed
 * size. Creation, updates and sampling changes leave the texture bound to GL_TEXTURE_2D, so a
 * caller relying on another binding must restore it.
 */
#include "engine/render/gl/gl_texture.h"

#include <algorithm>

namespace cv {

GlTexture::GlTexture(int width, int height, const uint8_t* rgba, bool bilinear, bool repeat)
    : w_(std::max(width, 1)), h_(std::max(height, 1)) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetSampling(bilinear, repeat);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &id_);
}

void GlTexture::SetSampling(bool bilinear, bool repeat) {
    glBindTexture(GL_TEXTURE_2D, id_);
    GLint f = bilinear ? GL_LINEAR : GL_NEAREST;
    GLint w = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

void GlTexture::Update(const uint8_t* rgba) {
    Update(0, 0, w_, h_, rgba);
}

// `rgba` holds just the rectangle, w * h * 4 bytes, with y counted from the first uploaded row. A
// rectangle reaching outside the texture is a GL error and changes no pixels.
void GlTexture::Update(int x, int y, int w, int h, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace cv
