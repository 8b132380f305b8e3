#include "game/weapons/throw_weapons.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(ThrowWeapons, r) {
    r.Field("_P", &ThrowWeapons::_P);
    r.Field("_Sub_p", &ThrowWeapons::_Sub_p);
    r.Field("_HitPower", &ThrowWeapons::_HitPower);
    r.Field("_Type", &ThrowWeapons::_Type);
    r.Op("Setzero", &ThrowWeapons::Setzero);
}

void ThrowWeapons::Start() {}  // the rigid body

void ThrowWeapons::Update() {}  // tumble in flight; landed: effect scale, slide to rest

void ThrowWeapons::OnCollisionEnter(const cv::Collision&) {}  // landing by type

void ThrowWeapons::Setzero() {}

cv::Routine ThrowWeapons::Scal(float) {
    co_return;
}

cv::Routine ThrowWeapons::DestroyGameObject(float) {
    co_return;
}

}  // namespace game
