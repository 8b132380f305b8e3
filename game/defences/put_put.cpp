/*
 * FixedUpdate resets the flag each physics step, before trigger contacts clear it.
 */
#include "game/defences/put_put.h"

namespace game {

CV_REGISTER(PutPut, r) {
    r.Field("Putable", &PutPut::Putable);
}

void PutPut::FixedUpdate() {
    Putable = true;
}

void PutPut::OnTriggerStay(cv::Collider*) {
    Putable = false;
}

}  // namespace game
