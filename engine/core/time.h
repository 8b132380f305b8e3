#pragma once
// Frame time of the running world. Game time and physics follow the time
// scale; real time is the sum of unscaled frame times, so a fixed frame time
// makes runs repeatable. Inside FixedUpdate, deltaTime is the physics step.

#include <cstdint>

namespace cv {

class Time {
  public:
    static float deltaTime() { return in_fixed_ ? fixed_delta_ : delta_; }
    static float unscaledDeltaTime() { return unscaled_delta_; }
    static float fixedDeltaTime() { return fixed_delta_; }
    static double time() { return in_fixed_ ? fixed_time_ : time_; }
    static double fixedTime() { return fixed_time_; }
    static double unscaledTime() { return real_; }
    static double realtimeSinceStartup() { return real_; }
    static uint64_t frameCount() { return frame_; }
    static float timeScale() { return scale_; }
    // Negative and non-finite scales are refused (kept at the old value).
    static void SetTimeScale(float s);
    static bool inFixedTimeStep() { return in_fixed_; }

  private:
    friend class World;
    static void Reset();
    static inline float delta_ = 0, unscaled_delta_ = 0, fixed_delta_ = 0.02f, scale_ = 1;
    static inline double time_ = 0, fixed_time_ = 0, real_ = 0;
    static inline uint64_t frame_ = 0;
    static inline bool in_fixed_ = false;
};

}  // namespace cv
