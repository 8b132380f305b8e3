#pragma once
// The OpenGL drawing backend: draws each RenderFrame into the device's screen
// picture. Passes into render textures go first (so a shadow map is ready for
// the cameras that read it in the same frame), then the screen passes by
// camera depth, then the overlays (the HUD pass). Particle systems on layers a
// camera draws come out as soft billboards; meshes under an Animator are
// drawn in its procedural pose (procedural_pose.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_backend.h"

namespace cv {

class GlDevice;
class GlHud;
class GlTarget;
struct GlDrawItem;
struct GlLighting;
struct GlView;
class Mesh;
class ParticleSystem;

class GlRenderBackend : public RenderBackend {
  public:
    // `device` must outlive the backend and stay on the current context.
    explicit GlRenderBackend(GlDevice& device);
    ~GlRenderBackend() override;

    const char* name() const override { return "gl"; }
    bool SupportsFormat(RenderTextureFormat) const override { return true; }
    void Render(const RenderFrame& frame) override;
    std::vector<uint8_t> CaptureScreenPng() const override;
    // Every draw call of the frame: the passes, lines, particles and overlays.
    RenderStats lastStats() const override { return stats_; }
    bool drawsPictures() const override { return true; }
    std::vector<uint8_t> DrawPicture(const RenderFrame& frame, const CameraPass& pass) override;

    // Drawn over the scene, in the order added, into a screen of w x h pixels.
    using Overlay = std::function<void(GlHud& hud, int width, int height)>;
    int AddOverlay(Overlay o);
    void RemoveOverlay(int id);

    GlDevice& device() { return device_; }
    // The GPU side of a render texture, or null before it was first drawn into.
    const GlTarget* TargetOf(const RenderTexture& t) const;
    // Frames drawn so far.
    uint64_t framesRendered() const { return frames_; }

  private:
    struct Target;
    GlTarget& TargetFor(const RenderTexture& t);
    void DrawPass(const RenderFrame& f, const CameraPass& p);
    void Clear(const CameraPass& p, bool depthOnly);
    std::vector<GlDrawItem> DrawItemsOf(const CameraPass& p, bool depthOnly);
    GlLighting LightingOf(const RenderFrame& f, const CameraPass& p) const;
    void DrawLinesAndBillboards(const CameraPass& p, const GlView& view, const GlLighting& light);
    void Evict();
    // Draw matrices moved by animator poses, by mesh: (as collected, as drawn).
    void PosesFromAnimators();

    GlDevice& device_;
    std::unordered_map<uint64_t, std::unique_ptr<Target>> targets_;
    std::unordered_map<uint64_t, uint64_t> meshUse_;  // mesh id -> last frame drawn
    std::vector<std::pair<int, Overlay>> overlays_;
    std::vector<ParticleSystem*> particles_;  // this frame's, drawn as billboards
    std::unordered_map<const Mesh*, std::vector<std::pair<Mat4, Mat4>>> posed_;
    int nextOverlay_ = 1;
    uint64_t frames_ = 0;
    RenderStats stats_;
};

}  // namespace cv
