#pragma once
// The GL side of the desktop front end: every frame is drawn into an offscreen
// picture of the window's size (so screenshots and tests read exactly what was
// drawn, shown or not), then copied to the window. Needs a current GL 3.3
// core context for its whole life.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_hud.h"
#include "engine/render/gl/gl_mesh.h"
#include "engine/render/gl/gl_scene.h"
#include "engine/render/gl/gl_target.h"

namespace cv {

class GlDevice {
  public:
    GlDevice();
    ~GlDevice();

    // The screen picture, remade when the size changes, bound for drawing.
    GlTarget& BindScreen(int width, int height);
    GlTarget* screen() { return screen_.get(); }
    // Clears the bound target's colour (and depth) in the current viewport.
    static void Clear(Color c, bool depth = true);

    GlScenePass& scene() { return *scene_; }
    GlHud& hud() { return *hud_; }

    // The GPU copy of a mesh, made on first use of `key`.
    const GlMesh& Mesh(uint64_t key, const std::vector<Vec3>& vertices,
                       const std::vector<Vec3>& normals, const std::vector<uint32_t>& indices);
    void ForgetMesh(uint64_t key) { meshes_.erase(key); }

    // Copies the screen picture into the current window's back buffer,
    // stretched to w x h.
    void BlitToWindow(int width, int height);
    // The screen picture, RGBA rows bottom up.
    std::vector<uint8_t> ReadScreen() const;
    // The screen picture as PNG bytes; false with the reason when nothing was drawn.
    bool EncodeScreenshot(std::string& png, std::string* error = nullptr) const;
    // To a path the user chose, under UserOutput's rules.
    bool WriteScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;
    // The screen picture as PNG bytes; empty before anything was drawn.
    std::vector<uint8_t> ScreenPng() const;

  private:
    std::unique_ptr<GlTarget> screen_;
    std::unique_ptr<GlScenePass> scene_;
    std::unique_ptr<GlHud> hud_;
    std::unordered_map<uint64_t, std::unique_ptr<GlMesh>> meshes_;
};

}  // namespace cv
