/*
 * Sets a weapon's rounds from the preference store, with the scene's own values as fallback, and
 * works out where its shots appear to leave. FrontEnd builds on PartsBounds, which measures the
 * mesh children in the weapon's own space, and carries the result into world space.
 */
#include "game/weapons/weapon.h"

#include <algorithm>
#include <limits>

#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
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
    // The reserve is assigned on both paths, but the clip keeps its current value when no size is
    // stored and defaultClips is still -1.
    if (cv::Prefs::HasKey(clips))
        _clips = cv::Prefs::GetInt(clips);
    else if (defaultClips >= 0)
        _clips = defaultClips;
}

bool Weapon::PartsBounds(cv::Vec3* lo, cv::Vec3* hi) const {
    // The box starts inside out, so the first corner replaces both ends; if no part has a mesh it
    // stays that way, which the z test below detects.
    const float big = std::numeric_limits<float>::max();
    cv::Vec3 a{big, big, big}, b{-big, -big, -big};
    for (cv::Transform* part : transform()->children()) {
        const cv::MeshFilter* filter = part->gameObject()->GetComponent<cv::MeshFilter>();
        if (!filter || !filter->mesh || !part->gameObject()->GetComponent<cv::MeshRenderer>())
            continue;
        // Only direct children are visited, so their local pose alone leads into the weapon's
        // space.
        const cv::Mat4 pose =
            cv::Mat4::TRS(part->localPosition(), part->localRotation(), part->localScale());
        const cv::Vec3 m = filter->mesh->boundsMin(), n = filter->mesh->boundsMax();
        // The bits of i pick an end for each axis: i = 5 takes n.x, m.y and n.z. A rotated part
        // can have its extreme at any corner, so eight are tried.
        for (int i = 0; i < 8; ++i) {
            const cv::Vec3 p =
                pose.MultiplyPoint3x4({i & 1 ? n.x : m.x, i & 2 ? n.y : m.y, i & 4 ? n.z : m.z});
            a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
            b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
        }
    }
    if (a.z > b.z) return false;
    *lo = a, *hi = b;
    return true;
}

cv::Vec3 Weapon::FrontEnd() const {
    cv::Vec3 lo, hi;
    if (PartsBounds(&lo, &hi))
        return transform()->localToWorldMatrix().MultiplyPoint3x4(
            {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, hi.z});
    return _bulletroot ? _bulletroot->position() : transform()->position();
}

}  // namespace game
