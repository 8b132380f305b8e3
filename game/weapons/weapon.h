#pragma once
// The data of one weapon object ("Weapon00" .. "Weapon16" below the player's body, and the box
// templates). The object name is the weapon's identity and prefixes its preference keys.

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class Weapon : public cv::Component {
    CV_COMPONENT(Weapon)
  public:
    int _WeaponNum = 0;               // above 12: a thrown weapon
    cv::Ref<cv::GameObject> _bullet;  // template spawned once per shot
    float _bulletlife = 0;            // seconds before a spawned bullet is destroyed
    cv::AssetRef<cv::AnimatorController> _PlayerAnimator;  // the body's while current
    cv::Ref<cv::Transform> _bulletroot;                    // muzzle: spawn pose and ray origin
    int _HitPower = 0;                // damage of one hit; overwritten from the store
    int _clips = 0;                   // rounds in the clip; overwritten from the store
    int _Ammo = 0;                    // reserve; -99 never runs out, any negative shows as "∞"
    cv::AssetRef<cv::Sprite> _PutUI;  // picture in the placement box
    // One shot's sound where no tracer carries one (pellets, flame, throws).
    cv::AssetRef<cv::AudioClip> _FireSound;
    // Heard as a reload starts and as the rounds go in (none for thrown weapons: their
    // "reload" is the throw).
    cv::AssetRef<cv::AudioClip> _ReloadSound, _ReloadDoneSound;

    // The scene's clip size, kept before the store overwrites `_clips`: a reload falls back to
    // it when the stored size is missing. -1 until the roster first takes it.
    int defaultClips = -1;
    int defaultAmmo = 0;  // the scene's reserve, taken with `defaultClips`

    // Fills the clip and the reserve for a new stage: the stored sizes, else the scene's own
    // (a level started without the first-run keys must not leave the weapon empty for good).
    void Refill();

    // The box round the weapon's own mesh parts (its children with a mesh), in its own space;
    // false when it has none.
    bool PartsBounds(cv::Vec3* lo, cv::Vec3* hi) const;
    // The middle of the parts' front face in the world: where a shot is seen to leave. The
    // muzzle object stands in for a weapon with no parts.
    cv::Vec3 FrontEnd() const;
};

}  // namespace game
