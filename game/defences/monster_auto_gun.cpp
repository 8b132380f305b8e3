/*
 * Tracks monsters inside a trigger volume and shoots at the first one in its line of fire. The
 * trigger methods maintain _Monsters; Update prunes it, turns the head and sets the animator's
 * "Fire" flag, but does no damage itself. Damage comes from the animation event instanceBullet,
 * which casts its own ray along the muzzle and so may hit a different monster from the one Update
 * chose. An empty clip sets "Reload", and the Reload event refills it.
 */
#include "game/defences/monster_auto_gun.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/core/saved_keys.h"
#include "game/hud/ui_sounds.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"

namespace game {

CV_REGISTER(MonsterAutoGun, r) {
    r.Field("_HitPower", &MonsterAutoGun::_HitPower);
    r.Field("_Clips", &MonsterAutoGun::_Clips);
    r.Field("_bullet", &MonsterAutoGun::_bullet);
    r.Field("_BulletRoot", &MonsterAutoGun::_BulletRoot);
    r.Field("_ShotSound", &MonsterAutoGun::_ShotSound);
    r.Op("instanceBullet", &MonsterAutoGun::instanceBullet);
    r.Op("StngOut", &MonsterAutoGun::StngOut);
    r.Op("Reload", &MonsterAutoGun::Reload);
}

namespace {

constexpr float kRange = 100;       // units, line of fire and shots
constexpr int kShotLayer = 1 << 9;  // shots see monster parts only
constexpr float kSweepSpeed = 10;   // degrees per second without targets

bool IsBody(const cv::Collider* c) {
    return c->CompareTag("Body") || c->CompareTag("SubMonster");
}

bool IsMonsterPart(const cv::Collider* c) {
    return IsBody(c) || c->CompareTag("Head") || c->CompareTag("Armor") || c->CompareTag("Boom");
}

}  // namespace

void MonsterAutoGun::Start() {
    cv::Transform* head = transform()->Find("Head");
    _Head = head;
    cv::Transform* f = transform()->Find("F");
    F = f ? f->gameObject() : nullptr;
    _Monsters.clear();
    _Ani = GetComponent<cv::Animator>();
    // A stored 6 gives 1.5 life per shot; without the key the registered field value stays.
    if (cv::Prefs::HasKey(keys::AutoGunHitPower))
        _HitPower = static_cast<float>(cv::Prefs::GetInt(keys::AutoGunHitPower)) * 0.25f;
    if (cv::Prefs::HasKey(keys::AutoGunClips)) _Clips = cv::Prefs::GetInt(keys::AutoGunClips);
    _InClips = _Clips;
}

void MonsterAutoGun::OnTriggerEnter(cv::Collider* other) {
    if (!other || !IsBody(other)) return;
    // One entry is added per body collider, so a monster with two of them is listed twice and
    // stays a target until both have left.
    if (auto* m = other->GetComponentInParent<Monster>()) _Monsters.emplace_back(m);
}

void MonsterAutoGun::OnTriggerExit(cv::Collider* other) {
    if (!other || !IsBody(other)) return;
    auto* m = other->GetComponentInParent<Monster>();
    auto it = std::find(_Monsters.begin(), _Monsters.end(), cv::Ref<Monster>(m));
    if (it != _Monsters.end()) _Monsters.erase(it);
}

void MonsterAutoGun::Update() {
    if (F) F->SetActive(!MonsterSource::_GameStart);
    // Monsters that die or vanish inside the volume are dropped here, before anything below uses
    // them.
    std::erase_if(_Monsters, [](const cv::Ref<Monster>& m) {
        return !m || m->IsDestroyed() || m->_MonsterLife <= 0;
    });
    cv::Animator* ani = _Ani.get();
    if (_Monsters.empty()) {
        if (ani) ani->SetBool("Fire", false);
        if (_Head) _Head->Rotate(cv::Vec3{0, cv::Time::deltaTime() * kSweepSpeed, 0}, false);
        return;
    }
    // Cleared first, so every early return below leaves the gun idle; it is set again once a
    // target is confirmed.
    if (ani) ani->SetBool("Fire", false);
    cv::Transform* muzzle = _BulletRoot.get();
    if (!muzzle || !_Head) return;
    Monster* chosen = nullptr;
    cv::RaycastHit sight;
    for (const auto& ref : _Monsters) {
        Monster* m = ref.get();
        // This monster is passed over as a target, though a shot's ray can still hit it.
        if (!m || m->transform()->root()->gameObject()->name == "joker(Clone)") continue;
        cv::Transform* t = m->transform();
        // Height of the aim point above the monster's origin: a capsule centre at 0.9 with scale 2
        // gives 1.8. A capsule on a child uses world heights instead, so 3.1 minus 2 gives 1.1.
        float lift = 0;
        if (auto* cap = m->GetComponent<cv::CapsuleCollider>())
            lift = cap->center.y * t->localScale().y;
        else if (auto* body = m->GetComponentInChildren<cv::CapsuleCollider>())
            lift = body->bounds().center.y - t->position().y;  // the body on a child
        // The head turns before the test because the ray follows the muzzle's own forward. If no
        // candidate passes, the head is left facing the last one tried.
        _Head->LookAt(t->position() + cv::Vec3{0, lift, 0});
        if (cv::Physics::Raycast(muzzle->position(), muzzle->forward(), sight, kRange, hitlayer,
                                 cv::QueryTriggers::Collide) &&
            sight.collider && IsMonsterPart(sight.collider)) {
            chosen = m;
            break;
        }
    }
    if (!chosen || chosen->_MonsterLife <= 0) return;
    if (ani) ani->SetBool("Fire", true);
    // An armour hit parks the tracer far away instead of showing it at the hit point.
    if (cv::GameObject* b = _bullet.get())
        b->transform()->SetPosition(sight.collider->CompareTag("Armor") ? cv::Vec3{100, 100, 100}
                                                                        : sight.point);
}

void MonsterAutoGun::instanceBullet() {
    if (_InClips <= 0) {
        if (_Ani) _Ani->SetBool("Reload", true);
        return;
    }
    UI_Sounds::PlayAt(_ShotSound, transform()->position());
    cv::Transform* muzzle = _BulletRoot ? _BulletRoot.get() : transform();
    cv::RaycastHit hit;
    if (cv::Physics::Raycast(muzzle->position(), muzzle->forward(), hit, kRange, kShotLayer,
                             cv::QueryTriggers::Collide) &&
        hit.collider && hit.transform) {
        cv::GameObject* root = hit.transform->root()->gameObject();
        if (auto* m = root->GetComponent<Monster>()) {
            if (hit.collider->CompareTag("Armor")) {
                m->ArmorHurt(_HitPower, hit.point, transform()->position());
            } else if (hit.collider->CompareTag("Boom")) {
                // With a hit power of 1.5, a "Boom" part hit at 6 life leaves 4.5, and the next
                // hit there sends "Boom" instead of taking life.
                if (m->_MonsterLife < 5)
                    root->SendMessage("Boom");
                else
                    m->_MonsterLife -= _HitPower;
            } else {
                m->_MonsterLife -= _HitPower;
            }
        }
    }
    // The shot is spent whether or not the ray hit a monster.
    _InClips -= 1;
}

// Uses up a shot without a ray, sound or damage; an empty clip asks for a reload as in
// instanceBullet.
void MonsterAutoGun::StngOut() {
    if (_InClips <= 0) {
        if (_Ani) _Ani->SetBool("Reload", true);
    } else {
        _InClips -= 1;
    }
}

void MonsterAutoGun::Reload() {
    _InClips = _Clips;
    if (_Ani) _Ani->SetBool("Reload", false);
}

}  // namespace game
