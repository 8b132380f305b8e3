/*
 * Turns combat events into short-lived marks and sounds. Hit and Shot only record a time and
 * details; Update later compares those times with the clock to show or hide the hit marker and
 * muzzle flash. Kills and damage have no call of their own here: Update finds them by comparing
 * the kill count and health with the values it kept from the frame before, so Start must take
 * those baselines first.
 */
#include "game/hud/ui_feedback.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hud/ui_sounds.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"

namespace game {

namespace {

constexpr cv::Color kBodyMark{1, 1, 1, 0.95f};
constexpr cv::Color kHeadMark{1, 0.2f, 0.15f, 1};
// Monsters farther than this did not land the blow (a hazard did): every edge shows.
constexpr float kBlameRange = 8;

// Armour counts as health, so a blow it absorbs still registers as damage; negative armour counts
// as none.
float Health() {
    return PlayerController::_PlayerStaticLife + std::max(0.0f, PlayerController::_Armor);
}

}  // namespace

CV_REGISTER(UI_Feedback, r) {
    r.Field("_Crosshair", &UI_Feedback::_Crosshair);
    r.Field("_HitMarker", &UI_Feedback::_HitMarker);
    r.Field("_MuzzleFlash", &UI_Feedback::_MuzzleFlash);
    r.Field("_HurtEdges", &UI_Feedback::_HurtEdges);
    r.Field("_HitSound", &UI_Feedback::_HitSound);
    r.Field("_HeadHitSound", &UI_Feedback::_HeadHitSound);
    r.Field("_KillSound", &UI_Feedback::_KillSound);
    r.Field("_HurtSound", &UI_Feedback::_HurtSound);
    r.Field("_HurtSoundGap", &UI_Feedback::_HurtSoundGap);
}

void UI_Feedback::Hit(bool head, cv::Vec3 at) {
    _LastHit = cv::Time::time();
    _HeadHit = head;
    _HitPoint = at;
}

void UI_Feedback::Shot() {
    _LastShot = cv::Time::time();
}

// Angles are measured from +z towards +x, and their difference is wrapped into -180 to 180 before
// the test. Facing +z with the source at +x gives 90, so Right; a source at 170 seen while facing
// -170 gives 340, wrapped to -20, so Front.
UI_Feedback::Edge UI_Feedback::EdgeToward(cv::Vec3 at, cv::Vec3 forward, cv::Vec3 from) {
    const float toward = std::atan2(from.x - at.x, from.z - at.z);
    const float facing = std::atan2(forward.x, forward.z);
    float rel = (toward - facing) * 180.0f / 3.14159265f;
    while (rel > 180) rel -= 360;
    while (rel <= -180) rel += 360;
    if (std::abs(rel) <= 45) return Front;
    if (std::abs(rel) >= 135) return Back;
    return rel > 0 ? Right : Left;
}

void UI_Feedback::Start() {
    // A time of -1 means "never", which the tests in Update check for.
    _LastHit = _LastShot = -1;
    _SoundedHit = -1;
    _Kills = MonsterSource::_KillMonsters;
    _LastHealth = Health();
    _HurtAt = _HurtSoundedAt = -1;
    if (_HitMarker) _HitMarker->SetEnabled(false);
    if (_MuzzleFlash) _MuzzleFlash->SetEnabled(false);
    for (const cv::Ref<cv::Image>& e : _HurtEdges)
        if (e) e->SetEnabled(false);
}

void UI_Feedback::Update() {
    const double now = cv::Time::time();
    const cv::Vec3 centre =
        _Crosshair ? _Crosshair->transform()->position() : transform()->position();

    if (_HitMarker) {
        const bool on = _LastHit >= 0 && now - _LastHit < kMarkerTime;
        _HitMarker->SetEnabled(on);
        cv::Vec3 mark = centre;
        // Off the crosshair (the normal view aims with the stick): where the shot struck.
        if (!PlayerController::_SightCamera)
            if (cv::Camera* cam = cv::Camera::main()) {
                const cv::Vec3 p = cam->WorldToScreenPoint(_HitPoint);
                // A hit past the edge of the view shows on the edge, towards it.
                const float w = float(cv::Screen::width()), h = float(cv::Screen::height());
                const float margin = 0.06f * h;
                // A point behind the camera has no usable screen position, so the mark stays at
                // the centre. On a 1080-pixel-high screen the margin is about 65 pixels.
                if (p.z > 0)
                    mark = {std::clamp(p.x, margin, w - margin),
                            std::clamp(p.y, margin, h - margin), 0};
            }
        if (on) {
            _HitMarker->transform()->SetPosition(mark);
            _HitMarker->color = _HeadHit ? kHeadMark : kBodyMark;
            const float grow = _HeadHit ? 1.4f : 1.0f;
            _HitMarker->transform()->SetLocalScale({grow, grow, 1});
        }
    }
    if (_MuzzleFlash) {
        const bool on =
            PlayerController::_SightCamera && _LastShot >= 0 && now - _LastShot < kFlashTime;
        _MuzzleFlash->SetEnabled(on);
        if (on) _MuzzleFlash->transform()->SetPosition(centre);
    }

    // Hits that arrive between two updates make one sound, chosen by the last one's head flag.
    if (_LastHit > _SoundedHit) {
        _SoundedHit = _LastHit;
        UI_Sounds::Play(_HeadHit ? _HeadHitSound : _HitSound);
    }
    if (MonsterSource::_KillMonsters > _Kills) UI_Sounds::Play(_KillSound);
    // Copied even when the count drops, so kills after a counter reset are still heard.
    _Kills = MonsterSource::_KillMonsters;

    const float health = Health();
    // The small tolerance ignores rounding noise. Every real loss restarts the edge fade, while
    // the sound also waits for _HurtSoundGap.
    if (health < _LastHealth - 1e-4f) {
        ShowHurt();
        if (_HurtSoundedAt < 0 || now - _HurtSoundedAt >= _HurtSoundGap) {
            _HurtSoundedAt = now;
            UI_Sounds::Play(_HurtSound);
        }
    }
    _LastHealth = health;
    // Falls from 1 to 0 over kHurtTime, so halfway through the edge alpha is 0.425; below 0 the
    // edges are off.
    const float left = _HurtAt < 0 ? 0 : 1 - float(now - _HurtAt) / kHurtTime;
    for (size_t i = 0; i < _HurtEdges.size(); ++i) {
        cv::Image* e = _HurtEdges[i].get();
        if (!e) continue;
        // The index is compared with an Edge value, so _HurtEdges must be in the order of that
        // enum; -1 lights all of them.
        const bool on = left > 0 && (_HurtEdge < 0 || _HurtEdge == int(i));
        e->SetEnabled(on);
        if (on) e->color.a = 0.85f * left;
    }
}

void UI_Feedback::ShowHurt() {
    _HurtAt = cv::Time::time();
    _HurtEdge = -1;
    cv::Camera* cam = cv::Camera::main();
    if (!cam) return;
    const cv::Vec3 at = PlayerController::_PlayerPos;
    // The nearest monster is taken as the source, since the loss of health carries no origin.
    // Starting at the range limit means one at exactly 8 or beyond never wins, and the edge stays
    // -1.
    float best = kBlameRange;
    for (const cv::Ref<cv::GameObject>& m : MonsterSource::_Monsters) {
        if (!m) continue;
        const cv::Vec3 p = m->transform()->position();
        const float d = cv::Vec3::Distance(p, at);
        if (d < best) {
            best = d;
            _HurtEdge = EdgeToward(at, cam->transform()->forward(), p);
        }
    }
}

}  // namespace game
