#pragma once
// A camera: what is drawn (culling mask), where (viewport rectangle, target
// texture) and how it maps the world onto the picture.
//
// Spaces: the world is left-handed (+Z forward); the camera space of
// worldToCameraMatrix is right-handed with the camera looking down -Z, as
// OpenGL expects, and projectionMatrix maps it to clip space with depth -1..1.
// Viewport points run 0..1 across the camera's rectangle from its bottom left;
// screen points are pixels of the target from its bottom left. The z of both
// is the distance in front of the camera in world units (negative behind).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/enum_codec.h"
#include "engine/render/ray.h"

namespace cv {

class RenderTexture;
class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
CV_NAMED_ENUM(CameraClearFlags, "skybox", "solidColor", "depth", "nothing");

class Camera : public Component {
    CV_COMPONENT(Camera)
  public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;      // vertical, degrees (used clamped to 0.01..179)
    float nearClipPlane = 0.3f;  // world units, > 0
    float farClipPlane = 1000;   // world units, beyond the near plane
    // The normalised viewport on the target. It may reach off the target (a
    // hurt shake moves it by a few hundredths); only the part on the target is
    // drawn, and the projection fits that part.
    Rect rect{0, 0, 1, 1};
    int cullingMask = -1;  // bit n draws layer n; -1 draws everything
    float depth = 0;       // drawing order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    // Draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // Draws every object with `shader` instead of its own. With a tag, only
    // objects whose shader carries that tag are drawn (the backend's business).
    void SetReplacementShader(const Shader* shader, std::string tag);
    const Shader* replacementShader() const { return replacement_; }
    const std::string& replacementTag() const { return replacement_tag_; }

    // The part of `rect` on the target, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    // Width over height of pixelRect (1 when it is empty).
    float aspect() const;

    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    // The point at viewport (x, y), z world units in front of the camera.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through the point (z is ignored).
    Ray ViewportPointToRay(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const {
        return ScreenPointToRay(Vec3{screen.x, screen.y, 0});
    }

    // The first enabled camera tagged "MainCamera", in creation order; null if none.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static const std::vector<Camera*>& allCameras();
    // Creation order, for sorting passes of equal depth.
    uint64_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    // The target's size in pixels.
    float TargetWidth() const;
    float TargetHeight() const;
    float Fov() const;
    float Near() const;
    float Far() const;
    // Camera space with +Z forward (the engine's own handedness).
    Vec3 LocalPointAt(Vec3 viewport) const;

    const Shader* replacement_ = nullptr;
    std::string replacement_tag_;
    uint64_t serial_;
};

}  // namespace cv
