/*
 * Creates an offscreen framebuffer with the attachments its kind asks for, frees them again, and
 * reads a colour target back to memory. The constructor and ReadRgba bind their own framebuffer
 * and then put back the binding they queried, so the caller's target survives. The constructor
 * does leave its new texture bound to GL_TEXTURE_2D. A current GL context is needed throughout,
 * destruction included.
 */
#include "engine/render/gl/gl_target.h"

#include <algorithm>
#include <stdexcept>

namespace cv {

GlTarget::GlTarget(int width, int height, Kind kind, bool bilinear)
    : w_(std::clamp(width, 1, 8192)), h_(std::clamp(height, 1, 8192)), kind_(kind) {
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is allocated, while GL's default minifying filter expects mipmaps; without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (kind == Kind::Color) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
        glGenRenderbuffers(1, &depth_rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w_, h_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Sampled through sampler2DShadow: bilinear filtering gives 2x2 PCF.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A lookup passes where the reference depth is at most the stored one: against 0.5, 0.4
        // passes and 0.6 fails.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
        // There is no colour attachment to draw to or read from. Both settings belong to the
        // framebuffer, so they must be made while it is bound.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
    // The destructor does not run when a constructor throws, so the names are freed here. For a
    // depth target depth_rb_ is 0, which GL ignores.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteRenderbuffers(1, &depth_rb_);
        glDeleteTextures(1, &tex_);
        glDeleteFramebuffers(1, &fbo_);
        throw std::runtime_error("framebuffer incomplete");
    }
}

GlTarget::~GlTarget() {
    if (depth_rb_) glDeleteRenderbuffers(1, &depth_rb_);
    glDeleteTextures(1, &tex_);
    glDeleteFramebuffers(1, &fbo_);
}

std::vector<uint8_t> GlTarget::ReadRgba() const {
    if (kind_ != Kind::Color) return {};
    std::vector<uint8_t> px(size_t(w_) * size_t(h_) * 4);
    GLint prev = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows must come without padding to fit the buffer; an alignment of 8 would pad odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(prev));
    return px;
}

}  // namespace cv
