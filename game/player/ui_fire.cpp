#include "game/player/ui_fire.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

namespace {

constexpr float kZoomedFov = 10;  // degrees; exactly this counts as zoomed in
constexpr float kNormalFov = 60;
constexpr int kUnlimitedAmmo = -99;
constexpr int kFirstThrownWeapon = 13;  // these throw from "Reload" while fire is held

void SetBodyBool(const char* name, bool v) {
    if (cv::Animator* a = PlayerController::_Ani.get()) a->SetBool(name, v);
}

void SetAllActive(const std::vector<cv::Ref<cv::GameObject>>& objects, bool on) {
    for (const auto& r : objects)
        if (cv::GameObject* go = r.get()) go->SetActive(on);
}

}  // namespace

CV_REGISTER(UI_Fire, r) {
    r.Field("_SigEnable", &UI_Fire::_SigEnable);
    r.Field("_SigDisable", &UI_Fire::_SigDisable);
    r.Field("_UI_Auto_Sight", &UI_Fire::_UI_Auto_Sight);
    r.Field("_UI_Box", &UI_Fire::_UI_Box);
    r.Op("SetZoom", &UI_Fire::SetZoom);
}

void UI_Fire::Update() {
    if (!PointDown) {
        SetBodyBool("Fire", false);
        return;
    }
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    if (!w) return;
    if (w->_clips >= 1) {
        if (!PlayerWeapons::_FireEnable) return;
        // Charged weapons (hit power above 50) leave "Fire" to their own routine.
        if (w->_HitPower <= 50) SetBodyBool("Fire", true);
        if (w->_WeaponNum >= kFirstThrownWeapon) SetBodyBool("Reload", true);
        return;
    }
    // Empty clip: click every frame, and ask for a reload while the reserve allows one.
    SetBodyBool("Fire", false);
    if (cv::AudioSource* click = PlayerWeapons::_EmptyFire.get()) click->Play();
    if (w->_Ammo > 0 || w->_Ammo == kUnlimitedAmmo) SetBodyBool("Reload", true);
}

void UI_Fire::OnPointerDown(const cv::PointerEventData&) {
    PointDown = true;
    // The finger is read from the touch list: the first touch that began (or simply the first
    // one while a finger is already recorded).
    for (const cv::Touch& t : cv::Input::touches()) {
        if (t.phase == cv::TouchPhase::Began || _Fire_FingerId != -1) {
            _Fire_FingerId = t.fingerId;
            break;
        }
    }
}

void UI_Fire::OnPointerUp(const cv::PointerEventData&) {
    PointDown = false;
    SetBodyBool("Fire", false);
    _Fire_FingerId = -1;
}

void UI_Fire::ZoomIn() {
    if (!PlayerWeapons::_FireEnable) return;
    if (cv::Camera* cam = cv::Camera::main()) {
        cam->fieldOfView = kZoomedFov;
        cam->farClipPlane = 200;
    }
    SightCameraController::_CameraSpeed = 0.1f;
    cv::RenderSettings::fogEndDistance = 200;
    _Sig = true;
    SetAllActive(_SigEnable, true);
    SetAllActive(_SigDisable, false);
    PlayerController::_PlayerMove = {};
}

void UI_Fire::ZoomOut() {
    SetBodyBool("Fire", false);
    if (cv::Camera* cam = cv::Camera::main()) {
        cam->fieldOfView = kNormalFov;
        cam->farClipPlane = 100;
    }
    SightCameraController::_CameraSpeed = 1;
    cv::RenderSettings::fogEndDistance = 60;
    _Sig = false;
    SetAllActive(_SigEnable, false);
    SetAllActive(_SigDisable, true);
}

void UI_Fire::SetZoom() {
    if (!PlayerController::_SightCamera) {
        // The view switch brings the sight view in (and with it the sight camera as the main
        // camera) before the zoom is read.
        if (_UI_Auto_Sight) _UI_Auto_Sight->SendMessage("SwihtActive");
        if (_UI_Box) _UI_Box->SendMessage("setSig");
    }
    const cv::Camera* cam = cv::Camera::main();
    if (cam && cam->fieldOfView == kZoomedFov)
        ZoomOut();
    else
        ZoomIn();
}

}  // namespace game
