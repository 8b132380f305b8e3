#include "game/player/player_controller.h"

namespace game {

CV_REGISTER(PlayerController, r) {}

void PlayerController::Awake() {}  // the body's animation

void PlayerController::Start() {}  // start position, indicators, armour, life by difficulty

void PlayerController::Update() {}  // walk and turn, regenerate, burn, shake, walk blends

void PlayerController::OnTriggerEnter(cv::Collider*) {}  // "Hit" blasts, "Du" overlay

void PlayerController::OnTriggerStay(cv::Collider*) {}  // slow, fire, poison

void PlayerController::OnTriggerExit(cv::Collider*) {}  // leave slow; after-burn

void PlayerController::OnParticleCollision(cv::GameObject*) {}  // poison particles

void PlayerController::Hurt(float, bool) {}

void PlayerController::RestArmor() {}

void PlayerController::Dead() {}

}  // namespace game
