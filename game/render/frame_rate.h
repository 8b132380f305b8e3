#pragma once
// Frames per second, measured over intervals of real time so that a paused game
// (time scale 0) keeps its measured rate.

#include "engine/core/time.h"

namespace game {

class FrameRate {
  public:
    // Starts a new interval now, with no frames counted.
    void Restart() {
        last_ = cv::Time::realtimeSinceStartup();
        frames_ = 0;
    }
    // Counts this frame; closes the interval once `interval` real seconds have passed.
    void Count(float interval) {
        ++frames_;
        const double now = cv::Time::realtimeSinceStartup();
        if (now > last_ + interval) {
            fps_ = static_cast<float>(frames_ / (now - last_));
            frames_ = 0;
            last_ = now;
        }
    }
    // The last measured rate (0 until the first interval closes).
    float fps() const { return fps_; }

  private:
    double last_ = 0;  // real seconds; double so long runs keep their precision
    int frames_ = 0;
    float fps_ = 0;
};

}  // namespace game
