#pragma once
// A polyline of `positionCount` points, in world space or in the object's own
// space, with widths and colours blended from start to end (the throw arc).

#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace cv {

class LineRenderer : public Renderer {
    CV_COMPONENT(LineRenderer)
  public:
    bool useWorldSpace = true;
    bool loop = false;                         // joins the last point back to the first
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::White(), endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; fewer points drop the last ones.
    void SetPositionCount(int n);
    // Out of range: ignored, with a warning once.
    void SetPosition(int index, Vec3 p);
    // Out of range: the origin.
    Vec3 GetPosition(int index) const;
    // Replaces every point (and the count).
    void SetPositions(const std::vector<Vec3>& points);
    const std::vector<Vec3>& positions() const { return positions_; }
    // A point in world space, whatever useWorldSpace says.
    Vec3 WorldPosition(int index) const;

    // Width and colour at `t` (0 at the first point, 1 at the last).
    float WidthAt(float t) const { return LerpUnclamped(startWidth, endWidth, Clamp01(t)); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    void Collect(CameraPass& pass) const override;

  private:
    friend struct LineRendererFields;
    std::vector<Vec3> positions_;
};

}  // namespace cv
