#pragma once
// Scene-wide look: linear fog and ambient light. A scene file sets them in its
// "settings" object; every scene load starts again from the defaults:
//
//   "settings": {"fog": {"color": [0.55, 0.6, 0.7], "start": 20, "end": 120},
//                "ambient": [0.3, 0.3, 0.35]}
//
// A "fog" section turns fog on unless it says "enabled": false.

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace cv {

class RenderSettings {
  public:
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    // Linear fog: none at fogStartDistance, full at fogEndDistance (world units
    // from the camera).
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    static void Reset() {
        fog = false;
        fogColor = {0.5f, 0.5f, 0.5f, 1};
        fogStartDistance = 0;
        fogEndDistance = 300;
        ambientLight = {0.2f, 0.2f, 0.2f, 1};
    }
    // Applies the "fog" and "ambient" keys of a scene's settings (other keys
    // belong to other modules). Throws LoadError when they are malformed.
    static void ApplySceneSettings(const Json& settings, const LoadContext& ctx);

    // How much fog covers a point at `distance` (0..1); 0 with fog off.
    static float FogAmount(float distance) {
        if (!fog) return 0.0f;
        float span = fogEndDistance - fogStartDistance;
        if (span <= 0) return distance >= fogEndDistance ? 1.0f : 0.0f;
        return Clamp01((distance - fogStartDistance) / span);
    }
};

}  // namespace cv
