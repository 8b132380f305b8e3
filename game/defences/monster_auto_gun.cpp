#include "game/defences/monster_auto_gun.h"

#include "engine/core/game_object.h"
#include "game/monsters/monster.h"

namespace game {

CV_REGISTER(MonsterAutoGun, r) {
    r.Field("_HitPower", &MonsterAutoGun::_HitPower);
    r.Field("_Clips", &MonsterAutoGun::_Clips);
    r.Field("_bullet", &MonsterAutoGun::_bullet);
    r.Field("_BulletRoot", &MonsterAutoGun::_BulletRoot);
    r.Op("instanceBullet", &MonsterAutoGun::instanceBullet);
    r.Op("StngOut", &MonsterAutoGun::StngOut);
    r.Op("Reload", &MonsterAutoGun::Reload);
}

void MonsterAutoGun::Start() {}  // head, "F", upgrades from the store

void MonsterAutoGun::Update() {}  // drop dead targets, sweep or aim, "Fire"

void MonsterAutoGun::OnTriggerEnter(cv::Collider*) {}

void MonsterAutoGun::OnTriggerExit(cv::Collider*) {}

void MonsterAutoGun::instanceBullet() {}

void MonsterAutoGun::StngOut() {}

void MonsterAutoGun::Reload() {}

}  // namespace game
