/*
 * Runs one monster from its first frame to its death. Physics contacts mostly record state, such
 * as the attack list and the slow, smoke and fire marks, and Update turns that state into a
 * destination, a speed and an attack stance each frame. Animation events then call attack, Todu or
 * Boom to act at a chosen moment of the clip. Damage just lowers _MonsterLife; the next Update
 * sees it at or below zero and goes to DeadUpdate, which calls Death once. Leaving the field, by
 * death or by the end point, also updates the lists and counters shared through MonsterSource.
 */
#include "game/monsters/monster.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/difficulty.h"
#include "game/defences/put_object.h"
#include "game/defences/scene_act.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/hud/ui_sounds.h"
#include "game/level/monster_source.h"
#include "game/monsters/ui_boss_point.h"
#include "game/monsters/weapon_rocket.h"
#include "game/player/player_controller.h"
#include "game/weapons/throw_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

CV_REGISTER(Monster, r) {
    r.Field("BoomMonster", &Monster::BoomMonster);
    r.Field("DUMonster", &Monster::DUMonster);
    r.Field("_Joker", &Monster::_Joker);
    r.Field("_NoSlow", &Monster::_NoSlow);
    r.Field("_MonsterLife", &Monster::_MonsterLife);
    r.Field("_MonsterPirce", &Monster::_MonsterPirce);
    r.Field("AttackPower", &Monster::AttackPower);
    r.Field("_PlayerDistance", &Monster::_PlayerDistance);
    r.Field("_hurtEffect", &Monster::_hurtEffect);
    r.Field("BloodPath", &Monster::BloodPath);
    r.Field("_Mouth", &Monster::_Mouth);
    r.Field("_IdelAudioClips", &Monster::_IdelAudioClips);
    r.Field("_AttacklAudioClips", &Monster::_AttacklAudioClips);
    r.Field("_DeadAudioClips", &Monster::_DeadAudioClips);
    r.Field("_BoomSound", &Monster::_BoomSound);
    r.Field("_NavTragect", &Monster::_NavTragect);
    r.Op("setpeedZ", &Monster::setpeedZ);
    r.Op("attack", &Monster::attack);
    r.Op("Todu", &Monster::Todu);
    r.Op("SubMonsterDead", &Monster::SubMonsterDead);
    r.Op("AudioAttack", &Monster::AudioAttack);
    r.Op("AudioStopAttack", &Monster::AudioStopAttack);
    r.Op("Boom", &Monster::Boom);
    r.Op("Fired", &Monster::Fired);
}

namespace {

constexpr int kHitLayer = 1;   // hit and electric reactions
constexpr int kBoomLayer = 2;  // the explosion
// An absolute agent speed, not a factor: it replaces _Navspeed whatever the monster's own pace is.
constexpr float kSlowSpeed = 2;

cv::GameObject* RootOf(const cv::Component* c) {
    return c->transform()->root()->gameObject();
}

// Entries of the attack list can be destroyed while they are still listed, so the loops over it
// test each one here before using it.
bool Alive(const cv::Ref<cv::Collider>& c) {
    return c && !c->IsDestroyed() && !c->gameObject()->IsDestroyed();
}

// Power of a blast of `full` at the centre, gone at 5 units (t = distance × 0.2).
float Falloff(float full, float distance) {
    // Example: a full power of 100 at distance 2 gives t = 0.4 and a result of 60.
    return cv::Lerp(full, 0.0f, distance * 0.2f);
}

cv::GameObject* Spawn(std::string_view path, cv::Vec3 pos, cv::Quat rot) {
    // A missing template gives null rather than an error, so callers test the result before using
    // it.
    cv::GameObject* t = cv::Resources::LoadTemplate(path);
    return t ? cv::Instantiate(t, pos, rot) : nullptr;
}

// A monster leaving the field (death or end point) lets one held-back monster in; entries
// destroyed meanwhile (a scene change) are dropped.
void ReleaseHeldBack() {
    auto& held = MonsterSource::_HidMonsters;
    while (!held.empty()) {
        // The front entry is copied before the erase, which would leave a reference to it
        // dangling. The loop stops at the first living entry, so one departure lets in one monster
        // at most.
        cv::Ref<cv::GameObject> next = held.front();
        held.erase(held.begin());
        if (!next || next->IsDestroyed()) continue;
        next->SetActive(true);
        MonsterSource::_Monsters.push_back(next);
        return;
    }
}

// The clip count is passed as the upper bound and the result is used as an index, so this relies
// on the integer Range leaving its upper bound out.
std::shared_ptr<const cv::AudioClip> Pick(const std::vector<cv::AssetRef<cv::AudioClip>>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(cv::Random::Range(0, static_cast<int>(clips.size())))].asset;
}

}  // namespace

void Monster::Start() {
    _MonsterAudioSource = GetComponent<cv::AudioSource>();
    // Needs the audio source fetched just above; it starts a first idle clip.
    AudioStopAttack();

    _Skin = GetComponentInChildren<cv::Renderer>();
    if (_Skin)
        _Skin->material()->SetFloat("_GlobelPlayerLife",
                                    static_cast<float>(cv::Random::Range(0, 2)));

    agent = GetComponent<cv::NavMeshAgent>();
    if (agent) AgentTypeID = agent->agentTypeID;

    // The scales are multiplied into the fields themselves, so this must run once per monster. The
    // reward is an int and loses its fraction: 25 at a scale of 1.5 becomes 37.
    Difficulty d = Difficulty::Current();
    _MonsterLife *= d.monsterLifeScale;
    _MonsterPirce *= d.monsterRewardScale;

    _UI_Canvas = cv::GameObject::Find("Canvas");
    // Tests the reward after scaling, so difficulty can lift a monster over the boss limit or keep
    // it under.
    if (_MonsterPirce > 100 && _UI_Canvas) {
        cv::Transform* radar =
            UI_Canvas::_UI_Ladar ? UI_Canvas::_UI_Ladar->transform() : _UI_Canvas->transform();
        if (cv::GameObject* t = cv::Resources::LoadTemplate("Prefabs/UI/UI_BossPos")) {
            cv::GameObject* mark = cv::Instantiate(t, radar);
            mark->transform()->SetParent(_UI_Canvas->transform(), true);
            if (auto* p = mark->GetComponent<UI_BossPoint>()) p->_BossTransform = transform();
        }
    }

    _AttackColliders.clear();
    // Taken before anything in this class changes the agent's speed; later code returns to this
    // value when a slow or an attack ends.
    if (agent) _Navspeed = agent->speed;
    anim = GetComponent<cv::Animator>();
    if (anim) {
        anim->SetFloat("IdelBlend", cv::Random::Range(0.0f, 1.0f));
        anim->SetFloat("WalkBlend", cv::Random::Range(0.0f, 1.0f));
        anim->SetFloat("RunBlend", cv::Random::Range(0.0f, 1.0f));
    }
    if (_Skin) _Dissolve = _Skin->material()->GetFloat("_Dissolve");
    // Without this the first frame would measure its movement from the default position and show a
    // false burst of speed.
    _MonsterPos = transform()->position();
    // Set last because the contact handlers use the agent, the animator and _Navspeed prepared
    // above.
    _ready = true;
}

void Monster::Update() {
    float dt = cv::Time::deltaTime();
    // Runs before the life test so that a flash also ends on a monster that has just died.
    if (_FlashLeft > 0 && (_FlashLeft -= dt) <= 0) EndFlash();
    if (_MonsterLife > 0)
        AliveUpdate(dt);
    else
        DeadUpdate(dt);
}

void Monster::AliveUpdate(float dt) {
    // Once the source falls silent one routine is queued, and SetContinue keeps the following
    // frames from queueing more until that routine has run.
    if (_MonsterAudioSource && !_MonsterAudioSource->isPlaying() && !SetContinue) {
        SetContinue = true;
        StartCoroutine(IdleSound());
    }

    cv::Vec3 pos = transform()->position();
    float d = cv::Vec3::Distance(PlayerController::_PlayerPos, pos);
    // A living player inside the radius is chased. An agent without a path also heads for the
    // player, at any distance and even if the player is dead.
    bool chase = (d < _PlayerDistance && PlayerController::_PlayerStaticLife > 0) ||
                 (agent && !agent->hasPath());
    cv::Vec3 dest = chase ? PlayerController::_PlayerPos : _NavTragect;
    // A "Tragect" zone draws the monster to its centre until the target is reached; set here
    // rather than in the contact step, which this frame step would overwrite.
    if (_InTragect && _PlayerDistance < 500) dest = _InTragect->transform()->position();
    if (agent) agent->SetDestination(dest);

    bool complete = !agent || agent->pathStatus() == cv::NavMeshPathStatus::PathComplete;
    // On a complete path the monster walks past props and defences it touches and stops just for
    // the living player, unless _Joker is set. When the path is blocked, anything in the list is
    // worth attacking, since it may be what blocks the way. Having no agent counts as a complete
    // path.
    bool stance = !_AttackColliders.empty() && (!complete || _Joker || ConntentPlayer());
    if (stance) {
        SetAgentSpeed(0);
        if (anim) anim->SetInteger("Attack", cv::Random::Range(1, 7));
        // The index moves on only when an entry is kept, because an erase shifts the next one into
        // its place. Each living entry turns the monster, so it ends up facing the last in the
        // list.
        for (size_t i = 0; i < _AttackColliders.size();) {
            if (!Alive(_AttackColliders[i])) {
                _AttackColliders.erase(_AttackColliders.begin() + static_cast<long>(i));
                continue;
            }
            cv::Vec3 at = _AttackColliders[i]->transform()->position();
            transform()->LookAt(cv::Vec3(at.x, 0, at.z));
            // Keeps the yaw alone: looking at a point at height 0 would otherwise tilt the body.
            transform()->SetEulerAngles(cv::Vec3(0, transform()->eulerAngles().y, 0));
            ++i;
        }
    } else {
        // The walking speed is written anew each frame, so the electric, attack and smoke checks
        // further down must stay after this to hold the monster at 0.
        if (_Slow && _isattack > 0)
            SetAgentSpeed(0);
        else if (_Slow)
            SetAgentSpeed(kSlowSpeed);
        else
            SetAgentSpeed(_Navspeed);
        if (anim) anim->SetInteger("Attack", 0);
    }

    pos = transform()->position();
    float moved = cv::Vec3::Distance(pos, _MonsterPos);
    // Example: at 60 frames a second and 3 units a second, moved is 0.05 and the value aimed at is
    // 1; each frame closes about a twelfth of the gap.
    _Speed = cv::Lerp(_Speed, moved * 20, dt * 5);
    if (anim) anim->SetFloat("SpeedBlend", _Speed);
    _MonsterPos = pos;

    // The hit reaction raised by Hurt fades at 1 per second, so a full weight is gone after a
    // second.
    if (anim && anim->GetLayerWeight(kHitLayer) > 0)
        anim->SetLayerWeight(kHitLayer, std::max(0.0f, anim->GetLayerWeight(kHitLayer) - dt));

    // The counter falls by 10 per second while life falls by 3. The value 3 set on leaving a fire
    // thus burns for about 0.3 seconds and costs about 0.9 life.
    if (_InFire > 0) {
        _MonsterLife -= 3 * dt;
        _InFire = std::max(0.0f, _InFire - 10 * dt);
    }
    // Life drains at 1 per second whatever the reward, but only monsters with a reward below 50
    // are also stopped and shaken.
    if (_IsElect > 0) {
        _MonsterLife -= dt;
        _IsElect = std::max(0.0f, _IsElect - dt);
        if (_MonsterPirce < 50) {
            SetAgentSpeed(0);
            if (anim) anim->SetLayerWeight(kHitLayer, cv::Random::Range(0.0f, 0.2f));
        }
    }
    if (_isattack > 0) SetAgentSpeed(0);
    // Smoke holds the monster for as long as the last physics step found it inside.
    if (_SmokedAt >= 0 && _SmokedAt == cv::Time::fixedTime()) SetAgentSpeed(0);

    // Nothing in this class lowers the radius again. From here on a living player within 500 units
    // is chased, and "Tragect" zones lose their pull.
    if (agent && cv::Vec3::Distance(agent->nextPosition(), _NavTragect) <= 0.5f)
        _PlayerDistance = 500;
}

void Monster::DeadUpdate(float dt) {
    if (_BoomLayer > 0 && anim) {
        anim->SetLayerWeight(kBoomLayer, _BoomLayer);
        anim->SetBool("BoomLayer", true);
    }
    // The flag is set before the call and never cleared here, so the reward and the kill are
    // counted in the first dead frame alone.
    if (!_Dead) {
        _Dead = true;
        Death(cv::Random::Range(1, 5));
    }
    // Dying while the after-burn runs shows the burning death; the reward and the kill were
    // counted once above.
    if (_InFire > 0) {
        // Death draws its kind from 1 to 4, which leaves 5 for burning. This overrides the drawn
        // kind, and clearing _InFire keeps it from being repeated each frame.
        if (anim) anim->SetInteger("Dead", 5);
        _InFire = 0;
    }
    if (_Skin) {
        cv::Material* m = _Skin->material();
        m->SetColor(cv::Color::Lerp(m->color(), cv::Color::Black(), dt));
        // Death removes the object after 2 seconds, so from a starting value of 0 the material
        // gets roughly -1 rising to 1 in that time.
        _Dissolve += dt;
        m->SetFloat("_Dissolve", _Dissolve - 1);
    }
}

// Called from DeadUpdate. The body stays for 2 more seconds to play its animation, so its
// colliders and agent are switched off here to keep it from blocking, being hit or walking on.
void Monster::Death(int kind) {
    if (_MonsterAudioSource && !_DeadAudioClips.empty()) {
        _MonsterAudioSource->Stop();
        _MonsterAudioSource->clip = Pick(_DeadAudioClips);
        _MonsterAudioSource->Play();
    }

    cv::Vec3 pos = transform()->position();
    float turn = static_cast<float>(cv::Random::Range(0, 180));
    if (cv::GameObject* blood = Spawn(BloodPath, pos, cv::Quat::Euler(0, turn, 0)))
        MonsterSource::_Bloods.push_back(blood);

    for (cv::Collider* c : gameObject()->GetComponentsInChildren<cv::Collider>(true))
        c->SetEnabled(false);

    if (anim) {
        anim->SetLayerWeight(kHitLayer, 1);
        anim->SetInteger("Dead", kind);
    }
    if (agent) agent->SetEnabled(false);

    if (inCamera() && _UI_Canvas) {
        cv::Camera* cam = cv::Camera::main();
        // The popup is spawned at screen coordinates and then moved under the canvas. Without a
        // main camera it starts at the default position.
        cv::Vec3 at = cam ? cam->WorldToScreenPoint(pos) : cv::Vec3();
        if (cv::GameObject* pop = Spawn("Prefabs/UI/MonsterPrice", at, cv::Quat::Identity())) {
            if (auto* t = pop->GetComponentInChildren<cv::Text>())
                t->text = "+" + std::to_string(_MonsterPirce);
            pop->transform()->SetParent(_UI_Canvas->transform(), true);
            cv::Destroy(pop, 1.5f);
        }
    }

    // The monster leaves the live list now, not when the object goes 2 seconds later, so a
    // held-back one can take its place at once.
    auto& live = MonsterSource::_Monsters;
    live.erase(std::remove(live.begin(), live.end(), cv::Ref<cv::GameObject>(gameObject())),
               live.end());
    cv::Destroy(gameObject(), 2);

    ReleaseHeldBack();

    MonsterSource::_Money += _MonsterPirce;
    MonsterSource::_GlobalMoney += _MonsterPirce;
    MonsterSource::ShowMoney();

    // Has to follow the reward, because the colours compare prices with the new sum: with 120 in
    // hand a price of 150 turns red and one of 100 white.
    for (size_t i = 0; i < UI_Box::_PutsPrefabs.size(); ++i) {
        cv::GameObject* prefab = UI_Box::_PutsPrefabs[i];
        // The prefab and button lists are parallel: each prefab needs a button entry at the same
        // index, though that entry may be null.
        cv::Button* button = UI_Box::PutButtons[i];
        if (!prefab || !prefab->CompareTag("Puts") || !button) continue;
        auto* put = prefab->GetComponent<PutObject>();
        cv::Image* image = button->image();
        if (!put || !image) continue;
        image->color = MonsterSource::_Money < put->_Price ? cv::Color::Red() : cv::Color::White();
    }

    MonsterSource::_KillMonsters += 1;
    UI_Box::RefUIBox();
}

// Inside the view, widened by a tenth on each side, depth alone decides, from -5 to 100. Outside
// it, or with no camera, the player must be within 15 units. Example: x = 1.05 still counts as in
// view, 1.2 does not.
bool Monster::inCamera() const {
    cv::Vec3 pos = transform()->position();
    bool near = cv::Vec3::Distance(PlayerController::_PlayerPos, pos) <= 15;
    cv::Camera* cam = cv::Camera::main();
    if (!cam) return near;
    cv::Vec3 v = cam->WorldToViewportPoint(pos);
    if (v.x < -0.1f || v.x > 1.1f || v.y < -0.1f || v.y > 1.1f) return near;
    if (v.z < -5) return false;
    return v.z <= 100;
}

// --- contacts ---

bool Monster::TouchBegins(cv::Collider* other) {
    // If two parts of the monster enter one zone, the count goes to 1 and then 2, and only the
    // first call returns true.
    for (Touch& t : _touches)
        if (t.other == other->id()) return ++t.count == 1;
    _touches.push_back({other->id(), 1, -1});
    return true;
}

bool Monster::TouchEnds(cv::Collider* other) {
    for (size_t i = 0; i < _touches.size(); ++i)
        if (_touches[i].other == other->id()) {
            // The contact ends when the last part leaves; until then the entry stays with a lower
            // count.
            if (--_touches[i].count > 0) return false;
            _touches.erase(_touches.begin() + static_cast<long>(i));
            return true;
        }
    return true;  // began before this component counted (never expected)
}

bool Monster::TouchSteps(cv::Collider* other) {
    double now = cv::Time::fixedTime();
    for (Touch& t : _touches)
        if (t.other == other->id()) {
            // Exact comparison works because calls within one physics step read the same fixed
            // time.
            if (t.steppedAt == now) return false;
            t.steppedAt = now;
            return true;
        }
    return true;
}

// The list follows what touches it now, however the contact started: a target touching
// since before the monster was ready, or a player who was dead when the touch began, is
// taken on the next physics step it still touches.
void Monster::TakeTarget(cv::Collider* other) {
    const std::string& tag = other->tag();
    cv::GameObject* root = RootOf(other);
    bool playerLives = PlayerController::_PlayerStaticLife > 0;
    bool add = false;
    if (DUMonster) {
        add = tag == "Player" && playerLives;
    } else {
        // Objects tagged "Puts" under these two roots are never taken as targets, so the monster
        // does not stop to attack them.
        bool defence = root->name == "AutoFire" || root->name == "AutoGun";
        add = (tag == "Player" && playerLives) || tag == "SceneAct" ||
              (tag == "Puts" && !defence) || tag == "Body";
        if (add && BoomMonster && !defence && anim) anim->SetBool("Boom", true);
    }
    // OnTriggerStay calls this on each physics step, so without the search one target would be
    // listed again and again and take several blows per attack.
    if (add && std::find(_AttackColliders.begin(), _AttackColliders.end(),
                         cv::Ref<cv::Collider>(other)) == _AttackColliders.end())
        _AttackColliders.push_back(other);
}

void Monster::OnTriggerEnter(cv::Collider* other) {
    // TouchBegins comes before the _ready and _Dead tests so that early contacts are counted too
    // and their exits still match.
    if (!other || !TouchBegins(other) || !_ready || _Dead) return;
    TakeTarget(other);
    const std::string& tag = other->tag();
    if (tag == "Hit") {
        BlastContact(other);
    } else if (tag == "NavPoint") {
        setPsth(other->transform()->parent(), static_cast<int>(other->id().index));
    } else if (tag == "EndPoint") {
        // A monster that gets through earns no money and counts as no kill. It frees a place for a
        // held-back one, and costs lives only while at least one is left.
        gameObject()->SetActive(false);
        auto& live = MonsterSource::_Monsters;
        live.erase(std::remove(live.begin(), live.end(), cv::Ref<cv::GameObject>(gameObject())),
                   live.end());
        ReleaseHeldBack();
        if (MonsterSource::_SceneStaticLife >= 1) MonsterSource::MonsterPassed(PassedLives());
        cv::Destroy(gameObject());
    }
}

// The source is looked up on the root of the blast, and the first component found decides the
// damage. Only a thrown weapon passes the blast's position as HitDir; the others pass the
// monster's own, which gives no direction to be pushed in.
void Monster::BlastContact(cv::Collider* other) {
    cv::GameObject* root = RootOf(other);
    cv::Vec3 pos = transform()->position();
    cv::Vec3 at = other->transform()->position();
    float dist = cv::Vec3::Distance(pos, at);
    cv::Vec3 up = pos + cv::Vec3(0, 1, 0);
    if (auto* t = root->GetComponent<ThrowWeapons>()) {
        float p = Falloff(static_cast<float>(t->_HitPower), dist);
        Hurt(p, up, at);
        // Becomes the weight of the explosion layer at death: a power of 10 left after the falloff
        // gives 0.5.
        _BoomLayer = p * 0.05f;
    } else if (auto* m = root->GetComponent<Monster>()) {
        Hurt(Falloff(m->AttackPower, dist), up, pos);
    } else if (auto* r = root->GetComponent<Weapon_Rocket>()) {
        float p = Falloff(r->AttackPower, dist);
        Hurt(p, up, pos);
        _BoomLayer = p * 0.05f;
    } else if (auto* w = root->GetComponent<Weapon>()) {
        float toPlayer = cv::Vec3::Distance(PlayerController::_PlayerPos, pos);
        // Here the distance to the player counts, not to the blast. A hit power of 20 at 10 units
        // gives t = 0.45 and about 11.5 damage; at some 22 units it is down to 1.
        Hurt(cv::Lerp(static_cast<float>(w->_HitPower), 1.0f, toPlayer * 0.045f), pos, pos);
    }  // a blast of no known source does no damage but still sets the monster off
    if (anim) anim->SetBool("Boom", true);
}

void Monster::OnTriggerStay(cv::Collider* other) {
    if (!other || !_ready || _Dead || !TouchSteps(other)) return;
    // A palisade that attack() let go of is spent: it no longer stops the monster.
    auto* put = RootOf(other)->GetComponent<PutObject>();
    if (!put || put->_InLife >= 0.1f) TakeTarget(other);
    const std::string& tag = other->tag();
    if (tag == "Slow") {
        // A monster in mid-attack is not marked as slowed; a later step inside the zone does it
        // once the attack is over.
        if (!_NoSlow && _isattack <= 0) {
            _Slow = true;
            SetAgentSpeed(kSlowSpeed);
        }
    } else if (tag == "Smoke") {
        SetAgentSpeed(0);
        // AliveUpdate compares this stamp with the current fixed time, so the hold ends by itself
        // when the steps stop coming.
        _SmokedAt = cv::Time::fixedTime();
    } else if (tag == "Tragect") {
        _InTragect = other;
    } else if (tag == "Fire") {
        // Standing in fire costs 1 life per second, apart from any after-burn that AliveUpdate
        // takes.
        _MonsterLife -= cv::Time::fixedDeltaTime();
        MakeFlame(true);
    }
}

void Monster::OnTriggerExit(cv::Collider* other) {
    if (!other || !TouchEnds(other)) return;
    const std::string& tag = other->tag();
    if (tag == "Player" || tag == "SceneAct" || tag == "Puts" || tag == "Monster" ||
        tag == "Body") {
        auto& list = _AttackColliders;
        list.erase(std::remove(list.begin(), list.end(), cv::Ref<cv::Collider>(other)), list.end());
    }
    // The target was removed above this test on purpose of order: a contact that ends before Start
    // or after death must not stay in the list.
    if (!_ready || _Dead) return;
    if (tag == "Slow") {
        SetAgentSpeed(_Navspeed);
        _Slow = false;
    } else if (tag == "Smoke") {
        _SmokedAt = -1;
    } else if (tag == "Tragect") {
        _InTragect = nullptr;
        if (agent) agent->SetDestination(_NavTragect);
    } else if (tag == "Fire") {
        _InFire = 3;
        MakeFlame(false);
    }
}

void Monster::OnParticleCollision(cv::GameObject* other) {
    if (!other || !_ready || _Dead) return;
    if (other->CompareTag("Fire")) {
        _InFire = 2;
        MakeFlame(true);
    }
    // Any particle hit, not just fire, sets off a monster that has a direct child named "Boom".
    for (cv::Transform* c : transform()->children())
        if (c->gameObject()->name == "Boom") {
            Boom();
            break;
        }
}

void Monster::MakeFlame(bool once) {
    cv::Transform* root = transform()->root();
    cv::Transform* under = root->childCount() > 0 ? root->GetChild(0) : root;
    if (once && under->Find("EP_FireMonster")) return;
    cv::GameObject* flame =
        Spawn("Prefabs/GFX/EP_FireMonster", transform()->position(), cv::Quat::Identity());
    if (!flame) return;
    flame->transform()->SetParent(under);
    flame->transform()->SetLocalPosition(cv::Vec3());
    // The name is what the search above looks for. The flame lasts 3 seconds, after which a
    // monster still in the fire gets a new one.
    flame->name = "EP_FireMonster";
    cv::Destroy(flame, 3);
}

// --- animation events ---

void Monster::setpeedZ(int i) {
    // While this is not 0, AliveUpdate holds the agent still, so an attack clip that sends a
    // non-zero value must also send 0 at its end.
    _isattack = i;
    if (i != 0) {
        AudioAttack();
    } else {
        SetAgentSpeed(_Slow ? kSlowSpeed : _Navspeed);
        AudioStopAttack();
    }
}

void Monster::attack() {
    if (_AttackColliders.empty() || _MonsterLife <= 0) return;
    // A blow may destroy its target, whose contact end edits the list: walk a copy.
    std::vector<cv::Ref<cv::Collider>> targets = _AttackColliders;
    for (const cv::Ref<cv::Collider>& entry : targets) {
        if (!Alive(entry)) continue;
        cv::GameObject* root = RootOf(entry.get());
        if (auto* put = root->GetComponent<PutObject>()) {
            put->Hurt(AttackPower);
            // Dropping a spent object lets the monster walk on while the collider still exists.
            // The limit must match the one in OnTriggerStay, or the next physics step would list
            // it again.
            if (put->_InLife < 0.1f) {
                auto& list = _AttackColliders;
                list.erase(std::remove(list.begin(), list.end(), entry), list.end());
            }
        } else if (auto* prop = root->GetComponent<SceneAct>()) {
            prop->Hurt(AttackPower);  // a prop in the way gives, or the monster waits forever
        } else if (auto* player = entry->GetComponentInParent<PlayerController>()) {
            player->Hurt(AttackPower, true);
        }
    }
}

void Monster::Todu() {
    if (!_Mouth) return;
    cv::GameObject* spit =
        Spawn("Prefabs/GFX/ep_du", transform()->position(), cv::Quat::Identity());
    if (!spit) return;
    spit->transform()->SetPosition(_Mouth->position());
    // The spit follows the body's forward direction, not the mouth's. At 15 units a second for 1.5
    // seconds it covers about 22.5 units if nothing slows it.
    if (auto* rb = spit->GetComponent<cv::Rigidbody>())
        rb->SetVelocity(transform()->forward() * 15);
    cv::Destroy(spit, 1.5f);
}

void Monster::SubMonsterDead() {
    std::vector<cv::Ref<cv::Collider>> targets = _AttackColliders;
    for (const cv::Ref<cv::Collider>& entry : targets) {
        if (!Alive(entry)) continue;
        if (auto* player = RootOf(entry.get())->GetComponent<PlayerController>())
            player->Hurt(AttackPower, true);
    }
    // Ends the monster through the usual path: the next Update runs Death, with its reward.
    _MonsterLife = 0;
}

// --- sounds ---

void Monster::AudioAttack() {
    if (!_MonsterAudioSource || _AttacklAudioClips.empty()) return;
    _MonsterAudioSource->Stop();
    _MonsterAudioSource->clip = Pick(_AttacklAudioClips);
    _MonsterAudioSource->Play();
}

// Starts a random idle clip in place of the current one. With no idle clips it changes nothing, so
// an attack sound plays to its end.
void Monster::AudioStopAttack() {
    if (!_MonsterAudioSource || _IdelAudioClips.empty()) return;
    _MonsterAudioSource->clip = Pick(_IdelAudioClips);
    _MonsterAudioSource->Play();
}

cv::Routine Monster::IdleSound() {
    co_await cv::WaitSeconds{cv::Random::Range(0.0f, 1.0f)};
    // Cleared once the wait is over, so the next silence can queue a new routine.
    SetContinue = false;
    AudioStopAttack();
}

// --- damage ---

void Monster::Hurt(float hurtPower, cv::Vec3 Hurtpos, cv::Vec3 HitDir) {
    if (_MonsterPirce < 50) {
        cv::Vec3 pos = transform()->position();
        // The push is a tenth of a unit per point of power, away from HitDir: a hit of 20 moves
        // the monster 2 units.
        transform()->SetPosition(pos + (pos - HitDir).Normalized() * hurtPower * 0.1f);
    }
    _MonsterLife -= hurtPower;
    FlashTint();
    if (_hurtEffect) {
        cv::GameObject* fx = cv::Instantiate(_hurtEffect.get(), Hurtpos, cv::Quat::Identity());
        cv::Destroy(fx, 0.5f);
    }
    if (anim) {
        anim->SetFloat("HurtNum", cv::Random::Range(0.0f, 1.0f));
        // Half the power is added to the layer weight, up to 1: a hit of 1 adds 0.5, and a hit of
        // 2 or more fills it.
        anim->SetLayerWeight(kHitLayer,
                             std::min(1.0f, anim->GetLayerWeight(kHitLayer) + hurtPower * 0.5f));
    }
}

void Monster::FlashTint() {
    constexpr float kFlashSeconds = 0.08f;
    // Tints are saved only when no flash is running. A second hit during the flash would otherwise
    // store the whitened colours as the originals; it just restarts the time.
    if (_FlashLeft <= 0) {
        _FlashTints.clear();
        for (cv::MeshRenderer* r : gameObject()->GetComponentsInChildren<cv::MeshRenderer>()) {
            _FlashTints.emplace_back(r, r->color);
            r->color = cv::Color::Lerp(r->color, cv::Color::White(), 0.7f);
        }
    }
    _FlashLeft = kFlashSeconds;
}

void Monster::EndFlash() {
    for (auto& [r, tint] : _FlashTints)
        if (r) r->color = tint;
    _FlashTints.clear();
    _FlashLeft = 0;
}

void Monster::ArmorHurt(float, cv::Vec3, cv::Vec3) {
    if (anim) anim->SetTrigger("AmorHurt");
}

void Monster::Boom() {
    if (_Dead) return;  // the explosion's own event may come after the death handling
    BoomMonsterDead();
    if (anim) anim->SetBool("Boom", true);
}

// Has to exist because it is registered as an operation under this name.
void Monster::Fired() {}

void Monster::BoomMonsterDead() {
    cv::Vec3 pos = transform()->position();
    // On the long-lived voice: the monster's own source stops with its death.
    UI_Sounds::PlayAt(_BoomSound, pos);
    std::vector<cv::Ref<cv::Collider>> targets = _AttackColliders;
    for (const cv::Ref<cv::Collider>& entry : targets) {
        if (!Alive(entry)) continue;
        cv::Vec3 at = entry->transform()->position();
        // Only listed targets are hit, not everything in range. With an AttackPower of 20 at 2
        // units p is 12: another monster takes 6, a placed object 36 and the player 12.
        float p = Falloff(AttackPower, cv::Vec3::Distance(pos, at));
        cv::GameObject* root = RootOf(entry.get());
        if (auto* m = root->GetComponent<Monster>()) {
            if (m != this) m->Hurt(p * 0.5f, at, pos);
        } else if (auto* put = root->GetComponent<PutObject>()) {
            put->Hurt(p * 3);
        } else if (auto* player = root->GetComponent<PlayerController>()) {
            player->Hurt(p, true);
        }
    }
    _MonsterLife = 0;
}

// --- way points ---

void Monster::setPsth(cv::Transform* ParPoint, int id) {
    if (!ParPoint) return;
    if (std::find(PassColliders.begin(), PassColliders.end(), id) != PassColliders.end()) return;
    // Noted before the checks below, so a trigger without a box or a path is not tried again.
    PassColliders.push_back(id);
    auto* box = ParPoint->GetComponent<cv::BoxCollider>();
    if (!box) return;
    // The point is drawn from the middle 80% of the area: a size of 10 gives offsets from -4 to 4.
    cv::Vec3 s = box->size;
    // One draw per statement, z first: a call's arguments are evaluated in an order that
    // differs between compilers, and replays must not.
    const float dz = cv::Random::Range(-s.z, s.z) * 0.4f;
    const float dx = cv::Random::Range(-s.x, s.x) * 0.4f;
    cv::Vec3 local = ParPoint->localPosition() + box->center + cv::Vec3(dx, 0, dz);
    // The point is in the space of the area's parent, whose transform turns it into world
    // coordinates; with no parent it already is one.
    cv::Vec3 target = ParPoint->parent() ? ParPoint->parent()->TransformPoint(local) : local;
    cv::NavMeshPath path;
    // If no path is found the old target stays. AliveUpdate hands the new one to the agent.
    if (agent && agent->CalculatePath(target, path)) _NavTragect = target;
}

int Monster::PassedLives() const {
    // Uses the life left on arrival, so a monster worn down from 300 to 150 costs 1.
    return _MonsterLife > 200 ? 5 : 1;
}

bool Monster::ConntentPlayer() const {
    // The list may still hold a player who died while touching, so the player's life is tested
    // first.
    if (PlayerController::_PlayerStaticLife <= 0) return false;
    for (const auto& c : _AttackColliders)
        if (Alive(c) && c->CompareTag("Player")) return true;
    return false;
}

void Monster::SetAgentSpeed(float s) {
    if (agent) agent->speed = s;
}

}  // namespace game
