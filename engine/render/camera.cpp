/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * The conversions start from pixelRect, which gives the aspect ratio that both the projection and
 * its inverse, LocalPointAt, use. Public fields may hold unusable values, so the maths reads them
 * through Fov, Near and Far, which bring them into range.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace cv {

CV_REGISTER(Camera, r) {
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("rect", &Camera::rect);
    r.Field("cullingMask", &Camera::cullingMask);
    r.Field("depth", &Camera::depth);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
}

namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> v;
    return v;
}
uint64_t next_serial = 0;
}  // namespace

// Serials start at 1 and grow with each construction, which gives the camera list its order.
Camera::Camera() : serial_(++next_serial) {}

Camera::~Camera() {
    // Erasing here as well as in OnDisable leaves no dangling pointer in the list; erasing an
    // absent camera does nothing.
    std::erase(cameras(), this);
}

void Camera::OnEnable() {
    auto& v = cameras();
    if (std::find(v.begin(), v.end(), this) != v.end()) return;
    // Inserts before the first camera with a higher serial, so re-enabling 2 among 1 and 3 puts it
    // back between them.
    v.insert(std::find_if(v.begin(), v.end(), [&](Camera* c) { return c->serial_ > serial_; }),
             this);
}

void Camera::OnDisable() {
    std::erase(cameras(), this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return cameras();
}

Camera* Camera::main() {
    for (Camera* c : cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::SetReplacementShader(const Shader* shader, std::string tag) {
    replacement_ = shader;
    replacement_tag_ = shader ? std::move(tag) : std::string();
}

float Camera::TargetWidth() const {
    return static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
}
float Camera::TargetHeight() const {
    return static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
}
float Camera::Fov() const {
    // NaN and infinity fall back to 60 before the clamp.
    return std::isfinite(fieldOfView) ? Clamp(fieldOfView, 0.01f, 179.0f) : 60.0f;
}
float Camera::Near() const {
    // Written so that NaN fails the comparison and yields the minimum.
    return nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
}
float Camera::Far() const {
    // With near 0.3 and far 0.1 this gives 0.301.
    return farClipPlane > Near() + 1e-3f ? farClipPlane : Near() + 1e-3f;
}

Rect Camera::pixelRect() const {
    // Clamps the edges, not the size: x -0.25 with width 1 runs from 0 to 0.75, which is 600
    // pixels of an 800 pixel target.
    float x0 = Clamp01(rect.x), x1 = Clamp01(rect.x + rect.width);
    float y0 = Clamp01(rect.y), y1 = Clamp01(rect.y + rect.height);
    float w = TargetWidth(), h = TargetHeight();
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // A half height of 5 at aspect 2 gives a half width of 10.
        float h = std::max(1e-4f, orthographicSize), w = h * aspect();
        return Mat4::Ortho(-w, w, -h, h, Near(), Far());
    }
    return Mat4::Perspective(Fov(), aspect(), Near(), Far());
}

Mat4 Camera::worldToCameraMatrix() const {
    // Camera scale is ignored: a scaled parent must not distort the view.
    Transform* t = transform();
    Mat4 worldToLocal = Mat4::Rotate(t->rotation().Inverse()) * Mat4::Translate(-t->position());
    // Flipping z makes a point 10 units ahead come out at z -10.
    return Mat4::Scale({1, 1, -1}) * worldToLocal;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vec4 clip = projectionMatrix() * Vec4(view, 1.0f);
    float w = clip.w;
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. The z is the view distance with the flip undone,
    // not clip depth.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect p = pixelRect();
    // An empty rectangle yields 0 instead of a division by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f,
            p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::LocalPointAt(Vec3 v) const {
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (orthographic) {
        float h = std::max(1e-4f, orthographicSize);
        return {nx * h * aspect(), ny * h, v.z};
    }
    // At 90 degrees t is 1, so viewport (1, 0.5, 10) with aspect 2 becomes (20, 0, 10).
    float t = std::tan(Fov() * kDeg2Rad * 0.5f);
    return {nx * t * aspect() * v.z, ny * t * v.z, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Transform* t = transform();
    return t->position() + t->rotation() * LocalPointAt(v);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
    Transform* t = transform();
    Vec3 nearPoint = LocalPointAt({v.x, v.y, Near()});
    // Orthographic rays run parallel; perspective rays spread from the camera's position, so the
    // near point itself is the direction.
    Vec3 dir = orthographic ? Vec3::Forward() : nearPoint;
    return Ray(t->position() + t->rotation() * nearPoint, t->rotation() * dir);
}

Ray Camera::ScreenPointToRay(Vec3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace cv
