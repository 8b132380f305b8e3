#pragma once
// Scene-wide look: linear fog and ambient light. A scene sets them through a
// SceneRenderSettings component; loading another scene puts the defaults back.

#include "engine/core/math.h"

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
    // How much fog covers a point at `distance` (0..1); 0 with fog off.
    static float FogAmount(float distance) {
        if (!fog) return 0.0f;
        float span = fogEndDistance - fogStartDistance;
        if (span <= 0) return distance >= fogEndDistance ? 1.0f : 0.0f;
        return Clamp01((distance - fogStartDistance) / span);
    }
};

}  // namespace cv
