/*
 * Turns the mesh of the object's MeshFilter, its transform and this renderer's material and colour
 * into one DrawItem for a camera's pass.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_frame.h"

namespace cv {

CV_REGISTER(MeshRenderer, r) {
    r.Base<Renderer>();
    r.Field("color", &MeshRenderer::color);
}

void MeshRenderer::Collect(CameraPass& pass) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    DrawItem d;
    // The item holds bare pointers, so the mesh and material must outlive the pass's use of them.
    d.mesh = filter->mesh.get();
    d.material = drawnMaterial();
    d.localToWorld = transform()->localToWorldMatrix();
    d.color = color;
    d.layer = gameObject()->layer;
    d.castShadows = castShadows;
    d.receiveShadows = receiveShadows;
    pass.draws.push_back(d);
}

}  // namespace cv
