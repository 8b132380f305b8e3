/*
 * Checks and resets the static frame clock: SetTimeScale keeps the old scale when given a bad one,
 * and World calls Reset when constructed.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/log.h"

namespace cv {

void Time::SetTimeScale(float s) {
    if (!std::isfinite(s) || s < 0) {
        Log::WarnOnce("Time::SetTimeScale", "time scale must be finite and not negative; ignored");
        return;
    }
    scale_ = s;
}

void Time::Reset() {
    delta_ = unscaled_delta_ = 0;
    fixed_delta_ = 0.02f;
    scale_ = 1;
    time_ = fixed_time_ = real_ = 0;
    frame_ = 0;
    in_fixed_ = false;
}

}  // namespace cv
