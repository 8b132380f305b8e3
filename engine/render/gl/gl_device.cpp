#include "engine/render/gl/gl_device.h"

#include <malloc.h>

#include "engine/render/gl/png.h"

namespace cv {

namespace {

// Mesa's software rasteriser allocates and frees its vertex buffers on every
// draw; with the C library's default thresholds each free handed the top of the
// heap back to the kernel and the next draw faulted it in again (half the
// drawing thread's time with 50 monsters). Keep up to 64 MB of freed heap, and
// take blocks below 16 MB from the heap rather than from fresh mappings.
void KeepFreedHeap() {
    static const bool once = [] {
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 16 << 20);
        return true;
    }();
    (void)once;
}

}  // namespace

GlDevice::GlDevice() : scene_(std::make_unique<GlScenePass>()), hud_(std::make_unique<GlHud>()) {
    KeepFreedHeap();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

GlDevice::~GlDevice() = default;

GlTarget& GlDevice::BindScreen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!screen_ || screen_->width() != width || screen_->height() != height)
        screen_ = std::make_unique<GlTarget>(width, height, GlTarget::Kind::Color, false);
    screen_->Bind();
    glViewport(0, 0, width, height);
    return *screen_;
}

void GlDevice::Clear(Color c, bool depth) {
    glClearColor(c.r, c.g, c.b, c.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

const GlMesh& GlDevice::Mesh(uint64_t key, const std::vector<Vec3>& v, const std::vector<Vec3>& n,
                             const std::vector<uint32_t>& idx) {
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, std::make_unique<GlMesh>(v, n, idx)).first;
    return *it->second;
}

void GlDevice::BlitToWindow(int width, int height) {
    if (!screen_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_->fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen_->width(), screen_->height(), 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlDevice::ReadScreen() const {
    return screen_ ? screen_->ReadRgba() : std::vector<uint8_t>{};
}

bool GlDevice::WriteScreenshot(const std::filesystem::path& file, std::string* error) const {
    if (!screen_) {
        if (error) *error = "nothing drawn yet";
        return false;
    }
    return WritePng(file, screen_->width(), screen_->height(), ReadScreen(), error);
}

bool GlDevice::EncodeScreenshot(std::string& png, std::string* error) const {
    if (!screen_) {
        if (error) *error = "nothing drawn yet";
        return false;
    }
    return EncodePng(screen_->width(), screen_->height(), ReadScreen(), png, error);
}

std::vector<uint8_t> GlDevice::ScreenPng() const {
    return screen_ ? EncodePng(screen_->width(), screen_->height(), ReadScreen())
                   : std::vector<uint8_t>{};
}

}  // namespace cv
