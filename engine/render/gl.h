#pragma once
// Conventions of the drawing backend. Cameras build OpenGL-style projections
// (depth -1..1, pictures bottom-up everywhere); a backend with other habits
// says so here and every projection handed to shaders is converted.

#include "engine/core/math.h"

namespace cv {

struct GpuConvention {
    bool depthZeroToOne = false;   // clip depth 0..1 instead of -1..1
    bool flipYInTextures = false;  // pictures drawn into textures come out top-down
};

class GL {
  public:
    // The convention of the running render backend (OpenGL's when there is none).
    static GpuConvention convention();
    // `proj` as the backend wants it, for drawing to the screen or into a
    // texture. The unchanged matrix for OpenGL.
    static Mat4 GetGPUProjectionMatrix(const Mat4& proj, bool renderIntoTexture);
    static Mat4 ConvertProjection(const Mat4& proj, bool renderIntoTexture, GpuConvention c);
};

}  // namespace cv
