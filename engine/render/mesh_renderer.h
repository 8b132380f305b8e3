#pragma once
// Draws the mesh of the object's MeshFilter with its material, tinted by
// `color` (white leaves the material's colour as it is): the greybox look.

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace cv {

class MeshRenderer : public Renderer {
    CV_COMPONENT(MeshRenderer)
  public:
    Color color = Color::White();

    void Collect(CameraPass& pass) const override;
};

}  // namespace cv
