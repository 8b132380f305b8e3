#pragma once
// The current weapon as the sight view shows it: a copy of the weapon's own meshes held low on
// the right in front of the sight camera (this component's object), with a muzzle flash at its
// front end for a moment after each round. Only the picture: a shot's ray is the sight camera's;
// its tracer is drawn from the copy's muzzle. Hidden while zoomed in, where the weapon would
// fill the view; it still follows the camera then, so tracers come from below the view.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class Weapon;

class SightWeaponView : public cv::Component {
    CV_COMPONENT(SightWeaponView)
  public:
    // Narrower fields of view than this (degrees) count as zoomed in.
    static constexpr float kZoomedFov = 30;
    static constexpr float kWideFov = 60;  // the sight view's own, zoomed out

    // --- scene data ---
    cv::Vec3 _Hold{0.12f, -0.08f, 0.3f};  // the copy's rear end, camera space in metres
    float _Scale = 0.45f;                 // of the copy against the weapon on the body
    int _Layer = 22;                      // the copy's: one the sight camera draws
    cv::Ref<cv::GameObject> _Flash;       // shown at the muzzle after each round

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The copy of the current weapon (null before the first frame or with no weapon).
    cv::GameObject* model() const { return _Model.get(); }
    // The copy's muzzle in the world (none without a copy).
    std::optional<cv::Vec3> MuzzlePosition() const;
    // How much smaller than in the wide view a thing at the same distance must be drawn to
    // look as large on screen (1 in the wide view).
    float Narrowing() const;

  private:
    void Rebuild(Weapon* w);
    void Follow();
    cv::Vec3 HoldPoint() const;  // the copy's origin in the camera's space

    cv::Ref<Weapon> _Shown;
    cv::Ref<cv::GameObject> _Model;
    cv::Ref<cv::Camera> _Camera;
    cv::Vec3 _Muzzle;  // the copy's front end, in the copy's space
    float _Back = 0;   // the copy's rear end behind its origin, metres
};

}  // namespace game
