#include "engine/assets/spinner.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace cv {

CV_REGISTER(Spinner, r) {
    r.Field("degreesPerSecond", &Spinner::degreesPerSecond);
    r.Field("turnsDone", &Spinner::turnsDone);
}

void Spinner::Update() {
    Vec3 step = degreesPerSecond * Time::deltaTime();
    transform()->Rotate(step, true);
    angle_ += std::fabs(step.y);
    while (angle_ >= 360.0f) {
        angle_ -= 360.0f;
        ++turnsDone;
    }
}

}  // namespace cv
