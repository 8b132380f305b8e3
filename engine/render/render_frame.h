#pragma once
// One frame as the drawing backend sees it: a pass per camera in drawing
// order, each with the draws its culling mask lets through. Pointers stay
// valid only during RenderBackend::Render.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace cv {

class Material;
class Mesh;
class RenderTexture;
class Shader;
struct PropertyBlock;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 localToWorld;
    Color color = Color::White();  // multiplies the material's main colour
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

struct LineItem {
    std::vector<Vec3> points;  // world space
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    const Material* material = nullptr;
    int layer = 0;
};

// Camera-facing quads (particles).
struct BillboardItem {
    Vec3 position;
    float size = 1;
    float rotation = 0;  // degrees about the view axis
    Color color = Color::White();
    const Material* material = nullptr;
    int layer = 0;
};

struct LightItem {
    LightType type = LightType::Directional;
    Vec3 position, direction;
    Color color = Color::White();
    float intensity = 1, range = 10;
    LightShadows shadows = LightShadows::None;
};

struct CameraPass {
    const Camera* camera = nullptr;
    Mat4 view;        // world to camera (right-handed, looking down -Z)
    Mat4 projection;  // converted to the backend's convention
    Rect pixelRect;
    RenderTexture* target = nullptr;  // null: the screen
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    const Shader* replacement = nullptr;
    std::string replacementTag;
    uint32_t cullingMask = ~0u;
    std::vector<DrawItem> draws;
    std::vector<LineItem> lines;
    std::vector<BillboardItem> billboards;

    bool Draws(int layer) const {
        return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u);
    }
};

struct FogState {
    bool on = false;
    Color color;
    float start = 0, end = 300;
};

struct RenderFrame {
    uint64_t frame = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<CameraPass> passes;
    std::vector<LightItem> lights;
    FogState fog;
    Color ambient;
    const PropertyBlock* globals = nullptr;  // Shader's global values
};

}  // namespace cv
