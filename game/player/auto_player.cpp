#include "game/player/auto_player.h"

#include <cstdio>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_action.h"
#include "engine/physics/physics.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"
#include "game/player/ui_player_move.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

namespace {

bool Shown(const cv::GameObject* screen) {
    return screen && screen->activeInHierarchy();
}

// The outcome shown on screen, or empty while the level runs.
std::string ScreenOutcome() {
    if (Shown(UI_Canvas::_FinishUI.get())) return "cleared";
    const cv::World* world = cv::World::currentOrNull();
    const UI_Canvas* hud = world ? world->FindObjectOfType<UI_Canvas>(true) : nullptr;
    if (hud && Shown(hud->_UI_Failed.get())) return "failed";
    if (hud && Shown(hud->_UI_Dead.get())) return "dead";
    return {};
}

// Layers the shots pass through, as the weapons' own rays.
constexpr int kShotLayers = ~((1 << 13) | (1 << 15) | (1 << 16));

// True when a shot from the player's gun height would reach the monster first.
bool InLineOfFire(const cv::GameObject& monster) {
    const cv::Vec3 from = PlayerController::_PlayerPos + cv::Vec3{0, 1.3f, 0};
    const cv::Vec3 to = monster.transform()->position() + cv::Vec3{0, 1.0f, 0};
    const cv::Vec3 d = to - from;
    cv::RaycastHit hit;
    if (!cv::Physics::Raycast(from, d.Normalized(), hit, d.Length() + 1, kShotLayers,
                              cv::QueryTriggers::Collide))
        return true;
    return hit.transform && hit.transform->root()->gameObject() == &monster;
}

// The live monster nearest to the player on the ground plane, preferring one in the line of
// fire; `clear` says which it found.
const cv::GameObject* PickTarget(bool& clear) {
    const cv::Vec3 me = PlayerController::_PlayerPos;
    const cv::GameObject* best[2] = {nullptr, nullptr};  // blocked, clear
    float bestD[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (const auto& r : MonsterSource::_Monsters) {
        if (!r || !r->activeInHierarchy()) continue;
        const cv::Vec3 p = r->transform()->position();
        const float d = (p.x - me.x) * (p.x - me.x) + (p.z - me.z) * (p.z - me.z);
        const int k = InLineOfFire(*r) ? 1 : 0;
        if (d < bestD[k]) bestD[k] = d, best[k] = r.get();
    }
    clear = best[1] != nullptr;
    return clear ? best[1] : best[0];
}

cv::Vec2 ScreenCentre(const char* widget) {
    const cv::GameObject* go = cv::GameObject::Find(widget);
    const cv::Vec3 c = go ? go->transform()->position() : cv::Vec3{};
    return {c.x, c.y};
}

}  // namespace

AutoPlayStatus AutoPlayer::Status() {
    AutoPlayStatus s;
    s.stage = MonsterSource::MonsterNum;
    const cv::World* world = cv::World::currentOrNull();
    if (const MonsterSource* ms = world ? world->FindObjectOfType<MonsterSource>(true) : nullptr)
        s.stages = ms->SceneCount;
    for (const auto& r : MonsterSource::_Monsters) s.monsters += r ? 1 : 0;
    s.lives = MonsterSource::_SceneStaticLife;
    s.money = MonsterSource::_Money;
    s.kills = MonsterSource::_KillMonsters;
    s.stars = MonsterSource::PassStarts;
    return s;
}

std::string AutoPlayer::StatusLine(const AutoPlayStatus& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "stage %d/%s, %d monsters, %d lives, money %d, %d kills",
                  s.stage, s.stages.c_str(), s.monsters, s.lives, s.money, s.kills);
    return buf;
}

void AutoPlayer::Poll(double now, cv::InputFeed& feed) {
    if (done()) return;
    if (progress_every_ > 0 && now >= next_progress_) {
        next_progress_ = now + progress_every_;
        std::printf("autoplay: %6.1fs  %s\n", now, StatusLine(Status()).c_str());
        std::fflush(stdout);
    }

    // 1. The play is over.
    outcome_ = ScreenOutcome();
    if (done()) {
        LiftAim(feed);
        Walk({0, 0}, feed);
        return;
    }

    // 2. Between stages: start the next one.
    if (!MonsterSource::_GameStart) {
        LiftAim(feed);
        Walk({0, 0}, feed);
        const cv::GameObject* start = cv::GameObject::Find("UI_Start");
        if (start && now >= next_start_) {
            next_start_ = now + 1;
            feed.Push(cv::TapAction{"UI_Start"});
        }
        return;
    }

    // 3. Reload an empty clip while rounds are left.
    const Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    if (w && w->_clips <= 0 && (w->_Ammo > 0 || w->_Ammo == -99) && now >= next_reload_) {
        next_reload_ = now + 0.5;
        feed.Push(cv::TapAction{"UI_Reload"});
    }

    // 4. Face the nearest monster in the line of fire and fire; with every monster behind
    //    cover, walk sideways across the line to the nearest one, turning back every few
    //    seconds, until one comes into the open.
    bool clear = false;
    const cv::GameObject* target = PickTarget(clear);
    const float radius = UI_PlayerMove::_distance;
    if (!target || radius <= 0 || !cv::GameObject::Find("UI_PlayerTowards")) {
        LiftAim(feed);
        Walk({0, 0}, feed);
        return;
    }
    const cv::Vec3 to = target->transform()->position() - PlayerController::_PlayerPos;
    const cv::Vec2 dir = cv::Vec2{to.x, to.z}.Normalized();
    if (dir.x == 0 && dir.y == 0) return;
    Aim(ScreenCentre("UI_PlayerTowards"), radius, dir, feed);
    if (clear) {
        Walk({0, 0}, feed);
    } else {
        // Every route ends at the end point: standing by it, the monsters come into the open.
        const cv::Vec3 home = MonsterSource::_EndPos - PlayerController::_PlayerPos;
        if (cv::Vec2{home.x, home.z}.Length() > 4) {
            Walk(cv::Vec2{home.x, home.z}.Normalized(), feed);
        } else {
            if (now >= next_turn_) next_turn_ = now + 3, side_ = -side_;
            Walk(cv::Vec2{-dir.y, dir.x} * side_, feed);
        }
    }
}

// Holds the movement stick towards `dir` (world x, z), or lifts it for (0, 0).
void AutoPlayer::Walk(cv::Vec2 dir, cv::InputFeed& feed) {
    if (dir.x == 0 && dir.y == 0) {
        if (walk_held_)
            feed.Push(cv::TouchAction{kMoveFinger, cv::TouchPhase::Ended, std::nullopt});
        walk_held_ = false;
        return;
    }
    const cv::Vec2 c = ScreenCentre("UI_PlayerMove");
    const bool began = !walk_held_;
    feed.Push(cv::TouchAction{kMoveFinger, began ? cv::TouchPhase::Began : cv::TouchPhase::Moved,
                              began ? c : c + dir * UI_PlayerMove::_distance});
    walk_held_ = true;
}

// The finger begins inside the circle (a touch must begin there to take the area), then sits
// past the rim in the target's direction: the sight on the rim turns the body and fires.
void AutoPlayer::Aim(cv::Vec2 centre, float radius, cv::Vec2 dir, cv::InputFeed& feed) {
    const bool began = !aim_held_;
    const float reach = began ? 0.5f : 1.3f;
    feed.Push(cv::TouchAction{kAimFinger, began ? cv::TouchPhase::Began : cv::TouchPhase::Moved,
                              centre + dir * (radius * reach)});
    aim_held_ = true;
}

void AutoPlayer::LiftAim(cv::InputFeed& feed) {
    if (!aim_held_) return;
    feed.Push(cv::TouchAction{kAimFinger, cv::TouchPhase::Ended, std::nullopt});
    aim_held_ = false;
}

}  // namespace game
