#include "game/weapons/blast.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

CV_REGISTER(Blast, r) {
    r.Field("_Hit", &Blast::_Hit);
    r.Field("_Time", &Blast::_Time);
    r.Op("Act", &Blast::Act);
}

void Blast::Act() {
    if (_Done || !_Hit) return;
    _Done = true;
    _Hit->SetActive(true);
    StartCoroutine(Hide(_Time));
}

// The flash plays on; only the volume stops, so late arrivals are not blown up.
cv::Routine Blast::Hide(float t) {
    co_await cv::WaitSeconds{t};
    if (_Hit)
        if (auto* c = _Hit->GetComponent<cv::Collider>()) c->SetEnabled(false);
}

}  // namespace game
