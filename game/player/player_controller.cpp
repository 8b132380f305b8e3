/*
 * Moves the player's body, feeds its walking animation and keeps its life and armour. Start resets
 * the shared state from the difficulty and saved values, then Update turns the stick and facing
 * fields written by the touch controls into position, rotation and animation blends. Trigger and
 * particle callbacks turn hits, fire and poison into calls to Hurt, which charges armour or life
 * and calls Dead once life runs out. Hurt also starts the viewport shake through fields of
 * SightCameraController, and Update eases it away. Scene objects are looked up by name and may be
 * missing, so their uses are guarded.
 */
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "game/core/difficulty.h"
#include "game/core/saved_keys.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
#include "game/monsters/weapon_rocket.h"
#include "game/player/sight_camera_controller.h"
#include "game/weapons/throw_weapons.h"

namespace game {

namespace {

constexpr int kHurtLayer = 2;  // the body's flinch layer
constexpr const char* kLifeMaterial = "Materials/Player01";

// An empty reference gives null, so callers can skip drawing with one test.
cv::Image* ImageOf(const cv::Ref<cv::GameObject>& go) {
    return go ? go->GetComponent<cv::Image>() : nullptr;
}

cv::Animator* AnimatorOf(const cv::Ref<cv::GameObject>& go) {
    return go ? go->GetComponent<cv::Animator>() : nullptr;
}

// A poison overlay: a copy of `path` at the screen centre under "Canvas", turned by a whole
// random angle and scaled by a whole random factor 2..4. Null when either is missing.
cv::GameObject* SpawnPoisonOverlay(const char* path, float life) {
    cv::GameObject* tpl = cv::Resources::LoadTemplate(path);
    cv::GameObject* canvas = cv::GameObject::Find("Canvas");
    if (!tpl || !canvas) return nullptr;
    cv::Vec3 centre{cv::Device::screenWidth() / 2.0f, cv::Device::screenHeight() / 2.0f, 0};
    float angle = static_cast<float>(cv::Random::Range(0, 360));
    cv::GameObject* go = cv::Instantiate(tpl, centre, cv::Quat::Euler(0, 0, angle));
    go->transform()->SetParent(canvas->transform());
    go->transform()->SetLocalScale(go->transform()->localScale() *
                                   static_cast<float>(cv::Random::Range(2, 5)));
    // The overlay removes itself after `life` seconds, so a caller must not hold on to the
    // returned pointer.
    cv::Destroy(go, life);
    return go;
}

}  // namespace

CV_REGISTER(PlayerController, r) {}

void PlayerController::Awake() {
    // The reference is static, so UI_Fire drives this same animator.
    _Ani = GetComponentInChildren<cv::Animator>();
}

void PlayerController::Start() {
    cv::Transform* t = transform();
    PlayerStartPos = t->position();

    try {
        _PlayerMaterial = cv::Material::Load(kLifeMaterial);
    } catch (const cv::LoadError&) {
        _PlayerMaterial.reset();  // the life tint is cosmetic
    }
    _UI_Armor = cv::GameObject::Find("UI_Armor");
    _UI_Health = cv::GameObject::Find("UI_Health");

    if (!cv::Prefs::HasKey(keys::Armor)) {
        if (_UI_Armor) _UI_Armor->SetActive(false);
    } else {
        _Armor = static_cast<float>(ArmorPoints());
    }

    // The maximum stays fixed while _PlayerStaticLife falls; both outlive the component, so they
    // are set again here.
    _Playerlife = Difficulty::Current().playerLife;
    _PlayerStaticLife = static_cast<float>(_Playerlife);

    // _MedicalParticle waits for the particle module (the child "MedicalParticle" is in place).
    cv::Transform* line = t->Find("ThrowLine");
    _ThrowLine = line ? line->gameObject()->GetComponent<cv::LineRenderer>() : nullptr;
    _CameraRoot = cv::GameObject::Find("CameraRoot");
    cv::Transform* muzzle = t->Find("Pistol_bullet_root");
    _Pistol_bullet_root = muzzle ? muzzle->gameObject() : nullptr;

    _PlayerMoveSpeed = 3;
    // Seeded so the first Update measures its speed from here and not from a stale or zero
    // position.
    _LastPlayerPos = t->position();
    // Static too: without this a slow zone's 0.5 could carry over to the next player.
    _SLow = 1;
    cv::Time::SetTimeScale(1);
}

void PlayerController::Update() {
    const float dt = cv::Time::deltaTime();
    cv::Transform* t = transform();
    cv::Animator* ani = _Ani.get();

    if (_PlayerStaticLife > 0) {
        // The tint saturates at 10 life: 4 life gives 0.4, while 10 or more gives 1.
        if (_PlayerMaterial)
            _PlayerMaterial->SetFloat("_GlobelPlayerLife", cv::Clamp01(_PlayerStaticLife * 0.1f));

        _PlayerPos = t->position();
        _PlayerRoate = t->eulerAngles().y;
        // Taken before this frame's step, so it covers the previous frame's walking plus any
        // knockback since.
        _PlayerSpeed = cv::Vec3::Distance(_PlayerPos, _LastPlayerPos);
        _LastPlayerPos = _PlayerPos;

        if (_CameraRoot) _CameraRoot->transform()->SetPosition({_PlayerPos.x, 0, _PlayerPos.z});

        // A factor of 0 cancels both the walking and its animation, but the body can still turn to
        // face its aim.
        const float pin = static_cast<float>(_Weapon10);
        if (_SightCamera) {
            // Steps follow the body's own axes, because SightCameraController does the turning in
            // this view. A stick value of 70 gives 70 * 0.05 = 3.5 units per second.
            t->SetPosition(t->position() + t->forward() * (dt * _PlayerMove.z * 0.05f * pin));
            t->SetPosition(t->position() + t->right() * (dt * _PlayerMove.x * 0.05f * pin));
            // Scales the shared value in place; it does not shrink further each frame because
            // UI_PlayerMove writes it afresh in its Update.
            _AniSpeed *= 0.1f;
        } else {
            // The aim offset dominates the heading and the stick adds a tenth of its value, so
            // with no aim offset the body faces where it walks.
            t->LookAt(t->position() + _PlayerMove * 0.1f + _PlayerTowards);
            // The stick moves along world axes here. A value of 10 at speed 3 gives 10 * 0.23 * 3
            // = 6.9 units per second, or 3.45 in a slow zone.
            t->SetPosition(t->position() +
                           _PlayerMove * (dt * 0.23f * _PlayerMoveSpeed * _SLow * pin));
        }

        if (ani) ani->SetFloat("PalyerWalkBlend", _SLow * (_AniSpeed * _PlayerMoveSpeed * 2) * pin);

        if (_PlayerStaticLife < static_cast<float>(_Playerlife)) {
            // One point returns every five seconds, and the enclosing test stops it once the
            // maximum is reached.
            if (Difficulty::Current().playerRegenerates) _PlayerStaticLife += dt * 0.2f;
            // The blend runs from red at 1 life to green at 11; 6 life is halfway.
            if (cv::Image* img = ImageOf(_UI_Health))
                img->color = cv::Color::Lerp(cv::Color::Red(), cv::Color::Green(),
                                             _PlayerStaticLife * 0.1f - 0.1f);
            // The indicator animates faster as life drops: speed 1 at 10 life, 1.5 at 5.
            if (cv::Animator* a = AnimatorOf(_UI_Health)) a->speed = 2 - _PlayerStaticLife * 0.1f;
        }
        // The bar's length is the share of life left.
        if (cv::Image* img = ImageOf(_UI_Health))
            img->fillAmount =
                _Playerlife > 0
                    ? std::clamp(_PlayerStaticLife / static_cast<float>(_Playerlife), 0.0f, 1.0f)
                    : 0.0f;

        // Fades the flinch that Hurt sets, from full weight to none in a third of a second. The
        // layer count is tested first because the body may lack that layer.
        if (ani && ani->layerCount() > kHurtLayer && ani->GetLayerWeight(kHurtLayer) > 0)
            ani->SetLayerWeight(kHurtLayer, ani->GetLayerWeight(kHurtLayer) - dt * 3);

        // The 2 set on leaving fire drains in about two thirds of a second and costs about 2 life
        // in total, before difficulty scaling.
        if (_InFire > 0) {
            _InFire -= dt * 3;
            Hurt(dt * 3, false);
        }
    } else if (ani) {
        // Also stops the body when life was brought to 0 by something other than Hurt.
        ani->SetEnabled(false);
    }

    // The hurt shake eases the main camera's viewport back to the origin.
    cv::Camera* cam = cv::Camera::main();
    if (SightCameraController::_CameraShake > 0) {
        SightCameraController::_CameraShake -= dt;
        if (cam) {
            // The rectangle is one unit wide and high, so its centre less one half is its origin:
            // a centre of 0.51 means an offset of 0.01.
            cv::Vec2 origin = cam->rect.Center() - cv::Vec2{0.5f, 0.5f};
            origin = cv::Vec2::Lerp(origin, {0, 0}, SightCameraController::_CameraShakeTime);
            cam->rect = {origin.x, origin.y, 1, 1};
        }
    } else {
        // Snaps away whatever offset the easing left when the time ran out.
        if (cam) cam->rect = {0, 0, 1, 1};
        SightCameraController::_CameraShake = 0;
    }

    // Walking relative to facing: sideways share and forwards or backwards.
    cv::Vec3 facing = _PlayerTowards.Normalized();
    cv::Vec3 move = _PlayerMove.Normalized();
    float d = cv::Vec3::Dot(facing, move);
    if (ani) {
        // Walking squarely sideways gives 1 or -1 and walking along the facing gives 0. At 45
        // degrees it is (1 - 0.71) * 0.71, about 0.2.
        ani->SetFloat("WalkLR", (1 - std::fabs(d)) * cv::Vec3::Cross(facing, move).y);
        // Forwards is -1; a dot product of exactly 0, as when walking squarely sideways, counts as
        // 1.
        ani->SetFloat("WalkFB", d > 0 ? -1.0f : 1.0f);
    }
}

void PlayerController::OnTriggerEnter(cv::Collider* other) {
    if (!other) return;
    if (other->CompareTag("Hit")) {
        // The attack power is read from the root object, so the striking collider may sit on a
        // child of it.
        cv::GameObject* src = other->transform()->root()->gameObject();
        float p = 0;
        bool known = true;
        if (auto* tw = src->GetComponent<ThrowWeapons>())
            p = static_cast<float>(tw->_HitPower);
        else if (auto* m = src->GetComponent<Monster>())
            p = m->AttackPower;
        else if (auto* rk = src->GetComponent<Weapon_Rocket>())
            p = rk->AttackPower;
        else
            known = false;
        if (known) {
            cv::Transform* t = transform();
            cv::Vec3 from = other->transform()->position();
            // Power fades with distance and reaches 0 at 5 units: power 10 from 2 units away hits
            // for 6 and pushes the player 1.2 units.
            float h = cv::Lerp(p, 0, cv::Vec3::Distance(t->position(), from) * 0.2f);
            t->SetPosition(t->position() + (t->position() - from).Normalized() * h * 0.2f);
            Hurt(h, true);
        }
    }
    // Entering only shows the overlay; the damage comes from OnTriggerStay.
    if (other->CompareTag("Du")) SpawnPoisonOverlay("Prefabs/UI/UI_DUParticle", 5);
}

void PlayerController::OnTriggerStay(cv::Collider* other) {
    if (!other) return;
    // Damage is scaled by the physics step, which makes the factors below rates: 5 per second in
    // fire, 20 in poison, before difficulty scaling.
    const float step = cv::Time::fixedDeltaTime();
    if (other->CompareTag("Slow")) {
        _SLow = cv::Prefs::GetInt(keys::Shoes) > 0 ? 1.0f : 0.5f;
    } else if (other->CompareTag("Fire")) {
        Hurt(step * 5, false);
    } else if (other->CompareTag("Du")) {
        // Stops the poison's own body sideways but keeps its vertical speed, so it can still fall.
        if (cv::Rigidbody* rb = other->attachedRigidbody())
            rb->SetVelocity({0, rb->velocity().y, 0});
        Hurt(step * 20, false);
    }
}

void PlayerController::OnTriggerExit(cv::Collider* other) {
    if (!other) return;
    if (other->CompareTag("Slow")) {
        // If another slow zone still overlaps the player, its next OnTriggerStay lowers this
        // again.
        _SLow = 1;
    } else if (other->CompareTag("Fire")) {
        // Assigned, not added, so leaving fire repeatedly restarts the after-burn without stacking
        // it.
        _InFire = 2;
        cv::GameObject* tpl = cv::Resources::LoadTemplate("Prefabs/GFX/EP_FireMonster");
        cv::Animator* ani = _Ani.get();
        if (tpl && ani && ani->transform()->childCount() > 0) {
            cv::Transform* at = ani->transform()->GetChild(0);
            cv::GameObject* fx =
                cv::Instantiate(tpl, transform()->position(), cv::Quat::Identity());
            fx->transform()->SetParent(at);
            fx->transform()->SetLocalPosition({0, 0, 0});
        }
    }
}

void PlayerController::OnParticleCollision(cv::GameObject* other) {
    if (_PlayerStaticLife <= 0 || !other || !other->CompareTag("Du")) return;
    cv::GameObject* fx = SpawnPoisonOverlay("Prefabs/UI/UI_DUParticle2", 2);
    if (fx)
        if (auto* a = fx->GetComponentInChildren<cv::Animator>()) a->speed = 2.5f;
    Hurt(cv::Time::deltaTime() * 50, false);
}

void PlayerController::Hurt(float _HurtPower, bool Shake) {
    const float m = static_cast<float>(Difficulty::Current().playerDamageScale);
    if (Shake) {
        SightCameraController::_CameraShake = 0.1f;
        // The easing fraction is fixed at the moment of the hit: at 60 frames per second it is
        // about 0.17, so each later frame keeps about 83% of the offset.
        SightCameraController::_CameraShakeTime = cv::Time::deltaTime() * 10;
        const float r = _SightCamera ? 0.03f : 0.01f;
        float x = cv::Random::Range(-r, r);
        float y = cv::Random::Range(-r, r);
        if (cv::Camera* cam = cv::Camera::main()) cam->rect = {x, y, 1, 1};
    }
    const float x = m * _HurtPower;
    cv::Animator* ani = _Ani.get();
    // The flinch grows with the scaled damage: 2 gives weight 0.6, and anything above about 3.3
    // gives full weight.
    if (ani && ani->layerCount() > kHurtLayer)
        ani->SetLayerWeight(kHurtLayer, cv::Clamp01(x * 0.3f));

    // With 3 armour a hit of 10 leaves -7 and life untouched; the next hit then goes to life.
    if (_Armor > 0) {
        _Armor -= x;  // the whole hit, even past what is left
        if (cv::Image* img = ImageOf(_UI_Armor))
            img->color = cv::Color::Lerp(cv::Color::Clear(), cv::Color::White(), _Armor * 0.2f);
    } else {
        _PlayerStaticLife -= x;
        MonsterSource::_PlayerHurted = 1;
    }

    // Dead disables the animator, so this test keeps later hits on a dead body from running it
    // again.
    if (_PlayerStaticLife <= 0 && ani && ani->enabled()) Dead();
    if (cv::Prefs::GetInt(keys::Handheld) == 0) cv::Device::Vibrate();
}

void PlayerController::RestArmor() {
    _Armor = static_cast<float>(cv::Prefs::GetInt(keys::ArmorAmmo, 0));
    if (cv::Image* img = ImageOf(_UI_Armor)) img->color = cv::Color::White();
}

void PlayerController::Dead() {
    if (cv::Animator* ani = _Ani.get()) ani->SetEnabled(false);
    if (cv::Animator* a = AnimatorOf(_UI_Health)) a->SetBool("PlayerDead", true);
}

}  // namespace game
