#pragma once
// A destructible prop of a level scene: looks by life, and at death it stops blocking the
// navigation mesh.

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class SceneAct : public cv::Component {
    CV_COMPONENT(SceneAct)
  public:
    float _SetLife = 0;  // full life
    float _InLife = 0;
    int _Price = 0;                   // carried with the prop; nothing reads it
    cv::AssetRef<cv::Sprite> _PutUI;  // carried with the prop; nothing reads it
    cv::Ref<cv::GameObject> A, B, C, E;

    void Start() override;

    void Hurt(float _HurtPower);

  private:
    void Death();
    cv::Routine HideHitEffect();
    bool _dead = false;
};

}  // namespace game
