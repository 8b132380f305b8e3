/*
 * Turns its object each frame at a rate set in data, scaled by frame time.
 */
#include "engine/assets/spinner.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace cv {

CV_REGISTER(Spinner, r) {
    r.Field("degreesPerSecond", &Spinner::degreesPerSecond);
}

void Spinner::Update() {
    transform()->Rotate(degreesPerSecond * Time::deltaTime(), true);
}

}  // namespace cv
