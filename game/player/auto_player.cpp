#include "game/player/auto_player.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_action.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/defences/put_object.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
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

// The layers the player's shots stop on (way-point triggers and the like are not among them).
int ShotLayers() {
    const cv::World* world = cv::World::currentOrNull();
    const PlayerWeapons* guns = world ? world->FindObjectOfType<PlayerWeapons>() : nullptr;
    return guns ? guns->hitlayer : 0;
}

// True when a shot from the player's gun height would reach the monster first.
bool InLineOfFire(const cv::GameObject& monster, int layers) {
    const cv::Vec3 from = PlayerController::_PlayerPos + cv::Vec3{0, 1.3f, 0};
    const cv::Vec3 to = monster.transform()->position() + cv::Vec3{0, 1.0f, 0};
    const cv::Vec3 d = to - from;
    cv::RaycastHit hit;
    if (!cv::Physics::Raycast(from, d.Normalized(), hit, d.Length() + 1, layers,
                              cv::QueryTriggers::Collide))
        return true;
    return hit.transform && hit.transform->root()->gameObject() == &monster;
}

// Squared ground distance.
float Dist2(cv::Vec3 a, cv::Vec3 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

}  // namespace

// One closing in on the player first, else the one nearest to the end point (the next to cost
// a life).
const cv::GameObject* AutoPlayer::PickTarget(bool& clear) {
    constexpr float kDanger2 = 8 * 8;
    const cv::Vec3 me = PlayerController::_PlayerPos, end = MonsterSource::_EndPos;
    const cv::GameObject* best[2] = {nullptr, nullptr};  // blocked, clear
    float bestD[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    const int layers = ShotLayers();
    for (const auto& r : MonsterSource::_Monsters) {
        if (!r || !r->activeInHierarchy()) continue;
        const cv::Vec3 p = r->transform()->position();
        const float near = Dist2(p, me);
        // Ranked by the distance to the end, the ones closing in on the player ahead of all.
        const float d = near < kDanger2 ? near - 1e6f : Dist2(p, end);
        const int k = InLineOfFire(*r, layers) ? 1 : 0;
        if (d < bestD[k]) bestD[k] = d, best[k] = r.get();
    }
    clear = best[1] != nullptr;
    return clear ? best[1] : best[0];
}

namespace {

// The way to face so that the shot, which leaves from the muzzle beside the body's centre,
// crosses the target: the bearing turned by the muzzle's sideways offset.
cv::Vec2 AimAt(cv::Vec3 target) {
    const cv::Vec3 me = PlayerController::_PlayerPos;
    const cv::Vec2 to{target.x - me.x, target.z - me.z};
    const float d = to.Length();
    const Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    const cv::Transform* muzzle = w && w->_bulletroot ? w->_bulletroot.get() : nullptr;
    if (d <= 0 || !muzzle) return d > 0 ? to * (1 / d) : to;
    const cv::Vec3 f = muzzle->forward(), m = muzzle->position() - me;
    const float side = m.x * f.z - m.z * f.x;  // how far right of the body's line the shot runs
    if (std::abs(side) >= d) return to * (1 / d);
    const float a = std::asin(side / d), c = std::cos(a), s = std::sin(a);
    return cv::Vec2{to.x * c - to.y * s, to.x * s + to.y * c} * (1 / d);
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
    const cv::Vec3 me = PlayerController::_PlayerPos;
    if (!has_post_)
        if (const cv::GameObject* player = cv::GameObject::Find("Player"))
            post_ = player->transform()->position(), has_post_ = true;
    const cv::Vec3 toPost = post_ - me;
    const cv::Vec2 postDir{toPost.x, toPost.z};

    // 1. The play is over.
    outcome_ = ScreenOutcome();
    if (done()) {
        LiftAim(feed);
        Walk({0, 0}, feed);
        return;
    }

    // 2. Between stages: lay slow pads before the gate, back to the post, start the next one.
    if (!MonsterSource::_GameStart) {
        hunting_ = false;
        LiftAim(feed);
        if (Place(now, feed)) return;
        if (postDir.Length() > kPostReach) {
            Walk(postDir.Normalized(), feed);
            return;
        }
        Walk({0, 0}, feed);
        const cv::GameObject* start = cv::GameObject::Find("UI_Start");
        if (start && now >= next_start_) {
            next_start_ = now + 1;
            feed.Push(cv::TapAction{"UI_Start"});
        }
        return;
    }

    // 3. The strongest gun that has rounds: the box's second weapon, else the first.
    ChooseWeapon(now, feed);

    // 4. Reload an empty clip while rounds are left.
    const Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    if (w && w->_clips <= 0 && (w->_Ammo > 0 || w->_Ammo == -99) && now >= next_reload_) {
        next_reload_ = now + 0.5;
        feed.Push(cv::TapAction{"UI_Reload"});
    }

    // 5. Fire at the monster in the line of fire that is nearest to the end point; with every
    //    monster behind cover, aim at the one nearest the end and walk sideways across the line
    //    to it (turning back every 3 seconds), never farther than a leash from the post.
    bool clear = false;
    const cv::GameObject* target = PickTarget(clear);
    const float radius = UI_PlayerMove::_distance;
    if (!target || radius <= 0 || !cv::GameObject::Find("UI_PlayerTowards")) {
        LiftAim(feed);
        Walk(postDir.Length() > kPostReach ? postDir.Normalized() : cv::Vec2{0, 0}, feed);
        return;
    }
    const cv::Vec3 to = target->transform()->position() - me;
    const cv::Vec2 dir = cv::Vec2{to.x, to.z}.Normalized();
    if (dir.x == 0 && dir.y == 0) return;
    Aim(ScreenCentre("UI_PlayerTowards"), radius, AimAt(target->transform()->position()), feed);
    // A target that stays put and takes no harm (held by a lure, shot on its armour) is gone
    // after; looked at every few seconds.
    const cv::Vec3 at = target->transform()->position();
    const Monster* monster = target->GetComponent<Monster>();
    const float life = monster ? monster->_MonsterLife : 0;
    if (target != watched_) {
        hunting_ = false;
        watched_ = target, watched_at_ = at, watched_life_ = life, next_watch_ = now + kHuntAfter;
    } else if (now >= next_watch_) {
        hunting_ = hunting_ || (Dist2(at, watched_at_) < 4 && life >= watched_life_);
        watched_at_ = at, watched_life_ = life, next_watch_ = now + kHuntAfter;
    }
    if (now >= next_turn_) next_turn_ = now + 3, side_ = -side_;
    const cv::Vec2 across = cv::Vec2{-dir.y, dir.x} * side_;
    if (cv::Vec2{to.x, to.z}.Length() < kTooClose) {
        Walk(dir * -1.0f, feed);  // too close to hit well, and it bites: step back
    } else if (hunting_) {
        // To a point before its face (armour leaves the head open there), sliding round cover.
        const cv::Vec3 face = at + target->transform()->forward() * kFaceDistance - me;
        const cv::Vec2 go = cv::Vec2{face.x, face.z}.Normalized();
        Walk(clear ? go : (go + across * 0.7f).Normalized(), feed);
    } else if (clear) {
        Walk({0, 0}, feed);
    } else if (postDir.Length() > kLeash) {
        Walk(postDir.Normalized(), feed);
    } else {
        Walk(across, feed);
    }
}

namespace {

int SlotOf(const char* item) {
    for (int i = 0; i < int(UI_Box::_PutsPrefabs.size()); ++i)
        if (const cv::GameObject* t = UI_Box::_PutsPrefabs[size_t(i)].get(); t && t->name == item)
            return i;
    return -1;
}

bool PlacedAt(cv::Vec3 spot) {
    for (const auto& t : UI_Box::_Palisade1Transforms)
        if (t && Dist2(t->position(), spot) < 2 * 2) return true;
    return false;
}

// Where the pads go: two rows of three across the way in, in front of the gate (the way in
// faces the start points); each with where to stand to drag it there: 7 m to its side, so
// the spot is on the screen beside the player, clear of the buttons that follow a held pad.
std::vector<AutoPlayer::Spot> PadSpots() {
    const cv::Vec3 end = MonsterSource::_EndPos;
    cv::Vec3 starts;
    int n = 0;
    for (const auto& s : UI_Canvas::_StaticStartPos)
        if (s) starts = starts + s->transform()->position(), ++n;
    if (n == 0) return {};
    cv::Vec2 front{starts.x / float(n) - end.x, starts.z / float(n) - end.z};
    if (front.Length() <= 0) return {};
    front = front.Normalized();
    const cv::Vec2 across{front.y, -front.x};
    std::vector<AutoPlayer::Spot> spots;
    for (float row : {5.5f, 9.5f})
        for (float x : {0.0f, -3.8f, 3.8f}) {
            const cv::Vec2 p = cv::Vec2{end.x, end.z} + front * row + across * x;
            const cv::Vec2 stand = p + across * (x < 0 ? -7.0f : 7.0f);
            spots.push_back({{p.x, 0, p.y}, {stand.x, 0, stand.y}, 0});
        }
    return spots;
}

}  // namespace

// One pad at a time: walk to 4 m short of the spot, take the pad out of the box (it appears at
// the player's feet), press the mouse on the spot (a press that far off moves the held pad
// there), let go, press "UI_Set"; a pad that will not go there is dropped with "UI_Del".
// True while it is busy.
bool AutoPlayer::Place(double now, cv::InputFeed& feed) {
    if (spots_.empty()) spots_ = PadSpots();  // once the level is up
    const int slot = SlotOf(kPad);
    if (step_ == 0) {
        const cv::GameObject* tpl = slot >= 0 ? UI_Box::_PutsPrefabs[size_t(slot)].get() : nullptr;
        const PutObject* put = tpl ? tpl->GetComponent<PutObject>() : nullptr;
        if (!put || MonsterSource::_Money < put->_Price) return false;
        spot_ = -1;
        for (size_t i = 0; i < spots_.size() && spot_ < 0; ++i)
            if (spots_[i].tries < 2 && !PlacedAt(spots_[i].at)) spot_ = int(i);
        if (spot_ < 0) return false;
        step_ = 1, step_until_ = now + 10;
    }
    Spot& spot = spots_[size_t(spot_)];
    const cv::Vec3 me = PlayerController::_PlayerPos;
    const cv::Camera* cam = cv::Camera::main();
    switch (step_) {
        case 1: {  // walk there (given up after 10 s: a rock in the way)
            const cv::Vec2 to{spot.stand.x - me.x, spot.stand.z - me.z};
            if (to.Length() > 0.5f && now < step_until_) {
                Walk(to.Normalized(), feed);
                return true;
            }
            Walk({0, 0}, feed);
            if (to.Length() > 0.5f || !cam) {
                ++spot.tries, step_ = 0;
                return true;
            }
            feed.Push(cv::TapAction{"UI_Put" + std::to_string(slot)});
            step_ = 2;
            return true;
        }
        case 2: {
            const cv::Vec3 at = cam->WorldToScreenPoint(spot.at);
            feed.Push(cv::MouseAction{0, true, cv::Vec2{at.x, at.y}, std::nullopt});
            step_ = 3;
            return true;
        }
        case 3:
            feed.Push(cv::MouseAction{0, false, std::nullopt, std::nullopt});
            step_ = 4, step_until_ = now + 0.1;
            return true;
        case 4:  // a few physics steps, so the pad knows whether it fits
            if (now < step_until_) return true;
            feed.Push(cv::TapAction{"UI_Set"});
            step_ = 5, step_until_ = now + 0.1;
            return true;
        default:
            if (now < step_until_) return true;
            if (UI_Box::_PutGameObject) feed.Push(cv::TapAction{"UI_Del"});
            ++spot.tries, step_ = 0;
            return true;
    }
}

void AutoPlayer::ChooseWeapon(double now, cv::InputFeed& feed) {
    const Weapon* current = PlayerWeapons::_PlayerWeapon.get();
    if (!current || now < next_weapon_) return;
    std::string want;  // the button to press; empty: keep the gun in hand
    const std::string& name = current->gameObject()->name;
    const int slot = SlotOf(kSecondGun);
    const Weapon* second = nullptr;
    for (const auto& r : PlayerWeapons::_PlayerWeapons)
        if (r && r->gameObject()->name == kSecondGun) second = r.get();
    const bool secondHasRounds = second && (second->_clips > 0 || second->_Ammo != 0);
    if (slot >= 0 && secondHasRounds && name != kSecondGun)
        want = "UI_Put" + std::to_string(slot);
    else if (!secondHasRounds && name == kSecondGun)
        want = "UI_Box01";
    if (want.empty()) return;
    next_weapon_ = now + 1;
    feed.Push(cv::TapAction{want});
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
