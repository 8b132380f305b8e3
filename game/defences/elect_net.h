#pragma once
// The electric net: each monster body touching it takes one zap while it has charge; an
// emptied net recharges after 10 seconds and creeps back one zap per second.

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class ElectNet : public cv::Component {
    CV_COMPONENT(ElectNet)
  public:
    cv::Ref<cv::GameObject> _ElectPower;  // its material shows the charge

    int _hitpower = 0;  // electrified seconds per zap; "ElectNetHitPower" (1)
    int _Ammo = 0;      // zaps of a full charge; "ElectNetClips" (5)
    float _ResidueAmmo = 0;
    std::shared_ptr<cv::Material> _M;       // "_BaseColor" red (empty) to green (full)
    cv::RoutineId coroutine = 0;            // the last recharge started; never cleared once set
    cv::Ref<cv::ParticleSystem> _Effect;    // the sparks
    cv::AssetRef<cv::AudioClip> _ZapSound;  // each zap, heard from where it struck

    void Start() override;
    void Update() override;
    void OnTriggerEnter(cv::Collider* other) override;

  private:
    cv::Routine Recharge();
};

}  // namespace game
