/*
 * Turns one finger on the aim area into the body's facing, its trigger and the target of a throw.
 * Each frame Update first settles which finger holds the area, then runs Aim for it or Reset when
 * there is none, and last copies the sight's local offset into PlayerController::_PlayerTowards,
 * so whatever moves the sight also turns the facing input. Results reach the body through static
 * fields of PlayerController and PlayerWeapons. The radius in UI_PlayerMove::_distance is shared
 * with the movement stick.
 */
#include "game/player/ui_player_towards.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/image.h"
#include "game/player/player_controller.h"
#include "game/player/ui_player_move.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

namespace {

constexpr float kAimReach = 20;     // aim ray and farthest throw, world units
constexpr float kGroundReach = 10;  // ground ray under a throw target in front of an obstacle
constexpr float kArcHeight = 5;     // control point lift at a full pull, world units
// A reserve that does not run out. Being negative it fails a plain > 0 test, so it has to be
// compared for by itself.
constexpr int kUnlimitedAmmo = -99;

void SetBodyBool(const char* name, bool v) {
    if (cv::Animator* a = PlayerController::_Ani.get()) a->SetBool(name, v);
}

cv::LineRenderer* AimLine() {
    cv::GameObject* muzzle = PlayerController::_Pistol_bullet_root.get();
    return muzzle ? muzzle->GetComponent<cv::LineRenderer>() : nullptr;
}

void EmptyClick() {
    if (cv::AudioSource* s = PlayerWeapons::_EmptyFire.get()) s->Play();
}

}  // namespace

CV_REGISTER(UI_PlayerTowards, r) {
    r.Op("_Throw", &UI_PlayerTowards::_Throw);
}

void UI_PlayerTowards::Start() {
    cv::GameObject* sight = FindSibling(*this, "UI_frontsight");
    UI_frontsight = sight ? sight->GetComponent<cv::Image>() : nullptr;
    cv::GameObject* marker = FindSibling(*this, "UI_frontsightFire");
    UI_frontsightFire = marker ? marker->GetComponent<cv::Image>() : nullptr;
    UI_frontsightDistance = FindSibling(*this, "UI_frontsightDistance");
    _ThrowPos = cv::GameObject::Find("ThrowPos");
    if (UI_frontsightDistance)
        UI_PlayerMove::_distance = cv::Vec3::Distance(
            transform()->position(), UI_frontsightDistance->transform()->position());
}

void UI_PlayerTowards::ShowFireMarker(bool on) {
    if (cv::Image* m = UI_frontsightFire.get()) m->SetEnabled(on);
}

void UI_PlayerTowards::ShowAimLine(bool on) {
    if (cv::LineRenderer* l = AimLine()) l->SetEnabled(on);
}

void UI_PlayerTowards::ShowThrowPath(bool on) {
    if (cv::LineRenderer* l = PlayerController::_ThrowLine.get()) l->SetEnabled(on);
}

void UI_PlayerTowards::Fire(bool pulled) {
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    SetBodyBool("Fire", pulled && w && w->_clips > 0);
    if (!PlayerWeapons::_WeaponThrow) ShowFireMarker(pulled);
}

void UI_PlayerTowards::_Throw() {
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    if (!PlayerWeapons::_WeaponThrow || !w || w->_clips <= 0) {
        Fire(false);
        return;
    }
    Fire(true);
    SetBodyBool("Reload", true);  // the throw animation
}

void UI_PlayerTowards::Reset(float dt) {
    ShowAimLine(false);
    SetBodyBool("WalkRun", false);
    // A thrown weapon keeps its "Fire" flag: the release in Update raises it just before this runs
    // in the same frame, and clearing it here would undo that.
    if (!PlayerWeapons::_WeaponThrow) Fire(false);
    ShowThrowPath(false);
    if (cv::Image* s = UI_frontsight.get()) {
        cv::Transform* t = s->transform();
        // Covers a share of the remaining way: at 60 frames per second dt * 5 is about 0.083, so
        // 60 pixels shrink to 55.
        t->SetLocalPosition(cv::Vec3::Lerp(t->localPosition(), cv::Vec3::Zero(), dt * 5));
    }
}

void UI_PlayerTowards::DrawThrowPath(float d, cv::Vec3 end) {
    cv::LineRenderer* line = PlayerController::_ThrowLine.get();
    const float radius = UI_PlayerMove::_distance;
    const float pull = radius > 0 ? cv::Clamp01(d / radius) : 1.0f;
    PlayerWeapons::_ThrowStrength = pull;
    if (!line) return;
    const cv::Vec3 start = _ThrowPos ? _ThrowPos->transform()->position() : end;
    // Control point of a quadratic Bezier curve. The curve's middle rises by half the lift: a pull
    // of 0.5 lifts the control point 2.5 units and the arc 1.25 above the straight line.
    const cv::Vec3 control = (start + end) * 0.5f + cv::Vec3{0, pull * kArcHeight, 0};
    const int n = line->positionCount();
    for (int i = 0; i < n; ++i) {
        // The first point is one step along the curve; the last is the target.
        const float t = static_cast<float>(i + 1) / static_cast<float>(n);
        const float u = 1 - t;
        cv::Vec3 p = start * (u * u) + control * (2 * t * u) + end * (t * t);
        // The line sits on the transform that PlaceThrowTarget has just moved to the target, so
        // local points have to be worked out after that move.
        if (!line->useWorldSpace) p = line->transform()->InverseTransformPoint(p);
        line->SetPosition(i, p);
    }
}

void UI_PlayerTowards::PlaceThrowTarget(float d, float h, float groundReach, bool alwaysDrop) {
    if (!PlayerWeapons::_WeaponThrow) {
        ShowThrowPath(false);
        return;
    }
    ShowThrowPath(true);
    cv::LineRenderer* line = PlayerController::_ThrowLine.get();
    if (!line) {
        DrawThrowPath(d, {});
        return;
    }
    const float radius = UI_PlayerMove::_distance;
    // With a radius of 100 pixels, d = 50 puts the target 10 units ahead; d = 150 is capped at the
    // full 20.
    const float a = radius > 0 ? std::min(d, radius) / radius * kAimReach : kAimReach;
    cv::Transform* target = line->transform();
    // Starts again from the parent's forward axis, which discards the drop made in the previous
    // frame.
    target->SetLocalPosition({0, 0, a});
    // A target beyond the obstacle the aim ray hit keeps its height instead of dropping.
    if (alwaysDrop || a <= h) {
        cv::RaycastHit ground;
        if (cv::Physics::Raycast(target->position(), cv::Vec3::Down(), ground, groundReach,
                                 hitlayer))
            target->SetPosition(ground.point + cv::Vec3{0, 0.1f, 0});
    }
    DrawThrowPath(d, target->position());
}

void UI_PlayerTowards::Aim(const cv::Touch& t, float d) {
    const bool throwing = PlayerWeapons::_WeaponThrow;
    const float radius = UI_PlayerMove::_distance;
    if (!throwing) ShowAimLine(true);
    SetBodyBool("WalkRun", !throwing);

    cv::LineRenderer* aimLine = AimLine();
    cv::RaycastHit hit;
    bool hitSomething = false;
    if (cv::GameObject* muzzle = PlayerController::_Pistol_bullet_root.get()) {
        cv::Transform* m = muzzle->transform();
        hitSomething = cv::Physics::Raycast(m->position(), m->forward(), hit, kAimReach, hitlayer);
    }
    if (hitSomething) {
        // Index 2 is the third point of the line. A hit 7 units away puts it at 7.5, half a unit
        // past the surface.
        if (aimLine) aimLine->SetPosition(2, {0, 0, 0.5f + hit.distance});
        PlaceThrowTarget(d, hit.distance, kGroundReach, false);
    } else {
        if (aimLine) aimLine->SetPosition(2, {0, 0, kAimReach});
        // Nothing ahead: the target always drops, from as far as the aim reaches.
        if (throwing) PlaceThrowTarget(d, kAimReach, kAimReach, true);
    }

    const cv::Vec3 centre = transform()->position();
    const cv::Vec3 at{t.position.x, t.position.y, 0};
    cv::Transform* sight = UI_frontsight ? UI_frontsight->transform() : nullptr;
    // Past this block d is at least the radius, so radius / d is at most 1 and holds the sight on
    // the rim: radius 100 and a finger 250 pixels away give 0.4.
    if (d < radius) {
        if (sight) sight->SetPosition(at);
        ShowFireMarker(false);
        PlayerController::_PlayerMoveSpeed = 0.5f;
        Fire(false);
        return;
    }
    // At the rim: the trigger.
    if (sight) sight->SetPosition(centre + (at - centre) * (radius / d));
    // A clip with rounds fires, an empty one reloads from the reserve, and with neither the
    // trigger only clicks. Thrown weapons are not fired here but on release in Update or through
    // _Throw.
    if (Weapon* w = PlayerWeapons::_PlayerWeapon.get()) {
        if (w->_clips >= 1) {
            // Charged weapons (hit power above 50) are not fired from here.
            if (!throwing && w->_HitPower <= 50) Fire(true);
        } else if (w->_Ammo > 0 || w->_Ammo == kUnlimitedAmmo) {
            SetBodyBool("Reload", true);
        } else {
            EmptyClick();
            Fire(false);
        }
    }
    PlayerController::_PlayerMoveSpeed = 0.2f;
}

void UI_PlayerTowards::Update() {
    const float dt = cv::Time::deltaTime();
    const float radius = UI_PlayerMove::_distance;
    const auto& touches = cv::Input::touches();
    const cv::Vec3 centre = transform()->position();
    auto distanceOf = [&](const cv::Touch& t) {
        return cv::Vec3::Distance({t.position.x, t.position.y, 0}, centre);
    };
    const bool throwing = PlayerWeapons::_WeaponThrow;

    if (!PlayerWeapons::_FireEnable) ShowFireMarker(false);

    if (touches.empty()) {
        // With no finger on the display the sight glides home twice as fast.
        Reset(dt);
        PlayerController::_PlayerMoveSpeed = 1;
        if (T_Fingerid == -1) Reset(dt);
    } else {
        // The first pass only settles the holder, so a finger that lands in this frame is aimed
        // with in the same frame by the second pass.
        for (const cv::Touch& t : touches) {
            if (t.phase == cv::TouchPhase::Began && distanceOf(t) < radius) T_Fingerid = t.fingerId;
            if (t.phase == cv::TouchPhase::Ended && t.fingerId == T_Fingerid) {
                // Lifting the finger throws; any other weapon's trigger is taken back by the
                // reset below in this same frame.
                if (throwing) SetBodyBool("Reload", true);
                T_Fingerid = -1;
                Fire(true);
                PlayerController::_PlayerMoveSpeed = 1;
            }
        }
        if (T_Fingerid == -1) {
            Reset(dt);
        } else {
            for (const cv::Touch& t : touches) {
                if (t.fingerId != T_Fingerid) continue;
                const float d = distanceOf(t);
                // A finger exactly on the centre leaves the sight as it is, and Aim can rely on d
                // > 0 when it divides by it.
                if (d <= 0) continue;
                Aim(t, d);
            }
        }
    }

    // Screen y becomes z: a sight at (30, 40) gives (30, 0, 40). The length is kept, not
    // normalised, and a missing sight gives zero.
    const cv::Vec3 sight = UI_frontsight ? UI_frontsight->transform()->localPosition() : cv::Vec3{};
    PlayerController::_PlayerTowards = {sight.x, 0, sight.y};
}

}  // namespace game
