#pragma once
// Turns its object at a steady rate: the demo scene's one behaviour, and a
// cheap way to see that a loaded scene is being stepped.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cv {

class Spinner : public Component {
    CV_COMPONENT(Spinner)
  public:
    Vec3 degreesPerSecond{0, 90, 0};  // Euler degrees per game second, local space

    void Update() override;
};

}  // namespace cv
