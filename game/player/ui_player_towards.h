#pragma once
// The aim area: a second stick that turns the body, fires at its rim, draws the aim line and
// the throw arc, and throws on release.
//
// Unlike the movement stick, a touch must begin inside 1.0 radius to take it. The radius is
// UI_PlayerMove::_distance, which this area also sets from its own rim marker at start.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "game/core/engine_types.h"

namespace game {

class Weapon;

class UI_PlayerTowards : public cv::Component {
    CV_COMPONENT(UI_PlayerTowards)
  public:
    void Start() override;
    void Update() override;

    // For a display widget: pull the trigger of a thrown weapon, or release it.
    void _Throw();

  private:
    // One frame of the holding finger `t`, d pixels from the centre: stance, aim line, throw
    // target, and the sight with the trigger at the rim.
    void Aim(const cv::Touch& t, float d);
    // The trigger: the body's "Fire" = pulled with rounds in the clip; the fire marker follows
    // it unless a thrown weapon is selected.
    void Fire(bool pulled);
    // No finger on the area: lines hidden, stance off, the sight glides home.
    void Reset(float dt);
    // Puts the throw target 20 x the pull ahead (d pixels from the centre) and drops it onto
    // the ground, found within `groundReach` below, when it is not beyond what the aim ray hit
    // `h` units away, or always with `alwaysDrop` (nothing hit).
    void PlaceThrowTarget(float d, float h, float groundReach, bool alwaysDrop);
    void DrawThrowPath(float d, cv::Vec3 end);
    void ShowThrowPath(bool on);
    void ShowAimLine(bool on);
    void ShowFireMarker(bool on);

    cv::Ref<cv::Image> UI_frontsight;
    cv::Ref<cv::Image> UI_frontsightFire;
    cv::Ref<cv::GameObject> UI_frontsightDistance;
    int T_Fingerid = -1;  // finger holding the aim area; -1 none
    cv::Ref<cv::GameObject> _ThrowPos;
    int hitlayer = ~((1 << 13) | (1 << 15) | (1 << 16));  // aim and ground rays
};

}  // namespace game
