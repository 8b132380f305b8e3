/*
 * Moves a thrown object from flight to landing and on to removal. Update tumbles it until
 * OnCollisionEnter accepts a surface and sets _OnGround; from then on Update grows the effect and
 * slows the body. The contact also starts two timed routines, one that sets _IsScal so that Update
 * shrinks the effect, and one that destroys the object.
 */
#include "game/weapons/throw_weapons.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/ui_sounds.h"

namespace game {

CV_REGISTER(ThrowWeapons, r) {
    r.Field("_P", &ThrowWeapons::_P);
    r.Field("_Sub_p", &ThrowWeapons::_Sub_p);
    r.Field("_HitPower", &ThrowWeapons::_HitPower);
    r.Field("_Type", &ThrowWeapons::_Type);
    r.Field("_LandSound", &ThrowWeapons::_LandSound);
    r.Op("Setzero", &ThrowWeapons::Setzero);
}

namespace {

struct Landing {
    bool onScene;       // a "Scene" surface counts as well as "Ground"
    float shrinkAfter;  // seconds; negative: never
    // Counted from the contact like shrinkAfter, not from the end of the shrinking: type 0 starts
    // to shrink at 9 s and goes at 12 s.
    float destroyAfter;
};

// By landing type 0..3: fire zone, snare, smoke, grenade.
constexpr Landing kLandings[] = {{true, 9, 12}, {false, 6, 9}, {false, 9, 13}, {false, -1, 7}};

}  // namespace

void ThrowWeapons::Start() {
    _Rig = GetComponentInChildren<cv::Rigidbody>();
}

void ThrowWeapons::Update() {
    if (!_OnGround) {
        transform()->Rotate(cv::Vec3::Right(), 10.0f);  // per frame, as the tumble always was
        return;
    }
    // The clamp keeps a long frame from overshooting. At 0.02 s, an effect at scale 0 grows to
    // 0.08 on its way to 4.
    const float k = cv::Clamp01(cv::Time::deltaTime());
    if (_Type != 3) {
        if (_P) {
            cv::Transform* p = _P->transform();
            cv::Vec3 to = _IsScal ? cv::Vec3() : cv::Vec3(4, 4, 4);
            p->SetLocalScale(cv::Vec3::Lerp(p->localScale(), to, k));
        }
        if (_Type == 1) transform()->SetRotation(cv::Quat::Identity());
    }
    if (_Rig && !_Rig->isKinematic)
        _Rig->SetVelocity(cv::Vec3::Lerp(_Rig->velocity(), cv::Vec3(), k));
}

void ThrowWeapons::OnCollisionEnter(const cv::Collision& c) {
    // _Type indexes kLandings below, so values outside 0..3 must stop here.
    if (_Type < 0 || _Type > 3 || !c.collider) return;
    const Landing& l = kLandings[_Type];
    const bool ground = c.collider->CompareTag("Ground");
    if (!ground && !(l.onScene && c.collider->CompareTag("Scene"))) return;
    // Tested before the flag is set, so later contacts make no sound.
    if (!_OnGround) UI_Sounds::PlayAt(_LandSound, transform()->position());
    _OnGround = true;
    switch (_Type) {
        case 0:
            if (_Rig) _Rig->SetVelocity({});
            if (_P) _P->SetActive(true);
            break;
        case 1:
            if (_Rig) _Rig->isKinematic = true;
            if (_P) _P->SetActive(true);
            if (_Sub_p) _Sub_p->SetActive(false);
            break;
        case 2:
            if (_P) _P->SetActive(true);
            break;
        case 3:
            if (auto* a = GetComponent<cv::Animator>()) a->SetBool("Fire", true);
            break;
    }
    if (l.shrinkAfter >= 0) StartCoroutine(Scal(l.shrinkAfter));
    StartCoroutine(DestroyGameObject(l.destroyAfter));
}

void ThrowWeapons::Setzero() {
    transform()->SetRotation(cv::Quat::Identity());
    if (_Rig) _Rig->isKinematic = true;
}

// Only flips the flag; the shrinking itself is done by Update.
cv::Routine ThrowWeapons::Scal(float Time) {
    co_await cv::WaitSeconds{Time};
    _IsScal = true;
}

cv::Routine ThrowWeapons::DestroyGameObject(float Time) {
    co_await cv::WaitSeconds{Time};
    cv::Destroy(gameObject());
}

}  // namespace game
