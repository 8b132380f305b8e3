#include "game/player/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_action.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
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

bool PalisadeStands() {
    for (const auto& t : UI_Box::_Palisade1Transforms)
        if (t && t->gameObject()->name == AutoPlayer::kPalisade) return true;
    return false;
}

const PutObject* PutOf(const char* item) {
    const int slot = SlotOf(item);
    const cv::GameObject* tpl = slot >= 0 ? UI_Box::_PutsPrefabs[size_t(slot)].get() : nullptr;
    return tpl ? tpl->GetComponent<PutObject>() : nullptr;
}

// What the turrets not yet set (and in stock) will cost: a palisade leaves that much.
int TurretReserve(const std::vector<AutoPlayer::Spot>& spots) {
    const PutObject* gun = PutOf(AutoPlayer::kTurret);
    int wanted = 0;
    for (const AutoPlayer::Spot& s : spots)
        wanted += s.item == AutoPlayer::kTurret && s.tries < 2 && !PlacedAt(s.at);
    return gun ? gun->_Price * std::min(wanted, UI_Box::AutoGunNum) : 0;
}

// The box holds the item, the money pays for it and, for a stocked one, some are left.
bool CanTakeOut(const char* item, int reserve = 0) {
    const PutObject* put = PutOf(item);
    if (!put || MonsterSource::_Money - reserve < put->_Price) return false;
    return std::string_view(item) != AutoPlayer::kTurret || UI_Box::AutoGunNum > 0;
}

// The navmesh has a way there from the player (a palisade may have closed it).
bool CanWalkTo(cv::Vec3 to) {
    cv::NavMeshPath path;
    return cv::NavMesh::CalculatePath(PlayerController::_PlayerPos, to, path) &&
           path.status == cv::NavMeshPathStatus::PathComplete;
}

constexpr int kSolid = 1 << 11;  // walls, rocks, crates, props

bool SolidWithin(cv::Vec3 at, float radius) {
    return !cv::Physics::OverlapSphere(at + cv::Vec3{0, 0.8f, 0}, radius, kSolid,
                                       cv::QueryTriggers::Ignore)
                .empty();
}

// A palisade (4 m long) at `at` along `along` touches nothing solid, and each end has
// something solid within a metre: a monster (a metre across) cannot pass it.
bool ClosesAGap(cv::Vec3 at, cv::Vec3 along) {
    for (float k : {-1.8f, -0.9f, 0.0f, 0.9f, 1.8f})
        if (SolidWithin(at + along * k, 0.45f)) return false;
    return SolidWithin(at + along * 2, 1) && SolidWithin(at - along * 2, 1);
}

}  // namespace

std::vector<AutoPlayer::Spot> AutoPlayer::PalisadeSpots(cv::Vec3 post) {
    constexpr float kFrom = 4, kTo = 24, kStep = 0.5f;
    const cv::Vec3 end = MonsterSource::_EndPos;
    std::vector<Spot> spots;
    for (const auto& start : UI_Canvas::_StaticStartPos) {
        cv::NavMeshPath path;
        if (!start || !cv::NavMesh::CalculatePath(start->transform()->position(), end, path) ||
            path.corners.size() < 2)
            continue;
        // Back from the end, corner by corner.
        float walked = 0;
        for (size_t i = path.corners.size() - 1; i > 0 && walked < kTo; --i) {
            const cv::Vec3 a = path.corners[i], b = path.corners[i - 1];
            cv::Vec3 up{b.x - a.x, 0, b.z - a.z};
            const float len = up.Length();
            if (len <= 0) continue;
            up = up * (1 / len);
            for (float d = std::ceil(walked / kStep) * kStep; d < walked + len; d += kStep) {
                if (d < kFrom || d > kTo) continue;
                const cv::Vec3 on = cv::Vec3{a.x, 0, a.z} + up * (d - walked);
                const cv::Vec3 side{up.z, 0, -up.x};
                cv::Vec3 turns[2];
                for (int t = 0; t < 2; ++t)
                    turns[t] = cv::Quat::Euler(0, t ? 140.0f : 50.0f, 0) * cv::Vec3::Right();
                // The turn lying more across the way first.
                if (std::abs(cv::Vec3::Dot(turns[0], up)) > std::abs(cv::Vec3::Dot(turns[1], up)))
                    std::swap(turns[0], turns[1]);
                // The way hugs corners: slid across it, up to 2 m either side, nearest first.
                bool found = false;
                for (float k : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 2.0f, -2.0f}) {
                    const cv::Vec3 at = on + side * k;
                    bool near = false;
                    for (const Spot& s : spots) near = near || Dist2(s.at, at) < 0.3f * 0.3f;
                    for (const cv::Vec3& along : turns)
                        if (!found && !near && ClosesAGap(at, along)) {
                            // Stepped off on the post's side, so the way back stays open.
                            cv::Vec3 off{-along.z, 0, along.x};
                            if (cv::Vec3::Dot(post - at, off) < 0) off = off * -1.0f;
                            spots.push_back({at, at + off * 3, kPalisade, 0, along});
                            found = true;
                        }
                }
            }
            walked += len;
        }
    }
    return spots;
}

namespace {

// Where the pads go: two rows of three across the way in, in front of the gate (the way in
// faces the start points); each with where to stand to drag it there: 7 m to its side, so
// the spot is on the screen beside the player, clear of the buttons that follow a held pad.
// First come the turrets, one 3 m to each side of the post, each dragged from 4 m past the
// post on the other side; a turret turns its own head, so it faces the way it lands.
std::vector<AutoPlayer::Spot> DefenceSpots(cv::Vec3 post, bool turrets) {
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
    auto at = [](cv::Vec2 p) { return cv::Vec3{p.x, 0, p.y}; };
    std::vector<AutoPlayer::Spot> spots;
    const cv::Vec2 base{post.x, post.z};
    if (turrets)
        for (float side : {1.0f, -1.0f})
            spots.push_back({at(base + across * (3 * side)),
                             at(base - across * (4 * side)),
                             AutoPlayer::kTurret,
                             0,
                             {}});
    for (const AutoPlayer::Spot& s : AutoPlayer::PalisadeSpots(post)) spots.push_back(s);
    for (float row : {5.5f, 9.5f})
        for (float x : {0.0f, -3.8f, 3.8f}) {
            const cv::Vec2 p = cv::Vec2{end.x, end.z} + front * row + across * x;
            const cv::Vec2 stand = p + across * (x < 0 ? -7.0f : 7.0f);
            spots.push_back({at(p), at(stand), AutoPlayer::kPad, 0, {}});
        }
    return spots;
}

}  // namespace

// One pad at a time: walk to 4 m short of the spot, take the pad out of the box (it appears at
// the player's feet), press the mouse on the spot (a press that far off moves the held pad
// there), let go, press "UI_Set"; a pad that will not go there is dropped with "UI_Del".
// True while it is busy.
bool AutoPlayer::Place(double now, cv::InputFeed& feed) {
    if (spots_.empty())
        spots_ = DefenceSpots(post_, has_post_ && place_turrets_);  // once the level is up
    if (step_ == 0) {
        spot_ = -1;
        const int reserve = TurretReserve(spots_);
        for (size_t i = 0; i < spots_.size() && spot_ < 0; ++i) {
            const Spot& s = spots_[i];
            if (s.tries >= 2 || PlacedAt(s.at)) continue;
            const bool palisade = s.item == kPalisade;
            if (palisade ? !PalisadeStands() && CanTakeOut(s.item, reserve) : CanTakeOut(s.item))
                if (CanWalkTo(palisade ? s.at : s.stand)) spot_ = int(i);
        }
        if (spot_ < 0) return false;
        step_ = 1, step_until_ = now + (spots_[size_t(spot_)].item == kPalisade ? 20 : 10);
    }
    const int slot = SlotOf(spots_[size_t(spot_)].item);
    Spot& spot = spots_[size_t(spot_)];
    if (spot.item == kPalisade) return PlacePalisade(now, spot, slot, feed);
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

// A palisade goes where the player stands when it comes out of the box: walk onto the spot
// (along the navmesh, round walls), take it out, turn it once if it lies the other way, step
// 3 m off it towards the post, press set. Refused (it touches something): dropped, and the
// spot is not tried again.
bool AutoPlayer::PlacePalisade(double now, Spot& spot, int slot, cv::InputFeed& feed) {
    constexpr float kOnSpot = 0.15f;
    const cv::Vec3 me = PlayerController::_PlayerPos;
    const float off = std::sqrt(Dist2(me, spot.at));
    switch (step_) {
        case 1:  // onto the spot, then still for a frame, so it comes out right there
            if (off > kOnSpot && now < step_until_) {
                WalkTo(spot.at, feed);
                return true;
            }
            Walk({0, 0}, feed);
            if (off > kOnSpot) {
                spot.tries = 2, step_ = 0;
                return true;
            }
            step_ = 2;
            return true;
        case 2:
            if (off > kOnSpot) {
                step_ = 1;
                return true;
            }
            feed.Push(cv::TapAction{"UI_Put" + std::to_string(slot)});
            step_ = 3, step_until_ = now + 0.5;
            return true;
        case 3: {  // out of the box: turned once if it lies the other way
            const cv::GameObject* held = UI_Box::_PutGameObject.get();
            if (!held) {
                if (now >= step_until_) spot.tries = 2, step_ = 0;
                return true;
            }
            if (std::abs(cv::Vec3::Dot(held->transform()->right(), spot.along)) < 0.7f)
                feed.Push(cv::TapAction{"UI_Roate"});
            step_ = 4, step_until_ = now + 3;
            return true;
        }
        case 4:  // off it, on the post's side
            if (off < 2.5f && now < step_until_) {
                WalkTo(spot.stand, feed);
                return true;
            }
            Walk({0, 0}, feed);
            step_ = 5, step_until_ = now + 0.1;
            return true;
        case 5:
            if (now < step_until_) return true;
            feed.Push(cv::TapAction{"UI_Set"});
            step_ = 6, step_until_ = now + 0.1;
            return true;
        default:
            if (now < step_until_) return true;
            if (UI_Box::_PutGameObject) {
                feed.Push(cv::TapAction{"UI_Del"});
                spot.tries = 2;
            } else {
                ++spot.tries;
            }
            step_ = 0;
            return true;
    }
}

// Walks towards the next turn of the navmesh path to `to`, the stick pushed for a quarter of
// what is left each frame near it, so the player stops on it (a full push runs some 48 m/s,
// and the stick answers a frame or two late).
void AutoPlayer::WalkTo(cv::Vec3 to, cv::InputFeed& feed) {
    constexpr float kRunSpeed = 48;
    const cv::Vec3 me = PlayerController::_PlayerPos;
    cv::Vec3 next = to;
    cv::NavMeshPath path;
    if (cv::NavMesh::CalculatePath(me, to, path))
        for (const cv::Vec3& c : path.corners)
            if (Dist2(c, me) > 0.3f * 0.3f) {
                next = c;
                break;
            }
    const cv::Vec2 d{next.x - me.x, next.z - me.z};
    const float len = d.Length();
    if (len <= 0) return Walk({0, 0}, feed);
    const float frame = std::max(cv::Time::deltaTime(), 1e-3f);
    Walk(d * (std::min(len * 0.25f / (kRunSpeed * frame), 1.0f) / len), feed);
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

namespace {

bool InPoison(cv::Vec3 at) {
    for (const cv::Collider* c : cv::Physics::OverlapSphere(
             at + cv::Vec3{0, 1, 0}, 0.5f, cv::kAllLayers, cv::QueryTriggers::Collide))
        if (c->CompareTag("Du")) return true;
    return false;
}

}  // namespace

// Poison hurts only the player, and fast: a step that would enter it turns aside (left, then
// right) or waits. Once in it, any way out will do.
cv::Vec2 AutoPlayer::ClearOfPoison(cv::Vec2 dir) {
    constexpr float kLookAhead = 1.5f;
    const cv::Vec3 me = PlayerController::_PlayerPos;
    if ((dir.x == 0 && dir.y == 0) || InPoison(me)) return dir;
    for (cv::Vec2 d : {dir, cv::Vec2{-dir.y, dir.x}, cv::Vec2{dir.y, -dir.x}})
        if (!InPoison(me + cv::Vec3{d.x, 0, d.y} * kLookAhead)) return d;
    return {0, 0};
}

// Holds the movement stick towards `dir` (world x, z), or lifts it for (0, 0).
void AutoPlayer::Walk(cv::Vec2 dir, cv::InputFeed& feed) {
    dir = ClearOfPoison(dir);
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
