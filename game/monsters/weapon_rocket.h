#pragma once
// The rocket: flies along its forward axis, stops and goes off at the first contact.

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class Weapon_Rocket : public cv::Component {
    CV_COMPONENT(Weapon_Rocket)
  public:
    float _Speed = 0;        // units per second
    float AttackPower = 10;  // blast power next to the blast's centre
    cv::Ref<cv::Animator> _ani;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(cv::Collider* other) override;
    void OnCollisionEnter(const cv::Collision& c) override;

  private:
    void Explode();
    bool _hit = false;
};

}  // namespace game
