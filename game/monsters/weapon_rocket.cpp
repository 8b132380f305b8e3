/*
 * The rocket moves along its forward axis each frame until a trigger or collision calls Explode,
 * which stops it, starts the "Act" animation and removes it a second later.
 */
#include "game/monsters/weapon_rocket.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

CV_REGISTER(Weapon_Rocket, r) {
    r.Field("_Speed", &Weapon_Rocket::_Speed);
    r.Field("AttackPower", &Weapon_Rocket::AttackPower);
}

void Weapon_Rocket::Start() {
    _ani = GetComponentInChildren<cv::Animator>();
}

void Weapon_Rocket::Update() {
    transform()->Translate(transform()->forward() * (_Speed * cv::Time::deltaTime()), false);
}

void Weapon_Rocket::OnTriggerEnter(cv::Collider*) {
    Explode();
}

void Weapon_Rocket::OnCollisionEnter(const cv::Collision&) {
    Explode();
}

void Weapon_Rocket::Explode() {
    if (_hit) return;  // several parts may touch in one step; it goes off once
    _hit = true;
    // Update still runs during that last second, so zero speed is what holds the rocket in place.
    _Speed = 0;
    if (_ani) _ani->SetBool("Act", true);
    cv::Destroy(gameObject(), 1);
}

}  // namespace game
