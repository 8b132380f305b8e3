/*
 * Draws a pass's meshes, lines and billboards with programs compiled once in the constructor. Draw
 * culls the meshes and splits them into opaque and see-through, and DrawLit packs them into
 * per-instance records and issues one instanced draw per run; DrawDepth does the same with just a
 * matrix per item. DrawLines and DrawBillboards build camera-facing triangles on the CPU and send
 * them through one dynamic mesh. The instance buffer and the scratch vertices are refilled by each
 * call that uses them, so nothing in them outlives a call. Blended geometry tests against depth
 * already written, so opaque meshes have to be drawn first.
 */
#include "engine/render/gl/gl_scene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace cv {

namespace {

// The lit program comes in two: with DISSOLVE for items being eaten away, and
// without, whose fragments the rasteriser can reject by depth before shading.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec3 iParams;  // dissolve, life, receives shadows
uniform mat4 uView;
uniform mat4 uProj;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
#ifdef DISSOLVE
out vec3 vLocal;
#endif
out float vDepth;
out vec4 vShadow;
flat out vec4 vColor;
flat out vec3 vParams;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vNormal = iNormalMatrix * aNormal;
#ifdef DISSOLVE
    vLocal = aPos;
#endif
    vColor = iColor;
    vParams = iParams;
    vec4 v = uView * w;
    vDepth = -v.z;
    vShadow = uShadowMatrix * w;
    gl_Position = uProj * v;
}
)";

// Dissolving cuts the mesh into cells 1/24 of a unit wide and discards a cell whose hash is below
// the dissolve amount, so at 0.25 about a quarter are gone. The shadow bias grows as the surface
// turns from the light, from 0.0015 face on to 0.0055 edge on. Points outside the shadow map count
// as lit. Life 0 cuts green and blue to 0.3 of their value, and life 1 leaves the colour alone.
// Fog is linear in view depth: with start 10 and end 50, depth 30 gives an even mix.
const char* kLitFs = R"(
in vec3 vNormal;
#ifdef DISSOLVE
in vec3 vLocal;
#endif
in float vDepth;
in vec4 vShadow;
flat in vec4 vColor;
flat in vec3 vParams;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
#ifdef DISSOLVE
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
#endif
void main() {
#ifdef DISSOLVE
    if (vParams.x > 0.0 && Hash(floor(vLocal * 24.0)) < vParams.x) discard;
#endif
    vec3 c = vColor.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float direct = max(dot(n, -uLightDir), 0.0);
        if (uShadowOn == 1 && vParams.z > 0.5) {
            vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
            if (all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
                float bias = 0.0015 + 0.004 * (1.0 - direct);
                float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
                direct *= 1.0 - uShadowStrength * (1.0 - lit);
            }
        }
        c *= uAmbient + uLightColor * direct;
    }
    c = mix(c * vec3(1.0, 0.3, 0.3), c, clamp(vParams.y, 0.0, 1.0));
    if (uFogOn == 1) {
        float f = clamp((uFogEnd - vDepth) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        c = mix(uFogColor, c, f);
    }
    fragColor = vec4(c, vColor.a);
}
)";

// The matrix arrives already multiplied out per instance, so this program has no uniforms to set.
// It fills attributes 4 to 7, one column each.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iMvp;
void main() { gl_Position = iMvp * vec4(aPos, 1.0); }
)";

// No colour is written; the rasteriser's own depth is the whole result.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Lines and particles: vertex colours; uSoft rounds a quad into a soft disc.
const char* kVertexColorVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 v = uView * vec4(aPos, 1.0);
    vDepth = -v.z;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * v;
}
)";

// The soft disc has r = 0 at the quad's centre and 1 where the circle touches its sides. Alpha
// stays full up to r = 0.6, where (1 - 0.6) * 2.5 = 1, then falls to 0 at r = 1; the corners
// beyond are discarded.
const char* kVertexColorFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform int uSoft;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uSoft == 1) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - r) * 2.5, 0.0, 1.0);
        if (c.a <= 0.0) discard;
    }
    if (uFogOn == 1) {
        float f = clamp((uFogEnd - vDepth) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// Determinant of the upper 3x3 part, leaving out the translation. Its sign tells whether the
// matrix mirrors: a scale of (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and is only a half
// turn.
float Det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// The first three entries of a row. In a view matrix without scale, rows 0 and 1 are the camera's
// right and up directions in world space.
Vec3 RowOf(const Mat4& m, int r) {
    return {m.at(r, 0), m.at(r, 1), m.at(r, 2)};
}

// GLSL wants #version ahead of everything but comments and blank space, so the defines go between
// it and the body.
std::string Lit(const char* defines, const char* body) {
    return std::string("#version 330 core\n") + defines + body;
}

// Per-instance attribute `loc` (one per draw of the instance, not per vertex).
void InstanceAttribute(GLuint loc, int size, GLsizei stride, size_t offset) {
    // The pointer call records the buffer bound to GL_ARRAY_BUFFER in the vertex array bound at
    // that moment, so both must be bound before this is called.
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(loc, 1);
}

// False when the mesh's bounds, taken to clip space by `mvp`, lie wholly
// beyond one side of the view volume (so not one pixel could be drawn).
bool Visible(const Mat4& mvp, const GlMesh& mesh) {
    const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    // Each flag needs just one corner on the inner side of its plane. The test errs towards
    // drawing: a box near a corner of the volume can pass all six planes and still be out of
    // sight, but a box in view is not dropped.
    bool in[6] = {};  // some corner on the inner side of: -x, +x, -y, +y, near, far
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z. Comparing
        // with w before any division also keeps corners behind the camera usable.
        Vec4 c = mvp * Vec4{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1};
        // A little slack, so rounding never takes away an edge that shows.
        const float w = c.w + 1e-4f * std::abs(c.w) + 1e-5f;
        in[0] |= c.x >= -w;
        in[1] |= c.x <= w;
        in[2] |= c.y >= -w;
        in[3] |= c.y <= w;
        in[4] |= c.z >= -w;
        in[5] |= c.z <= w;
    }
    return in[0] && in[1] && in[2] && in[3] && in[4] && in[5];
}

GlVertex V(Vec3 p, float u, float v, Color c) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
}

// Splits the quad along a-c, so the corners must be given in order round the outline.
void Quad(std::vector<GlVertex>& out, const GlVertex& a, const GlVertex& b, const GlVertex& c,
          const GlVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

// The camera sits at the origin of view space, so taking the origin back through the inverse gives
// its world position.
Vec3 EyeOf(const Mat4& view) {
    return view.Inverse().MultiplyPoint3x4(Vec3{});
}

// Compiling needs a current GL context, and a failing stage throws out of this constructor. The
// buffer is created last, after everything that can throw on a shader error.
GlScenePass::GlScenePass()
    : lit_(std::make_unique<GlProgram>("lit", Lit("", kLitVs).c_str(), Lit("", kLitFs).c_str())),
      litDissolve_(std::make_unique<GlProgram>("lit, dissolving",
                                               Lit("#define DISSOLVE\n", kLitVs).c_str(),
                                               Lit("#define DISSOLVE\n", kLitFs).c_str())),
      depth_(std::make_unique<GlProgram>("depth", kDepthVs, kDepthFs)),
      vertexColor_(std::make_unique<GlProgram>("vertex colour", kVertexColorVs, kVertexColorFs)),
      dynamic_(std::make_unique<GlDynamicMesh>()) {
    glGenBuffers(1, &instances_);
    // A sampler's texture unit is stored in the program, so setting it once is enough. Unit 1 must
    // match the GL_TEXTURE1 that Draw binds the shadow map to.
    for (const GlProgram* p : {lit_.get(), litDissolve_.get()}) {
        p->Use();
        p->Set("uShadowMap", 1);
    }
    glUseProgram(0);
}

GlScenePass::~GlScenePass() {
    glDeleteBuffers(1, &instances_);
}

// The program must already be in use, as the setters write to the current one.
void GlScenePass::SetFog(const GlProgram& p, const GlLighting& l) const {
    p.Set("uFogOn", l.fog ? 1 : 0);
    p.Set("uFogColor", Vec3{l.fogColor.r, l.fogColor.g, l.fogColor.b});
    p.Set("uFogStart", l.fogStart);
    p.Set("uFogEnd", l.fogEnd);
}

void GlScenePass::Draw(const GlView& v, const GlLighting& l, const std::vector<GlDrawItem>& draws) {
    if (draws.empty()) return;
    Vec3 dir = l.lightDirection.Normalized();
    // A normalised direction has squared length 1, so a value below 0.5 means there was no usable
    // direction; the light then shines straight down.
    if (dir.SqrLength() < 0.5f) dir = Vec3::Down();
    // Uniforms belong to a program, and DrawLit may switch between the two from run to run, so
    // both get the full set.
    for (const GlProgram* lit : {lit_.get(), litDissolve_.get()}) {
        const GlProgram& p = *lit;
        p.Use();
        p.Set("uView", v.view);
        p.Set("uProj", v.projection);
        p.Set("uLightDir", dir);
        p.Set("uLightColor",
              Vec3{l.lightColor.r, l.lightColor.g, l.lightColor.b} * std::max(l.intensity, 0.0f));
        p.Set("uAmbient", Vec3{l.ambient.r, l.ambient.g, l.ambient.b});
        p.Set("uShadowMatrix", l.shadowMatrix);
        p.Set("uShadowStrength", Clamp01(l.shadowStrength));
        p.Set("uShadowOn", l.shadowMap ? 1 : 0);
        SetFog(p, l);
    }
    // With no shadow map this binds texture 0, and uShadowOn keeps the shader from sampling it.
    // Unit 0 is made active again for code that binds textures without choosing a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, l.shadowMap);
    glActiveTexture(GL_TEXTURE0);

    const Mat4 vp = v.projection * v.view;
    std::vector<const GlDrawItem*> opaque, clear;
    for (const GlDrawItem& d : draws) {
        if (!d.mesh) continue;
        if (!Visible(vp * d.model, *d.mesh)) {
            ++GlCounts().culled;
            continue;
        }
        (d.color.a < 0.999f ? clear : opaque).push_back(&d);
    }
    // Distance is measured to each item's origin, not its nearest point. The stable sort keeps
    // items at equal distance in the order they came, so they do not swap from frame to frame.
    Vec3 eye = EyeOf(v.view);
    std::stable_sort(clear.begin(), clear.end(), [&](const GlDrawItem* a, const GlDrawItem* b) {
        Vec3 pa = a->model.MultiplyPoint3x4(Vec3{}), pb = b->model.MultiplyPoint3x4(Vec3{});
        return Vec3::Distance(pa, eye) > Vec3::Distance(pb, eye);
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Opaque items in any order (the depth test sorts them out); see-through
    // ones blend far to near, so only neighbours in that order share a draw.
    DrawLit(opaque, true);
    if (!clear.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through items still test depth but do not write it, so one cannot hide another drawn
        // after it. The mask has to go back on, since glClear obeys it too and would leave the
        // depth buffer uncleared.
        glDepthMask(GL_FALSE);
        DrawLit(clear, false);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Lines and billboards set no culling state of their own, and their quads may wind either way,
    // so culling is left off.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// One instanced draw per run of items that share a mesh, a shading and a
// winding; `group` gathers all such items first (in the order they came).
void GlScenePass::DrawLit(const std::vector<const GlDrawItem*>& items, bool group) {
    if (items.empty()) return;
    struct Run {
        const GlMesh* mesh;
        GlShading shading;
        bool mirrored, dissolving;
        std::vector<const GlDrawItem*> items;
    };
    std::vector<Run> runs;
    for (const GlDrawItem* d : items) {
        const bool mirrored = Det3(d->model)<0, dissolving = d->dissolve> 0;
        auto same = [&](const Run& r) {
            return r.mesh == d->mesh && r.shading == d->shading && r.mirrored == mirrored &&
                   r.dissolving == dissolving;
        };
        // Grouping searches all runs for a match; otherwise only the last run may grow. Items with
        // meshes A, B, A become two runs when grouped and three when not, which keeps the blending
        // order.
        auto it = group ? std::find_if(runs.begin(), runs.end(), same)
                        : (runs.empty() || !same(runs.back()) ? runs.end() : runs.end() - 1);
        if (it == runs.end()) {
            runs.push_back({d->mesh, d->shading, mirrored, dissolving, {}});
            it = runs.end() - 1;
        }
        it->items.push_back(d);
    }
    lit_instances_.clear();
    // Records are written run by run, so each run's instances lie next to each other in the
    // buffer.
    for (const Run& r : runs)
        for (const GlDrawItem* d : r.items) {
            LitInstance& in = lit_instances_.emplace_back();
            std::copy(d->model.m, d->model.m + 16, in.model);
            // Normals take the inverse transpose, so non-uniform scales keep them square.
            const Mat4 n = d->model.Inverse().Transposed();
            // The matrix is stored by columns, so skipping elements 3, 7 and 11 leaves the upper
            // 3x3 part.
            const float n3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5],
                                 n.m[6], n.m[8], n.m[9], n.m[10]};
            std::copy(n3, n3 + 9, in.normal);
            const float c[4] = {d->color.r, d->color.g, d->color.b, d->color.a};
            std::copy(c, c + 4, in.color);
            in.params[0] = d->dissolve;
            in.params[1] = d->life;
            in.params[2] = d->receiveShadows ? 1.0f : 0.0f;
        }
    // One upload serves all the runs; the loop below only moves the offsets.
    UploadInstances(lit_instances_.data(), lit_instances_.size() * sizeof(LitInstance));
    size_t first = 0;
    for (const Run& r : runs) {
        const GlProgram& p = r.dissolving ? *litDissolve_ : *lit_;
        p.Use();
        // Outward faces wind clockwise on screen; a mirroring scale turns them over.
        glFrontFace(r.mirrored ? GL_CCW : GL_CW);
        p.Set("uUnlit", r.shading == GlShading::Unlit ? 1 : 0);
        r.mesh->Bind();
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // The start of a run is given through the attribute offsets: after a first run of 3 items,
        // the second reads from record 3. The attributes must therefore be set again for each run.
        const size_t base = first * sizeof(LitInstance);
        const auto stride = GLsizei(sizeof(LitInstance));
        // A mat4 attribute takes four locations, one per column of 16 bytes, and the mat3 after it
        // takes three of 12 bytes.
        for (GLuint c = 0; c < 4; ++c)
            InstanceAttribute(4 + c, 4, stride, base + offsetof(LitInstance, model) + c * 16);
        for (GLuint c = 0; c < 3; ++c)
            InstanceAttribute(8 + c, 3, stride, base + offsetof(LitInstance, normal) + c * 12);
        InstanceAttribute(11, 4, stride, base + offsetof(LitInstance, color));
        InstanceAttribute(12, 3, stride, base + offsetof(LitInstance, params));
        r.mesh->DrawInstances(int(r.items.size()));
        first += r.items.size();
    }
}

void GlScenePass::DrawDepth(const GlView& v, const std::vector<GlDrawItem>& draws) {
    const Mat4 vp = v.projection * v.view;
    // By mesh and winding: depth alone comes out the same in any order.
    struct Run {
        const GlMesh* mesh;
        bool mirrored;
        std::vector<Mat4> mvps;
    };
    std::vector<Run> runs;
    for (const GlDrawItem& d : draws) {
        // At dissolve 1 the lit shader discards every fragment, since its hash stays below 1, so
        // such an item leaves no depth either.
        if (!d.mesh || d.dissolve >= 1) continue;
        const Mat4 mvp = vp * d.model;
        if (!Visible(mvp, *d.mesh)) {
            ++GlCounts().culled;
            continue;
        }
        const bool mirrored = Det3(d.model) < 0;
        auto it = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
            return r.mesh == d.mesh && r.mirrored == mirrored;
        });
        if (it == runs.end()) it = runs.insert(runs.end(), {d.mesh, mirrored, {}});
        it->mvps.push_back(mvp);
    }
    // With nothing to draw, this returns before any GL state is changed.
    if (runs.empty()) return;
    std::vector<Mat4> all;
    for (const Run& r : runs) all.insert(all.end(), r.mvps.begin(), r.mvps.end());
    UploadInstances(all.data(), all.size() * sizeof(Mat4));

    depth_->Use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Pushes the stored depth slightly away from the viewer, more so on steep faces, so a surface
    // compared with its own depth does not shadow itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glCullFace(GL_BACK);
    size_t first = 0;
    for (const Run& r : runs) {
        // A closed surface's nearest depth is on a face turned to the light.
        if (r.mesh->closed()) {
            glEnable(GL_CULL_FACE);
            glFrontFace(r.mirrored ? GL_CCW : GL_CW);
        } else {
            // An open surface may turn only its back to the light, so both sides are drawn.
            glDisable(GL_CULL_FACE);
        }
        r.mesh->Bind();
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        for (GLuint c = 0; c < 4; ++c)
            InstanceAttribute(4 + c, 4, GLsizei(sizeof(Mat4)), first * sizeof(Mat4) + c * 16);
        // The same vertex array may have been used by DrawLit, which leaves 8 to 12 enabled with
        // offsets meant for its larger records. The buffer now holds only matrices, so those
        // arrays could read past its end.
        for (GLuint a = 8; a <= 12; ++a) glDisableVertexAttribArray(a);
        r.mesh->DrawInstances(int(r.mvps.size()));
        first += r.mvps.size();
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Replaces the whole content, so a caller must pack all its runs into one upload. The buffer stays
// bound to GL_ARRAY_BUFFER.
void GlScenePass::UploadInstances(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // A fresh store each time: the driver need not wait for the last pass's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

// Turns a polyline into one quad per segment, widened at right angles to both the line and the
// direction to the eye so that it faces the camera. Fewer than two points add nothing.
void GlScenePass::BuildRibbon(const GlLineItem& line, Vec3 eye, std::vector<GlVertex>& out) {
    std::vector<Vec3> pts = line.points;
    // Repeating the first point adds the closing segment. Two points are left open, as closing
    // them would only draw the same segment twice.
    if (line.loop && pts.size() > 2) pts.push_back(pts.front());
    size_t n = pts.size();
    if (n < 2) return;
    // Total length, so width and colour blend along the line, not by point count.
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
    // When all points coincide the length is 0; dividing by 1 instead keeps the blend factors at
    // 0.
    float total = along.back() > 0 ? along.back() : 1;
    auto side = [&](size_t i) {
        // An inner point takes the direction between its two neighbours, and an end point that of
        // its only segment. With 3 points, i = 1 uses pts[2] - pts[0] and i = 0 uses pts[1] -
        // pts[0]. Adjoining quads share the same side vector, so their edges meet without a gap.
        Vec3 dir = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        Vec3 s = Vec3::Cross(dir, eye - pts[i]).Normalized();
        // Where the line points straight at the eye the cross product vanishes, so the world's up
        // axis stands in for the eye direction.
        if (s.SqrLength() < 0.5f) s = Vec3::Cross(dir, Vec3::Up()).Normalized();
        return s;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        float t0 = along[i] / total, t1 = along[i + 1] / total;
        // Half the width goes to each side: from width 2 to width 4, the midpoint is 3 wide and
        // reaches 1.5 either way.
        float w0 = LerpUnclamped(line.startWidth, line.endWidth, t0) * 0.5f;
        float w1 = LerpUnclamped(line.startWidth, line.endWidth, t1) * 0.5f;
        Color c0 = Color::Lerp(line.startColor, line.endColor, t0);
        Color c1 = Color::Lerp(line.startColor, line.endColor, t1);
        Vec3 s0 = side(i) * w0, s1 = side(i + 1) * w1;
        Quad(out, V(pts[i] - s0, 0, 0, c0), V(pts[i] + s0, 1, 0, c0), V(pts[i + 1] + s1, 1, 1, c1),
             V(pts[i + 1] - s1, 0, 1, c1));
    }
}

void GlScenePass::DrawLines(const GlView& v, const GlLighting& l,
                            const std::vector<GlLineItem>& lines) {
    scratch_.clear();
    Vec3 eye = EyeOf(v.view);
    // All lines share one vertex list and so one draw; they blend in the order given, with no
    // sorting by distance.
    for (const GlLineItem& line : lines) BuildRibbon(line, eye, scratch_);
    if (scratch_.empty()) return;
    const GlProgram& p = *vertexColor_;
    p.Use();
    p.Set("uView", v.view);
    p.Set("uProj", v.projection);
    p.Set("uSoft", 0);
    SetFog(p, l);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    dynamic_->Draw(scratch_);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlScenePass::DrawBillboards(const GlView& v, const GlLighting& l,
                                 const std::vector<GlBillboardItem>& items) {
    if (items.empty()) return;
    // Every quad is spanned by the camera's own axes, so all of them lie parallel to the screen.
    Vec3 right = RowOf(v.view, 0), up = RowOf(v.view, 1);
    Vec3 eye = EyeOf(v.view);
    std::vector<const GlBillboardItem*> order;
    for (const GlBillboardItem& b : items) order.push_back(&b);
    // Far to near, as blending needs; pointers are sorted so the caller's list stays as it is.
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
        return Vec3::Distance(a->position, eye) > Vec3::Distance(b->position, eye);
    });
    scratch_.clear();
    for (const GlBillboardItem* b : order) {
        // Rotation is in degrees and turns the two half axes within the screen plane. With size 2
        // and rotation 90, rx becomes up and ry becomes minus right, each of length 1.
        float r = b->rotation * kDeg2Rad, h = b->size * 0.5f;
        Vec3 rx = (right * std::cos(r) + up * std::sin(r)) * h;
        Vec3 ry = (up * std::cos(r) - right * std::sin(r)) * h;
        Vec3 c = b->position;
        Quad(scratch_, V(c - rx - ry, 0, 0, b->color), V(c + rx - ry, 1, 0, b->color),
             V(c + rx + ry, 1, 1, b->color), V(c - rx + ry, 0, 1, b->color));
    }
    const GlProgram& p = *vertexColor_;
    p.Use();
    p.Set("uView", v.view);
    p.Set("uProj", v.projection);
    p.Set("uSoft", 1);
    SetFog(p, l);
    glEnable(GL_DEPTH_TEST);
    // Overlapping soft edges must not block each other, so depth is tested but not written until
    // the draw is done.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    dynamic_->Draw(scratch_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace cv
