#include "game/player/sight_camera_controller.h"

namespace game {

CV_REGISTER(SightCameraController, r) {}

void SightCameraController::Awake() {}  // sensitivities, the player and its animation

void SightCameraController::OnEnable() {}  // sight view in: aiming stance, gyroscope on

void SightCameraController::Update() {}  // touch and gyroscope look; turn a living player

void SightCameraController::LateUpdate() {}  // recoil step, gravity

void SightCameraController::OnDisable() {}  // sight view out: level the body

}  // namespace game
