/*
 * Turns each drawn frame's timings and draw counts into running sums and maxima, and prints one
 * line per frame when there is a stream to print to. One frame count divides all four sums, so a
 * figure has to be fed exactly once per frame or its mean drifts. The summary can be taken at any
 * time, even before the first frame.
 */
#include "apps/cindervault/frame_stats.h"

#include <algorithm>

void FrameStats::Figure::Add(double v) {
    sum += v;
    max = std::max(max, v);
}

cv::Json FrameStats::Figure::Json(long n) const {
    return {{"mean", n > 0 ? sum / double(n) : 0.0}, {"max", max}};
}

void FrameStats::Add(long frame, double stepSeconds, double renderSeconds,
                     const cv::RenderStats& counts, double presentSeconds) {
    // Rendering runs inside the step; the picture is finished and shown after it.
    const double simulationMs = std::max(0.0, stepSeconds - renderSeconds) * 1e3;
    // A 20 ms step with 12 ms of rendering inside it, then 3 ms of presenting, counts as 8 ms
    // simulation and 15 ms render.
    const double renderMs = (renderSeconds + presentSeconds) * 1e3;
    ++frames_;
    last_ = counts;
    draws_.Add(double(counts.drawCalls));
    triangles_.Add(double(counts.triangles));
    simulationMs_.Add(simulationMs);
    renderMs_.Add(renderMs);
    if (out_)
        std::fprintf(out_,
                     "stats: frame=%ld draws=%llu triangles=%llu culled=%llu sim_ms=%.3f "
                     "render_ms=%.3f\n",
                     frame, static_cast<unsigned long long>(counts.drawCalls),
                     static_cast<unsigned long long>(counts.triangles),
                     static_cast<unsigned long long>(counts.culled), simulationMs, renderMs);
}

cv::Json FrameStats::Summary() const {
    return {{"frames", frames_},
            {"last",
             {{"drawCalls", last_.drawCalls},
              {"triangles", last_.triangles},
              {"culled", last_.culled}}},
            {"drawCalls", draws_.Json(frames_)},
            {"triangles", triangles_.Json(frames_)},
            {"simulationMs", simulationMs_.Json(frames_)},
            {"renderMs", renderMs_.Json(frames_)}};
}
