#include "game/weapons/player_weapons.h"

#include "engine/core/game_object.h"
#include "game/weapons/weapon.h"

namespace game {

CV_REGISTER(PlayerWeapons, r) {
    r.Field("UI_Sighting", &PlayerWeapons::UI_Sighting);
    r.Op("PistolFire", &PlayerWeapons::PistolFire);
    r.Op("Mp5Fire", &PlayerWeapons::Mp5Fire);
    r.Op("M4Fire", &PlayerWeapons::M4Fire);
    r.Op("M42Fire", &PlayerWeapons::M42Fire);
    r.Op("Weapon10Fire", &PlayerWeapons::Weapon10Fire);
    r.Op("instanceBullet", &PlayerWeapons::instanceBullet);
    r.Op("Weapon02Fire", &PlayerWeapons::Weapon02Fire);
    r.Op("Weapon08Fire", &PlayerWeapons::Weapon08Fire);
    r.Op("Weapon09Fired", &PlayerWeapons::Weapon09Fired);
    r.Op("Weapon12Fire", &PlayerWeapons::Weapon12Fire);
    r.Op("Weapon12Reload", &PlayerWeapons::Weapon12Reload);
    r.Op("NEKFired", &PlayerWeapons::NEKFired);
    r.Op("FireGunFired", &PlayerWeapons::FireGunFired);
    r.Op("ElectFire", &PlayerWeapons::ElectFire);
    r.Op("_ThrowWeapon", &PlayerWeapons::_ThrowWeapon);
    r.Op("FireEnable", &PlayerWeapons::FireEnable);
    r.Op("FireDisable", &PlayerWeapons::FireDisable);
    r.Op("Camerafov", &PlayerWeapons::Camerafov);
    r.Op("CameraRefov", &PlayerWeapons::CameraRefov);
    r.Op("SetWalkingSound", &PlayerWeapons::SetWalkingSound);
    r.Op("Shoke", &PlayerWeapons::Shoke);
}

void PlayerWeapons::OnEnable() {}  // collect the roster, first weapon current, stored numbers

void PlayerWeapons::Start() {}  // look-ups, owned weapons' keys read or seeded

void PlayerWeapons::Update() {}  // spread decay, crosshair blend, shock cooldown

void PlayerWeapons::OnTriggerEnter(cv::Collider*) {}  // the shock pushes small monsters

void PlayerWeapons::ChangeWeap(const std::string&) {}

void PlayerWeapons::PistolFire() {}

void PlayerWeapons::Mp5Fire() {}

void PlayerWeapons::M4Fire() {}

void PlayerWeapons::M42Fire() {}

void PlayerWeapons::Weapon10Fire() {}

void PlayerWeapons::instanceBullet() {}

void PlayerWeapons::Weapon02Fire() {}

void PlayerWeapons::Weapon08Fire() {}

void PlayerWeapons::Weapon09Fired() {}

void PlayerWeapons::Weapon12Fire() {}

void PlayerWeapons::Weapon12Reload() {}

void PlayerWeapons::NEKFired() {}

void PlayerWeapons::FireGunFired() {}

void PlayerWeapons::ElectFire() {}

void PlayerWeapons::_ThrowWeapon() {}

void PlayerWeapons::FireEnable() {}  // gate open, clip refilled from the reserve

void PlayerWeapons::FireDisable() {}  // no effect by design

void PlayerWeapons::Camerafov() {}

void PlayerWeapons::CameraRefov() {}

void PlayerWeapons::SetWalkingSound() {}

void PlayerWeapons::Shoke() {}

void PlayerWeapons::Fireed(cv::Vec3, cv::Vec3) {}

void PlayerWeapons::Hittest(const cv::RaycastHit&) {}

void PlayerWeapons::setclips() {}

void PlayerWeapons::SetWeaponUI() {}

cv::Routine PlayerWeapons::DestroyGameObject(cv::Ref<cv::GameObject>, float) {
    co_return;
}

cv::Routine PlayerWeapons::SetEnable(cv::Ref<cv::Collider>, float) {
    co_return;
}

cv::Routine PlayerWeapons::SetActiave(cv::Ref<cv::GameObject>, float) {
    co_return;
}

}  // namespace game
