#pragma once
// The automatic gun turret: collects monsters in range, aims its head, fires by its
// animation, reloads its clip.

#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class Monster;

class MonsterAutoGun : public cv::Component {
    CV_COMPONENT(MonsterAutoGun)
  public:
    float _HitPower = 0;                 // life per shot; "AutoGunHitPower" x 0.25 when stored
    int _Clips = 0;                      // shots per clip; "AutoGunClips" when stored
    cv::Ref<cv::GameObject> _bullet;     // tracer moved to the hit point
    cv::Ref<cv::Transform> _BulletRoot;  // muzzle

    cv::Ref<cv::Transform> _Head;
    cv::Ref<cv::GameObject> F;  // shown while no stage runs
    int _InClips = 0;
    cv::Ref<cv::Animator> _Ani;
    std::vector<cv::Ref<Monster>> _Monsters;  // targets in range, in order of entry
    cv::AssetRef<cv::AudioClip> _ShotSound;
    int hitlayer = 3584;  // line of fire: layers 9, 10, 11; shots test layer 9 only

    void Start() override;
    void Update() override;
    void OnTriggerEnter(cv::Collider* other) override;
    void OnTriggerExit(cv::Collider* other) override;

    // Animation events.
    void instanceBullet();
    void StngOut();
    void Reload();
};

}  // namespace game
