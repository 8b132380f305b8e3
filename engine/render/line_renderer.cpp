/*
 * Holds a polyline's points and turns them into a draw item. The setters keep the point count
 * within a cap, and the stored points stay in whichever space useWorldSpace selects. Collect
 * converts them to world space and copies the widths, colours and material into the pass, so later
 * edits to the points leave an already collected line alone.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_frame.h"

namespace cv {

// The points are data too ("positions": [[0, 0, 0], [0, 1, 2]]); the builder
// needs a member pointer it is allowed to take.
struct LineRendererFields {
    static constexpr auto positions = &LineRenderer::positions_;
};

CV_REGISTER(LineRenderer, r) {
    r.Base<Renderer>();
    r.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    r.Field("loop", &LineRenderer::loop);
    r.Field("startWidth", &LineRenderer::startWidth);
    r.Field("endWidth", &LineRenderer::endWidth);
    r.Field("startColor", &LineRenderer::startColor);
    r.Field("endColor", &LineRenderer::endColor);
    r.Field("positions", LineRendererFields::positions);
}

namespace {
// Applies to SetPositionCount and SetPositions: asking for 5000 points gives 4096, and a negative
// count gives 0.
constexpr int kMaxPoints = 4096;
}

void LineRenderer::SetPositionCount(int n) {
    positions_.resize(static_cast<size_t>(ClampInt(n, 0, kMaxPoints)));
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        // The key leaves out the index, so a loop running past the end of one object's line warns
        // once, not once per bad index.
        Log::WarnOnce("line-index:" + name(), "LineRenderer on '" + name() + "': SetPosition(" +
                                                  std::to_string(index) + ") is outside its " +
                                                  std::to_string(positionCount()) + " points");
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
    // The shorter length bounds the end iterator, so a short list is never read past its end and a
    // long one loses its tail.
    positions_.assign(points.begin(), points.begin() + std::min<size_t>(points.size(), kMaxPoints));
}

Vec3 LineRenderer::WorldPosition(int index) const {
    Vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

void LineRenderer::Collect(CameraPass& pass) const {
    // A single point has no segment to draw.
    if (positions_.size() < 2) return;
    LineItem l;
    l.points.reserve(positions_.size());
    if (useWorldSpace) {
        l.points = positions_;
    } else {
        // The matrix is fetched once for the whole line, not once per point as WorldPosition would
        // do.
        Mat4 m = transform()->localToWorldMatrix();
        for (Vec3 p : positions_) l.points.push_back(m.MultiplyPoint3x4(p));
    }
    l.loop = loop;
    l.startWidth = startWidth;
    l.endWidth = endWidth;
    l.startColor = startColor;
    l.endColor = endColor;
    l.material = drawnMaterial();
    l.layer = gameObject()->layer;
    pass.lines.push_back(std::move(l));
}

}  // namespace cv
