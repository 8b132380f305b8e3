#include "game/player/sight_camera_controller.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/core/saved_keys.h"
#include "game/player/player_controller.h"
#include "game/player/ui_fire.h"
#include "game/player/ui_player_move.h"

namespace game {

namespace {

constexpr float kTouchDegreesPerPixel = 0.2f;
constexpr float kPitchLimit = 60;        // degrees, touch and gyroscope
constexpr float kRecoilPitchLimit = 45;  // degrees, right after a recoil step
// Gravity changes are hundredths of g per frame; these turn them into degrees.
constexpr float kGravityPitchGain = 10000;
constexpr float kGravityHeadingGain = 20000;

}  // namespace

CV_REGISTER(SightCameraController, r) {}

float SightCameraController::PlayerHeading() const {
    return _Player ? _Player->transform()->localEulerAngles().y : 0.0f;
}

void SightCameraController::Awake() {
    _TouchCameraSpeed = TouchLookSpeed();
    _GyroCameraSpeed = GyroLookSpeed();
    _Player = cv::GameObject::Find("Player");
    _PlayerAni = _Player ? _Player->GetComponentInChildren<cv::Animator>() : nullptr;
    _rotationX = 0;
    _rotationY = PlayerHeading();
    _Go_base = {};
}

void SightCameraController::OnEnable() {
    cv::Animator* body = _PlayerAni.get();
    if (body) body->SetBool("Fire", false);
    PlayerController::_SightCamera = true;
    PlayerController::_PlayerMove = {};
    _rotationX = 0;
    _rotationY = PlayerHeading();
    _Go_base = {};
    if (body) body->SetBool("WalkRun", true);  // the aiming stance
    cv::Input::gyro().enabled = true;
}

void SightCameraController::TouchLook() {
    const auto& touches = cv::Input::touches();
    const cv::EventSystem* events = cv::EventSystem::current();
    const float gain = kTouchDegreesPerPixel * _TouchCameraSpeed * _CameraSpeed;
    for (size_t i = 0; i < touches.size(); ++i) {
        const cv::Touch& t = touches[i];
        if (UI_Fire::_Fire_FingerId != -1) {
            // The finger on the fire button also aims; nothing else does meanwhile.
            if (t.fingerId != UI_Fire::_Fire_FingerId) continue;
        } else {
            if (t.fingerId == UI_PlayerMove::_M_Fingerid) continue;
            // Asked by the touch's place in the list, not its finger id.
            if (events && events->IsPointerOverGameObject(static_cast<int>(i))) continue;
        }
        _rotationX -= t.deltaPosition.y * gain;
        _rotationY += t.deltaPosition.x * gain;
    }
}

void SightCameraController::GyroLook(float dt) {
    const cv::Gyroscope& gyro = cv::Input::gyro();
    const cv::Vec3 r = gyro.rotationRateUnbiased();  // radians per second, device axes
    if (r.x * r.y * r.z != 0) {
        _rotationX = cv::Clamp(_rotationX + _CameraSpeed * (r.x * _GyroCameraSpeed * -2),
                               -kPitchLimit, kPitchLimit);
        _rotationY += _CameraSpeed * (r.y * _GyroCameraSpeed * -4);
        return;
    }
    // No usable rate: the change of gravity since the last frame stands in.
    const cv::Vec3 g = gyro.gravity();
    if (_Go_base == cv::Vec3{}) _Go_base = g;
    _Go_base = _Go_base - g;
    const cv::Vec3 delta = _Go_base;
    const float s = g.z > 0 ? -1.0f : 1.0f;  // face down flips the sense
    const float k = _GyroCameraSpeed * s * _CameraSpeed;
    _rotationX = cv::Clamp(cv::Lerp(_rotationX, _rotationX - delta.y * kGravityPitchGain * k, dt),
                           -kPitchLimit, kPitchLimit);
    _rotationY = cv::Lerp(_rotationY, _rotationY + delta.x * kGravityHeadingGain * k, dt);
}

void SightCameraController::Update() {
    if (cv::Input::touchCount() > 0) TouchLook();
    GyroLook(cv::Time::deltaTime());
    // A dead player is not turned, but the look values keep following the input.
    if (_Player && PlayerController::_PlayerStaticLife > 0)
        _Player->transform()->SetLocalEulerAngles({_rotationX, _rotationY, 0});
}

void SightCameraController::Recoil(float dt) {
    cv::Vec3& r = s_c_t_Time;
    if (r.y <= 0 || r.z <= 0) {
        r.y = 0;
        r.z = 0;
        return;
    }
    const float k = r.y / r.z;  // share of the recoil left
    cv::Vec3 jitter;
    for (int axis = 0; axis < 3; ++axis) {
        const float a = k * std::fabs(shakeDir[axis]);
        jitter[axis] = cv::Random::Range(-a, a);
    }
    // The jitter lasts until the next frame's look step sets the rotation again.
    if (_Player) {
        cv::Transform* t = _Player->transform();
        t->SetLocalEulerAngles(t->localEulerAngles() + jitter * 10);
    }
    r.y -= dt;
    // The kick lifts the aim and stays.
    _rotationX = cv::Clamp(_rotationX - 20 * r.x * dt, -kRecoilPitchLimit, kRecoilPitchLimit);
}

void SightCameraController::LateUpdate() {
    if (s_c_t_Time.y > 0) Recoil(cv::Time::deltaTime());
    _Go_base = cv::Input::gyro().gravity();
}

void SightCameraController::OnDisable() {
    PlayerController::_SightCamera = false;
    // Leaving the sight view levels the body and keeps its heading.
    if (_Player) _Player->transform()->SetLocalEulerAngles({0, PlayerHeading(), 0});
}

}  // namespace game
