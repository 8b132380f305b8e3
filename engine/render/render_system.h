#pragma once
// Builds each frame's picture description and hands it to the backend: one
// pass per enabled camera (by depth, then creation order) with the renderers
// whose layer its culling mask draws, the lights, fog and global shader values.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_backend.h"

namespace cv {

class RenderSystem : public WorldSystem {
  public:
    RenderSystem();
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    RenderBackend& backend() { return *backend_; }
    const RenderBackend& backend() const { return *backend_; }

    // Extra draws for each pass after the renderers' own (particles).
    using Collector = std::function<void(const Camera&, CameraPass&)>;
    int AddCollector(Collector c);
    void RemoveCollector(int id);

    void OnInput() override;
    void OnRender() override;
    void OnSceneUnload() override;
    // Applies the new scene's fog and ambient light (a bad section is logged and
    // the defaults stay).
    void OnSceneLoaded() override;

    // The frame built last (empty when the backend wants none).
    const RenderFrame& lastFrame() const { return frame_; }
    // The backend's counts of the last frame and the time building and drawing it took.
    RenderStats lastStats() const;
    void BuildFrame(RenderFrame& out) const;

  private:
    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::pair<int, Collector>> collectors_;
    int next_collector_ = 1;
    RenderFrame frame_;
    double seconds_ = 0;
};

}  // namespace cv
