#pragma once
// The player's body: life and armour by difficulty, movement and facing from the controls'
// shared fields, hazard zones, hits and death. Almost all of its state is shared.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class PlayerController : public cv::Component {
    CV_COMPONENT(PlayerController)
  public:
    static inline cv::Vec3 _PlayerMove;        // stick input: x sideways, z forwards, pixels × 0.7
    static inline float _PlayerMoveSpeed = 0;  // 3 normally, lowered while aiming
    static inline int _Weapon10 = 1;           // 0 while "Weapon10" is held: no walking
    static inline cv::Vec3 _PlayerTowards;     // facing offset from the aim area, pixels
    static inline float _AniSpeed = 0;         // stick push as a walking-animation factor
    static inline bool _SightCamera = false;   // the first-person sight view is on
    static inline cv::Ref<cv::Animator> _Ani;  // the body's animation
    static inline cv::Vec3 _PlayerPos;
    static inline float _PlayerRoate = 0;  // heading, degrees about the vertical
    static inline float _PlayerSpeed = 0;  // units moved since the previous frame (per frame)
    static inline cv::Ref<cv::GameObject> _Pistol_bullet_root;  // muzzle, carries the aim line
    static inline int _Playerlife = 0;                          // maximum life
    static inline float _PlayerStaticLife = 0;                  // current life; dead at 0 or below
    static inline cv::Ref<cv::GameObject> _UI_Health;
    static inline cv::Ref<cv::GameObject> _UI_Armor;
    static inline float _Armor = 0;  // takes whole hits while above 0
    static inline float _SLow = 1;   // 1, or 0.5 inside a slow zone
    static inline cv::Ref<cv::LineRenderer> _ThrowLine;
    static inline float _InFire = 0;  // after-burn left, counted down 3 per second
    static inline cv::Ref<cv::ParticleSystem> _MedicalParticle;
    static inline cv::Vec3 PlayerStartPos;  // where continue puts the player back

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(cv::Collider* other) override;
    void OnTriggerStay(cv::Collider* other) override;
    void OnTriggerExit(cv::Collider* other) override;
    void OnParticleCollision(cv::GameObject* other) override;

    // One hit, scaled by the difficulty; armour takes it whole while above 0.
    void Hurt(float _HurtPower, bool Shake);
    // Armour from "ArmorAmmo" (0 when missing), indicator white.
    static void RestArmor();

  private:
    void Dead();

    cv::Ref<cv::GameObject> _CameraRoot;  // follows the player on the ground plane
    cv::Vec3 _LastPlayerPos;
    std::shared_ptr<cv::Material> _PlayerMaterial;  // receives the life fraction
};

}  // namespace game
