#pragma once
// What draws a frame. The null backend draws nothing (headless runs, tests);
// the OpenGL backend implements the same interface.

#include <cstdint>

#include "engine/render/gl.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace cv {

// What drawing the last frame took; all zero for a backend that draws nothing.
struct RenderStats {
    uint64_t drawCalls = 0;
    uint64_t triangles = 0;
    uint64_t culled = 0;  // mesh draws left out, wholly outside their camera's view
    // Building the frame and handing it to the backend, in wall-clock seconds
    // (a diagnostic: nothing in the game reads it).
    double seconds = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual GpuConvention convention() const { return {}; }
    virtual bool SupportsFormat(RenderTextureFormat) const { return true; }
    // False: the render system does not even build frames.
    virtual bool wantsFrames() const { return true; }
    virtual void Render(const RenderFrame& frame) = 0;
    // The last frame drawn to the screen as PNG bytes; empty when there is none.
    virtual std::vector<uint8_t> CaptureScreenPng() const { return {}; }
    // Counts of the last Render (its `seconds` is the render system's to fill).
    virtual RenderStats lastStats() const { return {}; }
    // Still pictures outside the frame (previews): DrawPicture draws `pass` into its colour
    // target at once and reads it back, RGBA8 rows from the bottom up. A backend that cannot
    // (null) says so and returns nothing.
    virtual bool drawsPictures() const { return false; }
    virtual std::vector<uint8_t> DrawPicture(const RenderFrame&, const CameraPass&) { return {}; }
};

class NullRenderBackend : public RenderBackend {
  public:
    // With `collect` off, frames are not built at all (fast headless runs).
    explicit NullRenderBackend(bool collect = true) : collect_(collect) {}
    const char* name() const override { return "null"; }
    bool wantsFrames() const override { return collect_; }
    void Render(const RenderFrame&) override { ++frames_; }
    uint64_t framesRendered() const { return frames_; }

  private:
    bool collect_;
    uint64_t frames_ = 0;
};

}  // namespace cv
