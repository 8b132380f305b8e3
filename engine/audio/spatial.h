#pragma once
// How a sound placed in the world reaches the ears: quieter with distance, and
// panned towards the side it comes from.

#include "engine/assets/asset_json.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace cv {

// Logarithmic: full up to minDistance, then minDistance / distance, held at
// its maxDistance level beyond. Linear: full up to minDistance, falling in a
// straight line to silence at maxDistance.
enum class AudioRolloff { Logarithmic, Linear };

struct StereoGain {
    float left = 1, right = 1;
};

// Where the ears are and which way is their right.
struct AudioEars {
    Vec3 position;
    Vec3 right = Vec3::Right();
};

// 0..1 by distance alone. A bad range (max below min) counts as max = min.
float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloff rolloff);

// The distance gain, panned at constant power: 1 and 1 ahead, behind, above,
// and within minDistance of the ears' centre line; up to sqrt(2) and 0 hard to
// one side. The pan narrows to the centre inside minDistance so a sound at the
// ears does not jump from side to side.
StereoGain Spatialize(Vec3 at, const AudioEars& ears, float minDistance, float maxDistance,
                      AudioRolloff rolloff);

// "logarithmic" or "linear" in data.
template <>
struct FieldCodec<AudioRolloff> {
    static void Read(const Json& j, AudioRolloff& v, const LoadContext& c) {
        if (j == "logarithmic")
            v = AudioRolloff::Logarithmic;
        else if (j == "linear")
            v = AudioRolloff::Linear;
        else
            c.Fail("\"logarithmic\" or \"linear\"", j);
    }
    static Json Write(AudioRolloff v) {
        return v == AudioRolloff::Linear ? Json("linear") : Json("logarithmic");
    }
};

}  // namespace cv
