#include "game/monsters/weapon_rocket.h"

namespace game {

CV_REGISTER(Weapon_Rocket, r) {
    r.Field("_Speed", &Weapon_Rocket::_Speed);
    r.Field("AttackPower", &Weapon_Rocket::AttackPower);
}

void Weapon_Rocket::Start() {}

void Weapon_Rocket::Update() {}  // move _Speed per second along forward

void Weapon_Rocket::OnTriggerEnter(cv::Collider*) {}  // stop, "Act", destroyed 1 s later

void Weapon_Rocket::OnCollisionEnter(const cv::Collision&) {}

}  // namespace game
