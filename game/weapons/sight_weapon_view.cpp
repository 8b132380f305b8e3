#include "game/weapons/sight_weapon_view.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/hud/ui_feedback.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

CV_REGISTER(SightWeaponView, r) {
    r.Field("_Hold", &SightWeaponView::_Hold);
    r.Field("_Scale", &SightWeaponView::_Scale);
    r.Field("_Layer", &SightWeaponView::_Layer);
    r.Field("_Flash", &SightWeaponView::_Flash);
}

void SightWeaponView::Start() {
    _Camera = GetComponent<cv::Camera>();
    if (_Flash) _Flash->SetActive(false);
}

void SightWeaponView::Rebuild(Weapon* w) {
    if (_Model) cv::World::current().DestroyImmediate(_Model.get());
    _Model = nullptr;
    _Shown = w;
    if (!w) return;
    cv::Vec3 lo, hi;
    if (!w->PartsBounds(&lo, &hi)) return;  // nothing to draw
    // A root of its own that follows the camera: under the body, the body's animation pose
    // would swing it about the body's feet.
    cv::GameObject* model = cv::World::current().CreateObject("SightWeapon");
    // The weapon's own mesh parts, posed as on the body relative to the weapon.
    for (cv::Transform* part : w->transform()->children()) {
        const cv::MeshFilter* filter = part->gameObject()->GetComponent<cv::MeshFilter>();
        const cv::MeshRenderer* look = part->gameObject()->GetComponent<cv::MeshRenderer>();
        if (!filter || !filter->mesh || !look) continue;
        cv::GameObject* copy =
            cv::World::current().CreateObject(part->gameObject()->name, model->transform());
        copy->layer = _Layer;
        copy->transform()->SetLocalPosition(part->localPosition());
        copy->transform()->SetLocalRotation(part->localRotation());
        copy->transform()->SetLocalScale(part->localScale());
        copy->AddComponent<cv::MeshFilter>()->mesh = filter->mesh;
        auto* r = copy->AddComponent<cv::MeshRenderer>();
        r->sharedMaterial = look->sharedMaterial;
        r->color = look->color;
        r->castShadows = false;
    }
    model->transform()->SetLocalScale({_Scale, _Scale, _Scale});
    _Back = lo.z * _Scale;
    _Muzzle = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, hi.z};
    _Model = model;
    Follow();
    if (_Flash) {
        _Flash->transform()->SetParent(model->transform(), false);
        _Flash->transform()->SetLocalPosition(_Muzzle + cv::Vec3{0, 0, 0.04f});
    }
}

// The rear end at _Hold in the camera's space, so a long barrel reaches into the view.
void SightWeaponView::Follow() {
    cv::Transform* m = _Model ? _Model->transform() : nullptr;
    if (!m) return;
    m->SetPosition(transform()->localToWorldMatrix().MultiplyPoint3x4(HoldPoint()));
    m->SetRotation(transform()->rotation());
}

cv::Vec3 SightWeaponView::HoldPoint() const {
    return _Hold - cv::Vec3{0, 0, _Back};
}

// From the camera as it stands now: a shot fired this frame comes before the copy follows.
std::optional<cv::Vec3> SightWeaponView::MuzzlePosition() const {
    if (!_Model) return std::nullopt;
    return transform()->localToWorldMatrix().MultiplyPoint3x4(HoldPoint() + _Muzzle * _Scale);
}

float SightWeaponView::Narrowing() const {
    if (!_Camera || !(_Camera->fieldOfView > 0) || _Camera->fieldOfView >= kWideFov) return 1;
    return std::tan(_Camera->fieldOfView * 0.5f * cv::kDeg2Rad) /
           std::tan(kWideFov * 0.5f * cv::kDeg2Rad);
}

void SightWeaponView::OnDisable() {
    if (_Model) _Model->SetActive(false);
}

void SightWeaponView::LateUpdate() {
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    if (w != _Shown.get() || (w && !_Model)) {
        // The flash must outlive the old copy it hangs under.
        if (_Flash) _Flash->transform()->SetParent(transform(), false);
        Rebuild(w);
    }
    const bool zoomed = _Camera && _Camera->fieldOfView < kZoomedFov;
    if (_Model) _Model->SetActive(!zoomed);
    Follow();
    if (_Flash) {
        const double since = cv::Time::time() - UI_Feedback::_LastShot;
        _Flash->SetActive(_Model && !zoomed && UI_Feedback::_LastShot >= 0 &&
                          since < UI_Feedback::kFlashTime);
    }
}

}  // namespace game
