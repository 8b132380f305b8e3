#pragma once
// A thrown object: flies tumbling on its arc, lands by its type, shows its landing effect or
// goes off, and removes itself.

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class ThrowWeapons : public cv::Component {
    CV_COMPONENT(ThrowWeapons)
  public:
    cv::Ref<cv::GameObject> _P;      // landing effect; grows to 4x, later shrinks
    cv::Ref<cv::GameObject> _Sub_p;  // hidden on landing by type 1
    bool _OnGround = false;
    int _HitPower = 0;          // power of its "Hit" volumes
    cv::IntIn<0, 3> _Type = 0;  // landing type
    bool _IsScal = false;       // the landing effect is shrinking
    cv::Ref<cv::Rigidbody> _Rig;
    cv::AssetRef<cv::AudioClip> _LandSound;  // when it first lands

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const cv::Collision& c) override;

    // Animation event: rotation reset, body kinematic.
    void Setzero();

  private:
    cv::Routine Scal(float Time);
    cv::Routine DestroyGameObject(float Time);
};

}  // namespace game
