#include "game/weapons/weapon.h"

#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/sprite.h"
#include "game/core/saved_keys.h"

namespace game {

CV_REGISTER(Weapon, r) {
    r.Field("_WeaponNum", &Weapon::_WeaponNum);
    r.Field("_bullet", &Weapon::_bullet);
    r.Field("_bulletlife", &Weapon::_bulletlife);
    r.Field("_PlayerAnimator", &Weapon::_PlayerAnimator);
    r.Field("_bulletroot", &Weapon::_bulletroot);
    r.Field("_HitPower", &Weapon::_HitPower);
    r.Field("_clips", &Weapon::_clips);
    r.Field("_Ammo", &Weapon::_Ammo);
    r.Field("_PutUI", &Weapon::_PutUI);
    r.Field("_FireSound", &Weapon::_FireSound);
    r.Field("_ReloadSound", &Weapon::_ReloadSound);
    r.Field("_ReloadDoneSound", &Weapon::_ReloadDoneSound);
}

void Weapon::Refill() {
    const std::string& n = gameObject()->name;
    const std::string ammo = UpgradeKey(n, keys::Ammo), clips = UpgradeKey(n, keys::Clips);
    _Ammo = cv::Prefs::HasKey(ammo) ? cv::Prefs::GetInt(ammo) : defaultAmmo;
    if (cv::Prefs::HasKey(clips))
        _clips = cv::Prefs::GetInt(clips);
    else if (defaultClips >= 0)
        _clips = defaultClips;
}

}  // namespace game
