#pragma once
// --stats: what each frame cost. A line per frame on stdout, and a summary in
// the --dump-state "stats" section (present only with --stats, so the dumps
// that runs compare stay as they were). Wall-clock figures: a diagnostic that
// nothing in the game reads.

#include <cstdio>

#include "engine/core/reflection.h"
#include "engine/render/render_backend.h"

class FrameStats {
  public:
    explicit FrameStats(std::FILE* out = stdout) : out_(out) {}

    // One drawn frame: the wall time of its world steps (their rendering
    // included) and of their rendering, the last step's draw counts, and the
    // time showing the picture took (0 headless).
    void Add(long frame, double stepSeconds, double renderSeconds, const cv::RenderStats& counts,
             double presentSeconds);
    cv::Json Summary() const;

  private:
    struct Figure {
        double sum = 0, max = 0;
        void Add(double v);
        cv::Json Json(long n) const;
    };
    std::FILE* out_;
    long frames_ = 0;
    cv::RenderStats last_;
    Figure draws_, triangles_, simulationMs_, renderMs_;
};
