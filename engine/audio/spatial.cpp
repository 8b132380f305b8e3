/*
 * Turns a sound's position into a gain for each ear: distance sets the level, and the direction
 * relative to the ears' right axis splits it between them.
 */
#include "engine/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace cv {

float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloff rolloff) {
    // The floor keeps lo / distance meaningful for a minDistance of 0. With a range of 1 to 100,
    // distance 4 gives 0.25 on the logarithmic curve and 500 is held at 0.01.
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    if (!(distance > lo)) return 1.0f;  // NaN too: heard, not lost
    if (rolloff == AudioRolloff::Linear)
        return hi > lo ? Clamp01(1.0f - (distance - lo) / (hi - lo)) : 0.0f;
    return lo / std::min(distance, hi);
}

StereoGain Spatialize(Vec3 at, const AudioEars& ears, float minDistance, float maxDistance,
                      AudioRolloff rolloff) {
    const Vec3 to = at - ears.position;
    const float d = to.Length();
    const float g = DistanceGain(d, minDistance, maxDistance, rolloff);
    float pan = 0;  // -1 hard left .. 1 hard right
    const float rightLength = ears.right.Length();
    if (d > 1e-6f && rightLength > 1e-6f) {
        pan = Clamp(Vec3::Dot(to, ears.right) / (d * rightLength), -1.0f, 1.0f);
        // With minDistance 2, a sound 0.5 to the right pans 0.25, not 1.
        if (minDistance > 0) pan *= Clamp01(d / minDistance);
    }
    // At pan 0 the angle is pi/4, where cosine and sine times root2 are both 1.
    const float angle = (pan + 1) * 0.25f * kPi;  // 0 left .. pi/2 right
    const float root2 = 1.41421356f;
    return {g * root2 * std::cos(angle), g * root2 * std::sin(angle)};
}

}  // namespace cv
