#pragma once
// Sets the scene's fog and ambient light when its object wakes.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cv {

class SceneRenderSettings : public Component {
    CV_COMPONENT(SceneRenderSettings)
  public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    void Awake() override { Apply(); }
    // Copies these values into RenderSettings.
    void Apply();
};

}  // namespace cv
