#include "game/defences/put_object.h"

namespace game {

CV_REGISTER(PutObject, r) {
    r.Field("_Price", &PutObject::_Price);
    r.Field("_OnHurt", &PutObject::_OnHurt);
    r.Op("Hurt", &PutObject::Hurt);
}

void PutObject::Start() {}  // life, the six looks

void PutObject::OnTriggerEnter(cv::Collider*) {}

void PutObject::Hurt(float) {}  // life, alarm, looks, hit effect

void PutObject::Death() {}

cv::Routine PutObject::HideHitEffect() {
    co_return;
}

cv::Routine PutObject::Remove() {
    co_return;
}

}  // namespace game
