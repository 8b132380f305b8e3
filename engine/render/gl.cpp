/*
 * Finds the running backend's conventions through the current world and rewrites an OpenGL-style
 * projection to match, using the OpenGL defaults while there is no world or render system.
 */
#include "engine/render/gl.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace cv {

GpuConvention GL::convention() {
    World* w = World::currentOrNull();
    RenderSystem* rs = w ? w->GetSystem<RenderSystem>() : nullptr;
    return rs ? rs->backend().convention() : GpuConvention{};
}

Mat4 GL::GetGPUProjectionMatrix(const Mat4& proj, bool renderIntoTexture) {
    return ConvertProjection(proj, renderIntoTexture, convention());
}

Mat4 GL::ConvertProjection(const Mat4& proj, bool renderIntoTexture, GpuConvention c) {
    Mat4 r = proj;
    // z = -w becomes 0 and z = w stays w, so depth runs 0..1 after the divide.
    if (c.depthZeroToOne)  // z' = (z + w) / 2
        for (int col = 0; col < 4; ++col) r.at(2, col) = 0.5f * (proj.at(2, col) + proj.at(3, col));
    if (renderIntoTexture && c.flipYInTextures)
        for (int col = 0; col < 4; ++col) r.at(1, col) = -r.at(1, col);
    return r;
}

}  // namespace cv
