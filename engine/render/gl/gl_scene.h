#pragma once
// The 3D pass: lit meshes (one directional light, linear fog, the shadow map),
// camera-facing line ribbons, billboard particles, and the depth-only pass
// that fills a shadow map. The caller binds the target, sets the viewport and
// clears.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl/gl_mesh.h"
#include "engine/render/gl/gl_program.h"

namespace cv {

enum class GlShading { Lit, Unlit };

struct GlDrawItem {
    const GlMesh* mesh = nullptr;
    Mat4 model;
    Color color = Color::White();
    // 0..1 share of the surface eaten away (monsters after death); <= 0 is whole.
    float dissolve = 0;
    // 0..1: 1 is the material's colour, 0 its hurt (reddened) look.
    float life = 1;
    bool receiveShadows = true;
    GlShading shading = GlShading::Lit;
};

struct GlLineItem {
    std::vector<Vec3> points;  // world space
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::White(), endColor = Color::White();
};

struct GlBillboardItem {
    Vec3 position;
    float size = 1;      // world units across
    float rotation = 0;  // degrees about the view axis
    Color color = Color::White();
};

struct GlView {
    Mat4 view;        // world to camera (right-handed, looking down -Z)
    Mat4 projection;  // OpenGL clip space
};

struct GlLighting {
    Vec3 lightDirection{0.3f, -1, 0.5f};  // where the light travels, world space
    Color lightColor = Color::White();
    float intensity = 1;
    Color ambient{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0, fogEnd = 300;  // world units from the camera
    // A depth texture and the matrix from world space to its clip space.
    GLuint shadowMap = 0;
    Mat4 shadowMatrix;
    float shadowStrength = 0.6f;  // share of direct light a shadow removes
};

// Mesh draws are batched: the lit pass draws each run of items that share a
// mesh, a shading and a winding with one instanced call (colour, dissolve,
// life and shadow receiving go per instance), the depth pass one call per
// mesh; items whose bounds lie outside the view volume are left out.
class GlScenePass {
  public:
    GlScenePass();
    ~GlScenePass();

    // Opaque items first, then the translucent ones (alpha < 1) far to near.
    void Draw(const GlView& v, const GlLighting& l, const std::vector<GlDrawItem>& draws);
    void DrawLines(const GlView& v, const GlLighting& l, const std::vector<GlLineItem>& lines);
    void DrawBillboards(const GlView& v, const GlLighting& l,
                        const std::vector<GlBillboardItem>& items);
    // Depth only, with a slope bias against self-shadowing.
    void DrawDepth(const GlView& v, const std::vector<GlDrawItem>& draws);

    // Triangles of a ribbon through `line` facing a camera at `eye` (exposed for tests).
    static void BuildRibbon(const GlLineItem& line, Vec3 eye, std::vector<GlVertex>& out);

  private:
    // What one lit instance hands the shader (attributes 4 to 12).
    struct LitInstance {
        float model[16];
        float normal[9];  // the inverse transpose's upper 3 x 3, by column
        float color[4];
        float params[3];  // dissolve, life, receives shadows
    };
    void SetFog(const GlProgram& p, const GlLighting& l) const;
    void DrawLit(const std::vector<const GlDrawItem*>& items, bool group);
    void UploadInstances(const void* data, size_t bytes);

    std::unique_ptr<GlProgram> lit_, litDissolve_, depth_, vertexColor_;
    GLuint instances_ = 0;  // the per-instance buffer, refilled for every draw list
    std::vector<LitInstance> lit_instances_;
    std::unique_ptr<GlDynamicMesh> dynamic_;
    std::vector<GlVertex> scratch_;
};

// Camera position in world space from a view matrix.
Vec3 EyeOf(const Mat4& view);

}  // namespace cv
