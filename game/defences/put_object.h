#pragma once
// A placeable object's life: price and slot picture, damage from monsters, intact, damaged and
// heavily damaged looks, the radar alarm, and the wreck at death.

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class PutObject : public cv::Component {
    CV_COMPONENT(PutObject)
  public:
    int _Price = 0;     // paid on placing, refunded on pick-up
    float _InLife = 0;  // "PalisadeAmmo" (10) at start
    cv::AssetRef<cv::Sprite> _PutUI;
    bool _OnHurt = true;                      // false: takes no damage at all
    cv::AssetRef<cv::AudioClip> _BreakSound;  // heard from where it stood when it is wrecked
    bool _Dead = false;

    // The looks: children "W" placing, "A" intact, "B" damaged, "C" heavily damaged,
    // "E" hit effect, "D" wreck.
    cv::Ref<cv::GameObject> W, A, B, C, E, D;

    void Start() override;
    void Update() override;  // hides the radar alarm once its animation is over
    void OnTriggerEnter(cv::Collider* other) override;  // monster blasts

    void Hurt(float _HurtPower);

  private:
    void Death();
    cv::Routine HideHitEffect();
    cv::Routine Remove();
};

}  // namespace game
