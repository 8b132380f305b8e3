/*
 * Zaps monster bodies that enter the net's trigger, spending one unit of charge on each.
 * OnTriggerEnter takes the charge, hangs an Elect on the target and, once the charge is gone,
 * starts Recharge and hides the sparks. Update restores charge, holds the net full while no stage
 * runs and shows the level as a colour. All of them work on _ResidueAmmo, a float so that it can
 * climb by fractions between zaps.
 */
#include "game/defences/elect_net.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/core/saved_keys.h"
#include "game/hud/ui_sounds.h"
#include "game/level/monster_source.h"
#include "game/weapons/elect.h"

namespace game {

CV_REGISTER(ElectNet, r) {
    r.Field("_ElectPower", &ElectNet::_ElectPower);
    r.Field("_ZapSound", &ElectNet::_ZapSound);
}

namespace {

constexpr float kRechargeSeconds = 10;
constexpr const char* kEffect = "Prefabs/GFX/ep_bullet_Weapon11sub";

void ShowEffect(const cv::Ref<cv::ParticleSystem>& p, bool on) {
    if (p) p->gameObject()->SetActive(on);
}

}  // namespace

void ElectNet::Start() {
    _Ammo = ElectNetCharges();
    _hitpower = ElectNetPower();
    _ResidueAmmo = static_cast<float>(_Ammo);
    if (_ElectPower)
        if (auto* r = _ElectPower->GetComponent<cv::Renderer>()) {
            // A private copy, so tinting this net leaves other objects with the same material
            // unchanged.
            _M = std::make_shared<cv::Material>(*r->material());
            r->SetMaterial(_M);
        }
    _Effect = GetComponentInChildren<cv::ParticleSystem>(true);
}

void ElectNet::OnTriggerEnter(cv::Collider* other) {
    // Any charge above zero pays for a full zap: at 0.4 the net still strikes and drops to -0.6,
    // which counts as empty below.
    if (_ResidueAmmo <= 0 || !other) return;
    if (!other->CompareTag("Body") && !other->CompareTag("SubMonster")) return;
    cv::GameObject* target = other->gameObject();
    if (target->GetComponentInChildren<Elect>(true)) return;  // already electrified
    _ResidueAmmo -= 1;
    cv::Vec3 at = target->transform()->position() + cv::Vec3{0, other->bounds().center.y, 0};
    cv::GameObject* fx = nullptr;
    if (cv::GameObject* tpl = cv::Resources::LoadTemplate(kEffect))
        fx = cv::Instantiate(tpl, at, cv::Quat::Identity());
    if (!fx) {
        // Without the effect's template the zap still electrifies, through the same component.
        fx = cv::GameObject::Create("ep_bullet_Weapon11sub");
        fx->transform()->SetPosition(at);
    }
    Elect* e = fx->GetComponent<Elect>();
    if (!e) e = fx->AddComponent<Elect>();
    e->_Times = static_cast<float>(_hitpower);
    fx->transform()->SetParent(target->transform());
    UI_Sounds::PlayAt(_ZapSound, at);
    if (_ResidueAmmo <= 0) {
        coroutine = StartCoroutine(Recharge());
        ShowEffect(_Effect, false);
    }
}

cv::Routine ElectNet::Recharge() {
    co_await cv::WaitSeconds{kRechargeSeconds};
    _ResidueAmmo = static_cast<float>(_Ammo);
    ShowEffect(_Effect, true);
}

void ElectNet::Update() {
    if (coroutine != 0 && _ResidueAmmo < static_cast<float>(_Ammo))
        _ResidueAmmo += cv::Time::deltaTime();
    if (!MonsterSource::_GameStart) {
        // Stops a pending refill so that its end cannot fall into the next stage.
        if (coroutine != 0) StopCoroutine(coroutine);
        _ResidueAmmo = static_cast<float>(_Ammo);
        ShowEffect(_Effect, true);
    }
    // With 2 of 5 charges left t is 0.4; a capacity of 0 gives 0 and avoids the division.
    float t = _Ammo > 0 ? std::clamp(_ResidueAmmo / static_cast<float>(_Ammo), 0.0f, 1.0f) : 0;
    if (_M) _M->SetColor("_BaseColor", cv::Color::Lerp(cv::Color::Red(), cv::Color::Green(), t));
}

}  // namespace game
