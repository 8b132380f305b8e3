#pragma once
// Everything about the weapons but the shots' targets: the roster with clips and reserves from
// the store, the clip display, the firing gate, reload completion, switching, crosshair spread,
// the sight view's field of view, footsteps, the shock; and the fire routines that the body's
// animations call by name.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class Weapon;

class PlayerWeapons : public cv::Component {
    CV_COMPONENT(PlayerWeapons)
  public:
    static inline bool _FireEnable = true;  // firing gate; closed by NEKFired until a reload
    static inline std::vector<cv::Ref<Weapon>> _PlayerWeapons;  // the roster, hierarchy order
    static inline cv::Ref<Weapon> _PlayerWeapon;                // the current weapon
    static inline const std::array<std::string, 4> _WeaponPrefsSetname = {"HitPower", "Clips",
                                                                          "Ammo", "Times"};
    static inline bool _WeaponThrow = false;  // the current weapon is thrown
    static inline cv::Ref<cv::Text> _UI_Clips;
    static inline float _ThrowStrength = 0;  // 0..1
    static inline cv::Ref<cv::AudioSource> _EmptyFire;

    // --- scene data ---
    cv::Ref<cv::GameObject> UI_Sighting;  // scope overlay
    cv::Ref<cv::Button> _UI_Shock;
    std::vector<cv::AssetRef<cv::AudioClip>> _PlayerWalkAudio;
    // Where a shot strikes stone or ground, and metal.
    cv::AssetRef<cv::AudioClip> _StoneHitSound, _MetalHitSound;

    // --- state ---
    cv::Ref<cv::GameObject> UI_forntsight;  // crosshair; sight-view rays go through it
    float setweight = 0;                    // crosshair spread
    cv::Ref<cv::Animator> _sightAni;
    cv::Ref<cv::Camera> _SingCamera;
    cv::Ref<cv::Transform> _ThrowPos;
    int hitlayer = 3584;  // layers 9, 10, 11
    cv::Ref<cv::Collider> _PushCollider;
    cv::Ref<cv::ParticleSystem> _ShockPar;
    float _ShockTimes = 0;  // cooldown seconds left
    cv::Ref<cv::AudioSource> _PlayerAudioSource;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(cv::Collider* other) override;

    // Selects the roster weapon of that object name.
    static void ChangeWeap(const std::string& name);
    // "ChangeWeap" by name (scripts, practice without the box): as the box does it, the switch
    // only while the gate is open, and the throw flag.
    void SelectWeapon(const std::string& name);

    // Animation events: common shots.
    void PistolFire();
    void Mp5Fire();
    void M4Fire();
    void M42Fire();
    void Weapon10Fire();
    void instanceBullet();  // an uncounted shot
    // Animation events: weapon-specific fire modes.
    void Weapon02Fire();
    void Weapon08Fire();
    void Weapon09Fired();
    void Weapon12Fire();
    void Weapon12Reload();
    void NEKFired();
    void FireGunFired();
    void ElectFire();
    // Animation event: the throw.
    void _ThrowWeapon();
    // Animation events: reload completion and view.
    void FireEnable();
    void FireDisable();
    void Camerafov();
    void CameraRefov();
    void SetWalkingSound();

    // The shock button.
    void Shoke();

    // One counted hit-scan shot with recoil V and shake Dir.
    void Fireed(cv::Vec3 V, cv::Vec3 Dir);
    // The outcome of one ray hit by the hit collider's tag.
    void Hittest(const cv::RaycastHit& hit);

  private:
    // Bullet copy at the muzzle, the aim ray and its hit; no clip, recoil or spread.
    void Shoot(Weapon& w);
    bool ReloadWhenEmpty(Weapon& w);  // true when the clip is empty
    void StartReload();
    cv::Transform* Muzzle(Weapon& w);
    cv::Vec3 RayOrigin(Weapon& w);
    void AddSpread(float amount);
    void ViewportShake(float scale);  // scale multiplies the sight view's random origin
    cv::GameObject* SpawnBullet(Weapon& w);
    void ShowTracer(cv::GameObject* fx, Weapon& w, cv::Vec3 origin, cv::Vec3 dir,
                    const cv::RaycastHit* hit);
    void SpawnSubMonster(cv::Vec3 at);
    void setclips();
    void SetWeaponUI();

    cv::Routine DestroyGameObject(cv::Ref<cv::GameObject> G, float distime);
    cv::Routine SetEnable(cv::Ref<cv::Collider> C, float t);
    cv::Routine SetActiave(cv::Ref<cv::GameObject> C, float t);
    // The delayed hit keeps its own copy of the hit record; defined with the shots, as it
    // needs the physics module's RaycastHit.
    cv::Routine Weapon08Fired(cv::RaycastHit hit);
};

}  // namespace game
