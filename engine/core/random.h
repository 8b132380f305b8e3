#pragma once
// The one seeded random source. Integer ranges exclude the maximum, float
// ranges include it.

#include <cstdint>

#include "engine/core/math.h"

namespace cv {

class Random {
  public:
    static void InitState(uint64_t seed);
    static uint32_t NextU32();
    // [min, max) for integers; min when max <= min.
    static int Range(int min, int max);
    // [min, max] for floats.
    static float Range(float min, float max);
    // [0, 1] inclusive.
    static float value();
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();

  private:
    static inline uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
};

}  // namespace cv
