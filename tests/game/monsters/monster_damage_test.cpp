// Monster damage, blasts, statuses and death, on the real templates in a running World.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/defences/put_object.h"
#include "game/monsters/ui_boss_point.h"
#include "game/monsters/weapon_rocket.h"
#include "game/player/ui_player_move.h"
#include "game/weapons/weapon.h"
#include "tests/game/monsters/monster_fixture.h"

namespace game::test {
namespace {

// One bit per physics layer, so a ray with this mask sees layers 9, 10 and 11 and passes through
// the rest.
constexpr int kShotLayers = (1 << 9) | (1 << 10) | (1 << 11);
constexpr float kGunHeight = 1.3f;  // the guns fire level from the muzzle at this height

// Every kind and variant, SubMonster pods too.
const char* const kKinds[] = {kWalker,
                              "Prefabs/Monster/0/WalkerHunched",
                              kRunner,
                              kBrute,
                              kBoomer,
                              "Prefabs/Monster/4/Spitter",
                              "Prefabs/Monster/4/SpitterBloated",
                              "Prefabs/Monster/5/Shell",
                              "Prefabs/Monster/6/Splitter",
                              "Prefabs/Monster/7/joker",
                              "Prefabs/Monster/8/Brood",
                              "Prefabs/Monster/9/Stalker",
                              "Prefabs/Monster/9/StalkerPale",
                              "Prefabs/Monster/10/Titan",
                              "Prefabs/Monster/SubMonster/SubMonster"};

class MonsterDamage : public MonsterWorld {
  protected:
    // "Canvas" with a radar image, as the HUD has them.
    cv::GameObject* Canvas() {
        cv::GameObject* canvas = world.CreateObject("Canvas");
        cv::GameObject* radar = world.CreateObject("UI_Radar", canvas->transform());
        radar->transform()->SetPosition(cv::Vec3(100, 100, 0));
        // This pointer is static and outlives a test, so each canvas has to set it to its own
        // image.
        UI_Canvas::_UI_Ladar = radar->AddComponent<cv::Image>();
        return canvas;
    }
    // Shared body of the two death tests below; `burning` changes the state before the fatal hit
    // and the death animation expected after it.
    void DiesOnce(bool burning);
    // Matches the whole name, so an instance made from a template must be asked for with its
    // "(Clone)" ending.
    static int Count(const std::string& name) {
        int n = 0;
        for (cv::GameObject* r : cv::World::current().Roots())
            r->Walk(false, [&](const cv::GameObject& g) {
                if (g.name == name) ++n;
                return true;
            });
        return n;
    }
};

// Levels 2 and 3 give the same figures: a Walker goes from 10 life to 20 and a Brute from 80 to
// 160, with doubled rewards. Only the Brute gets a boss marker, and only from level 2.
TEST_F(MonsterDamage, DifficultyScalesLifeAndRewardAndMakesBosses) {
    struct Row {
        int level;
        const char* path;
        float life;
        int reward;
        bool marker;
    };
    const Row rows[] = {
        {0, kWalker, 4, 10, false},  {1, kWalker, 10, 10, false}, {2, kWalker, 20, 20, false},
        {3, kWalker, 20, 20, false}, {1, kBrute, 80, 60, false},  {2, kBrute, 160, 120, true},
        {3, kBrute, 160, 120, true},
    };
    cv::GameObject* canvas = Canvas();
    float x = -15;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.level) + " " + r.path);
        // Set before the spawn, so that the monster starts its life under this row's level.
        SetDifficulty(r.level);
        cv::Vec3 at(x += 4, 0, 0);
        Monster* m = Spawn(r.path, at, at);
        Frames(1);
        EXPECT_FLOAT_EQ(m->_MonsterLife, r.life);
        EXPECT_EQ(m->_MonsterPirce, r.reward);
        bool marked = false;
        // Monsters from earlier rows are still alive, so by the last row the canvas also holds the
        // level 2 Brute's marker. Comparing transforms picks out the marker that belongs to this
        // monster.
        for (auto* p : canvas->GetComponentsInChildren<UI_BossPoint>())
            marked |= p->_BossTransform.get() == m->transform();
        EXPECT_EQ(marked, r.marker);
    }
}

// No frame runs between the spawns and the shots, so the monsters stand exactly where they were
// put. The Boomer's two rows use the same height from both sides: from behind the ray meets
// "Boom", from the front "Body".
TEST_F(MonsterDamage, ShotsFindTheHitTableTagsWhereTheyAim) {
    Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
    Spawn(kBrute, {5, 0, 0}, {5, 0, 0});
    Spawn(kBoomer, {-5, 0, 0}, {-5, 0, 0});
    struct Row {
        cv::Vec3 from, dir;
        const char* tag;
    };
    const cv::Vec3 front(0, 0, -1), back(0, 0, 1);  // monsters face +z
    const Row rows[] = {
        {{0, 1.85f, 10}, front, "Head"}, {{0, 0.8f, 10}, front, "Body"},
        {{5, 0.8f, 10}, front, "Armor"}, {{5, 1.3f, 10}, front, "Body"},  // over the plate
        {{5, 2.5f, 10}, front, "Head"},  {{-5, 1.0f, -10}, back, "Boom"},
        {{-5, 1.0f, 10}, front, "Body"}, {{0, 3.0f, 10}, front, nullptr},  // over the Walker's head
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.from.x) + "," + std::to_string(r.from.y));
        cv::RaycastHit hit;
        bool got = cv::Physics::Raycast(r.from, r.dir, hit, 100, kShotLayers);
        // A null tag means the ray must miss.
        ASSERT_EQ(got, r.tag != nullptr);
        if (got) {
            EXPECT_EQ(hit.collider->tag(), r.tag);
        }
    }
}

TEST_F(MonsterDamage, EveryKindOffersAPartThatTakesAShotFromTheFrontAtGunHeight) {
    // The guns fire level from the muzzle's height (the player's rig): a kind whose parts at
    // that height are all armour, or that is all below or above it, cannot be hurt standing.
    float x = 0;
    // Monsters stay in the world, so each gets its own lane, 10 units apart from x = 10 to x =
    // 150. The ray starts 10 units in front and runs along z, inside that lane.
    for (const char* path : kKinds) {
        SCOPED_TRACE(path);
        const cv::Vec3 at(x += 10, 0, 0);
        Spawn(path, at, at);
        cv::RaycastHit hit;
        ASSERT_TRUE(cv::Physics::Raycast(at + cv::Vec3(0, kGunHeight, 10), cv::Vec3(0, 0, -1), hit,
                                         100, kShotLayers));
        const std::string tag = hit.collider->tag();
        // "Armor" is missing from this list on purpose of the check: armour reacts to a shot but
        // takes no damage.
        EXPECT_TRUE(tag == "Body" || tag == "Head" || tag == "Boom" || tag == "SubMonster") << tag;
    }
}

TEST_F(MonsterDamage, AShotAtGunHeightFromTheSideOrBehindStopsOnEveryKind) {
    // A player and the bot aim at a monster's middle from wherever they stand: a kind whose
    // parts at gun height sit only at its front lets a shot from the side pass through it.
    float x = 0;
    for (const char* path : kKinds) {
        const cv::Vec3 at(x += 10, 0, 0);
        Spawn(path, at, at);
        // Two sides and the back; the front is covered by the test above.
        for (cv::Vec3 dir : {cv::Vec3(1, 0, 0), cv::Vec3(-1, 0, 0), cv::Vec3(0, 0, 1)}) {
            SCOPED_TRACE(std::string(path) + " shot along " + std::to_string(dir.x) + ", " +
                         std::to_string(dir.z));
            cv::RaycastHit hit;
            // The ray starts 4 units out and is 4 long, so it ends at the monster's middle.
            // Something must stop it in the near half, and a neighbour 10 units away cannot be hit
            // by mistake. Here armour counts as well, since the tag is not checked.
            EXPECT_TRUE(cv::Physics::Raycast(at + cv::Vec3(0, kGunHeight, 0) - dir * 4, dir, hit, 4,
                                             kShotLayers));
        }
    }
}

TEST_F(MonsterDamage, HitsPushOnlySmallMonstersAwayFromTheShooter) {
    struct Row {
        int reward;
        float power;
        float pushed;  // units along the shot
        float flinch;  // hit layer weight right after the hit
    };
    // The push is a tenth of the power, so 10 moves the monster 1 unit and 1 moves it 0.1. Rewards
    // 49 and 50 sit on either side of the limit: at 50 the monster keeps its place but still
    // flinches.
    const Row rows[] = {{20, 10, 1.0f, 1.0f}, {49, 1, 0.1f, 0.5f}, {50, 10, 0, 1.0f}};
    float x = -12;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reward);
        cv::Vec3 at(x += 6, 0, 0);
        Monster* m = Spawn(kBrute, at, at);
        Frames(1);
        // Reward stands for size in the push rule, so overwriting it turns one Brute into a small
        // or a big monster. This comes after the first frame, when life and reward are already set
        // up.
        m->_MonsterPirce = r.reward;
        float life = m->_MonsterLife;
        cv::Vec3 p0 = m->transform()->position();
        // The last argument is where the shot came from, 10 units behind on z, so the push goes
        // towards +z. The results are read before another frame runs, which keeps the monster's
        // own walking out of the measured distance.
        m->Hurt(r.power, p0 + cv::Vec3(0, 1, 0), p0 - cv::Vec3(0, 0, 10));
        cv::Vec3 moved = m->transform()->position() - p0;
        EXPECT_NEAR(moved.z, r.pushed, 1e-4f);
        EXPECT_NEAR(moved.x, 0, 1e-4f);
        EXPECT_FLOAT_EQ(m->_MonsterLife, life - r.power);
        EXPECT_FLOAT_EQ(m->anim->GetLayerWeight(1), r.flinch);
    }
    // Each hit leaves one effect, and the rows take so few frames that all three are still there.
    // They are gone 0.6 s later.
    EXPECT_EQ(Count("ep_HitMonster(Clone)"), 3);
    Seconds(0.6f);
    EXPECT_EQ(Count("ep_HitMonster(Clone)"), 0);
}

TEST_F(MonsterDamage, ArmourOnlyReacts) {
    Monster* m = Spawn(kBrute, {0, 0, 0}, {0, 0, 0});
    Frames(1);
    float life = m->_MonsterLife;
    cv::Vec3 p0 = m->transform()->position();
    // A power of 50 would be clearly seen in the life or the position if armour let any of it
    // through.
    m->ArmorHurt(50, p0, p0 - cv::Vec3(0, 0, 10));
    Frames(1);
    EXPECT_FLOAT_EQ(m->_MonsterLife, life);
    EXPECT_LT(cv::Vec3::Distance(m->transform()->position(), p0), 0.01f);
    // Layer 1 is the hit layer, whose weight the test above reads.
    EXPECT_TRUE(m->anim->IsInState("ArmorHit", 1));
}

// The death handling runs once: reward, kill, popup, decal, release of one held-back monster,
// colliders and agent off, gone 2 s later. A burning death only changes the animation.
void MonsterDamage::DiesOnce(bool burning) {
    // The order of the set-up counts: the canvas, money text and box buttons must exist before the
    // kill, because the death handling writes to them.
    cv::GameObject* canvas = Canvas();
    auto* money = world.CreateObject("UI_Moneys")->AddComponent<cv::Text>();
    MonsterSource::_UI_Moneys = money;
    // The Walker pays 10, so 100 becomes 110. The price of 105 lies between the two, so its button
    // can only be affordable if the kill's money is included; 200 stays out of reach.
    MonsterSource::_Money = 100;
    // Two box slots: one the money after the kill cannot buy, one it can.
    for (int i = 0; i < 2; ++i) {
        cv::GameObject* put = world.CreateTemplate("Palisade");
        put->tag = "Puts";
        put->AddComponent<PutObject>()->_Price = i == 0 ? 200 : 105;
        UI_Box::_PutsPrefabs[i] = put;
        cv::GameObject* slot = world.CreateObject("Slot");
        slot->AddComponent<cv::Image>();
        UI_Box::PutButtons[i] = slot->AddComponent<cv::Button>();
    }
    // Held back: one destroyed meanwhile, then one waiting.
    Monster* gone = Spawn(kWalker, {-6, 0, 5}, {-6, 0, 5});
    Monster* waiting = Spawn(kWalker, {6, 0, 5}, {6, 0, 5});
    // Emptied so that the single entry found after the death can only be the released monster.
    MonsterSource::_Monsters.clear();
    cv::Ref<cv::GameObject> waitingObject = waiting->gameObject();
    waiting->gameObject()->SetActive(false);
    // The dead entry comes first in the queue. The release has to drop it and go on to the waiting
    // one, or the kill would bring nobody in.
    MonsterSource::_HidMonsters = {gone->gameObject(), waitingObject};
    // Destroyed after it was queued, which leaves a Ref in the list that no longer points to an
    // object.
    world.DestroyImmediate(gone->gameObject());

    PlayerController::_PlayerPos = cv::Vec3(0, 0, -5);  // near: the popup shows
    Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
    // The monster is destroyed at the end, so its removal is checked through this Ref and not
    // through `m`.
    cv::Ref<cv::GameObject> self = m->gameObject();
    Frames(1);
    // Marks the monster as burning at the moment of death, which selects animation 5.
    if (burning) m->_InFire = 1;
    // Far more than a Walker's life, so one hit kills. The source is the monster's own position.
    m->Hurt(100, m->transform()->position(), m->transform()->position());
    Frames(1);

    EXPECT_TRUE(m->_Dead);
    EXPECT_EQ(MonsterSource::_Money, 110);
    // Counts what was earned, so it is 10 and leaves out the 100 the test began with.
    EXPECT_EQ(MonsterSource::_GlobalMoney, 10);
    EXPECT_EQ(MonsterSource::_KillMonsters, 1);
    EXPECT_EQ(money->text, "$110");
    EXPECT_EQ(UI_Box::PutButtons[0]->image()->color, cv::Color::Red());
    EXPECT_EQ(UI_Box::PutButtons[1]->image()->color, cv::Color::White());
    ASSERT_EQ(MonsterSource::_Monsters.size(), 1u);
    EXPECT_EQ(MonsterSource::_Monsters[0], waitingObject);
    EXPECT_TRUE(waitingObject->activeSelf());
    EXPECT_TRUE(MonsterSource::_HidMonsters.empty());
    ASSERT_EQ(MonsterSource::_Bloods.size(), 1u);
    EXPECT_FALSE(m->agent->enabled());
    // The `true` takes in inactive children, so a collider on a hidden part is checked too.
    for (cv::Collider* c : self->GetComponentsInChildren<cv::Collider>(true))
        EXPECT_FALSE(c->enabled()) << c->name();
    // Burning gives 5; other deaths give one of 1 to 4, so the test accepts that range and no
    // single value.
    int kind = m->anim->GetInteger("Dead");
    if (burning)
        EXPECT_EQ(kind, 5);
    else
        EXPECT_TRUE(kind >= 1 && kind <= 4) << kind;
    auto* price = canvas->transform()->Find("MonsterPrice(Clone)/Price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetComponent<cv::Text>()->text, "+10");

    // More damage and frames while it dissolves change nothing.
    m->Hurt(5, {}, {});
    // Steps across two end times. The popup is still there after 1.4 s and gone by 1.6 s, while
    // the body is still there at 1.6 s and gone by 2 s.
    Seconds(1.4f);
    EXPECT_EQ(MonsterSource::_Money, 110);
    EXPECT_EQ(MonsterSource::_KillMonsters, 1);
    EXPECT_NE(canvas->transform()->Find("MonsterPrice(Clone)"), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(canvas->transform()->Find("MonsterPrice(Clone)"), nullptr);
    EXPECT_TRUE(self);
    Seconds(0.4f);
    EXPECT_FALSE(self);
}

TEST_F(MonsterDamage, DeathPaysAndCountsOnceReleasesOneHeldBackAndGoesAfterTwoSeconds) {
    DiesOnce(false);
}

TEST_F(MonsterDamage, BurningDeathShowsKindFiveAndStillPaysOnce) {
    DiesOnce(true);
}

TEST_F(MonsterDamage, FarOffScreenDeathPaysWithoutAPopup) {
    cv::GameObject* canvas = Canvas();
    PlayerController::_PlayerPos = cv::Vec3(0, 0, -18);
    Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
    Frames(1);
    EXPECT_FALSE(m->inCamera());  // no camera: only the distance counts, 18 > 15
    // Life is set directly, without `Hurt`, so the death must be noticed by the monster's own
    // update in the next frame.
    m->_MonsterLife = 0;
    Frames(1);
    EXPECT_EQ(MonsterSource::_Money, 10);
    EXPECT_EQ(canvas->transform()->Find("MonsterPrice(Clone)"), nullptr);
}

// Reaching the end point removes the monster by another way than death: a held-back one is still
// let in, but there is no money, kill or blood decal.
TEST_F(MonsterDamage, EndPointCostsLivesWithoutRewardOrKillAndLetsOneHeldBackIn) {
    Monster* held = Spawn(kWalker, {8, 0, 5}, {8, 0, 5});
    cv::Ref<cv::GameObject> heldObject = held->gameObject();
    heldObject->SetActive(false);
    MonsterSource::_Monsters.clear();
    MonsterSource::_HidMonsters = {heldObject};
    Monster* m = Spawn(kWalker, {0, 0, -3}, {0, 0, 3});
    cv::Ref<cv::GameObject> self = m->gameObject();
    // The zone lies across the path at z = 0, halfway between the start at -3 and the goal at 3.
    Zone("EndPoint", {0, 1, 0}, {6, 2, 0.5f});
    // Ends as soon as the monster is gone; the limit of 600 frames turns a monster that got stuck
    // into a failure instead of an endless loop.
    for (int i = 0; i < 600 && self; ++i) Frames(1);
    EXPECT_FALSE(self) << "never reached the end point";
    EXPECT_TRUE(MonsterSource::_HidMonsters.empty());
    EXPECT_TRUE(heldObject->activeSelf());
    ASSERT_EQ(MonsterSource::_Monsters.size(), 1u) << "the held-back monster comes in";
    EXPECT_EQ(MonsterSource::_Monsters[0], heldObject);
    MonsterSource::_Monsters.clear();
    EXPECT_EQ(MonsterSource::_Money, 0);
    EXPECT_EQ(MonsterSource::_KillMonsters, 0);
    EXPECT_TRUE(MonsterSource::_Bloods.empty());

    // Lives it costs, by the life it has left when it gets there.
    Monster* probe = Spawn(kBrute, {5, 0, 0}, {5, 0, 0});
    // The limit is 200 life: 200.5 costs five lives, while exactly 200 costs one.
    for (auto [life, lives] : {std::pair{250.0f, 5}, {200.5f, 5}, {200.0f, 1}, {3.0f, 1}}) {
        probe->_MonsterLife = life;
        EXPECT_EQ(probe->PassedLives(), lives) << life;
    }
}

// "Hit" blasts fall off over 5 units and set "Boom" even when they do nothing (also with no
// known source); one blast
// touching every part of a monster hurts it once. A weapon's blast (the charge shot) falls off
// with the player's distance instead, to 1 from 22.2 units on.
TEST_F(MonsterDamage, BlastsFallOffWithDistanceAndHitOnce) {
    // Which component the blast object carries tells the monster how to work out the damage;
    // `Unknown` carries none and does no harm.
    enum Source { Rocket, OtherMonster, ChargeShot, Unknown };
    struct Row {
        Source source;
        float distance;  // blast to monster; for the charge shot, player to monster
        float damage;
        float boomLayer;
    };
    // Rocket: 10 power at 2.5 of 5 units leaves half, 5. Other monster: 8 at the same distance
    // leaves 4. Charge shot: it runs from 20 down to 1, and at 11.1 units 11.1 x 0.045 = 0.4995 of
    // the way is done, so 20 - 19 x 0.4995 = 10.5095. The boom layer is raised by the rocket
    // alone.
    const Row rows[] = {
        {Rocket, 0, 10, 0.5f},
        {Rocket, 2.5f, 5, 0.25f},
        {Rocket, 5, 0, 0},
        {OtherMonster, 2.5f, 4, 0},
        {OtherMonster, 6, 0, 0},
        {ChargeShot, 0, 20, 0},
        {ChargeShot, 11.1f, 10.5095f, 0},
        {ChargeShot, 30, 1, 0},
        {Unknown, 0, 0, 0},
    };
    float x = -18;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.source) + " at " + std::to_string(r.distance));
        x += 4;
        Monster* m = Spawn(kBrute, {x, 0, 0}, {x, 0, 0});
        Frames(1);
        float life = m->_MonsterLife;
        cv::Vec3 at = m->transform()->position();
        bool charge = r.source == ChargeShot;
        // For the charge shot the row's distance is the player's, and the blast itself sits close
        // by. For the others the player stays 18 units off and the blast is moved instead.
        PlayerController::_PlayerPos = at - cv::Vec3(0, 0, charge ? r.distance : 18);
        cv::GameObject* blast = world.CreateObject("Blast");
        blast->tag = "Hit";
        blast->transform()->SetPosition(at + cv::Vec3(0, 0, charge ? 0.5f : r.distance));
        auto* sphere = blast->AddComponent<cv::SphereCollider>();
        sphere->isTrigger = true;
        // One unit more than the distance, so the sphere reaches the monster even in rows that
        // expect no damage. Zero damage then comes from the falloff and not from a missed contact.
        sphere->radius = (charge ? 0.5f : r.distance) + 1;
        if (r.source == Rocket) {
            blast->AddComponent<Weapon_Rocket>()->AttackPower = 10;
        } else if (r.source == OtherMonster) {
            auto* source = blast->AddComponent<Monster>();
            // Switched off so that it serves as a source of `AttackPower` and does not act as a
            // second monster.
            source->SetEnabled(false);
            source->AttackPower = 8;
        } else if (r.source == ChargeShot) {
            blast->AddComponent<Weapon>()->_HitPower = 20;
        }
        Frames(1);
        EXPECT_NEAR(life - m->_MonsterLife, r.damage, 1e-3f);
        EXPECT_NEAR(m->_BoomLayer, r.boomLayer, 1e-5f);
        // Checked in each row, including those with zero damage.
        EXPECT_TRUE(m->anim->GetBool("Boom"));
        // Removed before the next row, or its sphere could also hurt the next monster 4 units
        // away.
        world.DestroyImmediate(blast);
    }
}

// On screen within 100 units, or off screen within 15 of the player; never well behind.
TEST_F(MonsterDamage, RewardPopupShowsForMonstersInViewOrNearThePlayer) {
    // The camera stands at z = -10 and is not turned, so it looks along +z. A monster at z = 89 is
    // thus 99 units away and one at z = 95 is 105 away, on either side of the limit of 100.
    cv::GameObject* eye = world.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 1, -10});
    eye->AddComponent<cv::Camera>();
    Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
    struct Row {
        cv::Vec3 at;
        cv::Vec3 player;
        bool shown;
    };
    // The player is put far away in the rows meant to pass by view alone. In the fourth row the
    // player stands on the monster itself, 10 units behind the camera, and the answer is still no.
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, -50}, true},      // in view, 10 away
        {{0, 0, 89}, {0, 0, -50}, true},     // in view, 99 away
        {{0, 0, 95}, {0, 0, -50}, false},    // in view, too far
        {{0, 1, -20}, {0, 1, -20}, false},   // behind the camera, however near the player
        {{0, 1, -12}, {0, 0, -50}, true},    // just behind the camera still counts
        {{60, 0, 0}, {50, 0, 0}, true},      // off to the side, 10 from the player
        {{60, 0, 0}, {44.9f, 0, 0}, false},  // off to the side, 15.1 from the player
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.at.x) + "," + std::to_string(r.at.z));
        m->transform()->SetPosition(r.at);
        PlayerController::_PlayerPos = r.player;
        // Asked right after the move with no frame between, so the answer comes from the current
        // positions and the monster cannot walk off the spot.
        EXPECT_EQ(m->inCamera(), r.shown);
    }
}

TEST_F(MonsterDamage, BoomerExplodesOnWhatItTouchesButNotOnTurretsOrFireUnits) {
    struct Row {
        const char* root;
        const char* tag;
        bool explodes;
    };
    // Palisade, AutoGun and AutoFire share the tag "Puts", so the Boomer has to tell them apart by
    // the name of the root object.
    const Row rows[] = {
        {"Palisade", "Puts", true},  {"AutoGun", "Puts", false}, {"AutoFire", "Puts", false},
        {"Crate", "SceneAct", true}, {"Player", "Player", true}, {"Rock", "Stone", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.root);
        // Only the Player row gives the player any life.
        PlayerController::_PlayerStaticLife = std::string(r.tag) == "Player" ? 10 : 0;
        Monster* m = Spawn(kBoomer, {0, 0, 0}, {0, 0, 0});
        cv::Ref<cv::GameObject> self = m->gameObject();
        Frames(1);
        // Placed 0.9 in front of the Boomer after its first frame, so the touch happens while the
        // monster is already running.
        cv::GameObject* thing = Body(r.root, r.tag, {0, 0.7f, 0.9f}, 0.3f);
        Seconds(1.0f);
        EXPECT_EQ(m->anim->GetBool("Boom"), r.explodes);
        EXPECT_EQ(m->_Dead, r.explodes);
        world.DestroyImmediate(thing);
        // A monster that exploded may still be dissolving here, and one that did not is still
        // alive. Either would get in the way of the next row at the same spot.
        if (self) world.DestroyImmediate(self.get());
        MonsterSource::_Monsters.clear();
    }
    // Each explosion paid its reward once.
    EXPECT_EQ(MonsterSource::_KillMonsters, 3);
}

TEST_F(MonsterDamage, BoomerBlastHurtsNeighboursByHalfItsFalloff) {
    Monster* boomer = Spawn(kBoomer, {0, 0, 0}, {0, 0, 0});
    Monster* walker = Spawn(kWalker, {0, 0, 1.2f}, {0, 0, 1.2f});
    Frames(1);
    walker->_MonsterPirce = 60;        // not pushed: its distance stays put
    walker->agent->SetEnabled(false);  // nor walked away by the crowd
    float life = walker->_MonsterLife;
    // Stops in the frame the Boomer dies, before later frames can shift the distance or add other
    // damage.
    for (int i = 0; i < 100 && !boomer->_Dead; ++i) Frames(1);
    ASSERT_TRUE(boomer->_Dead);
    // The falloff is measured to the walker's "Skin" child and not to its root, so the expected
    // value must use the same point.
    cv::Vec3 body = walker->transform()->Find("Skin")->position();
    // The factor 0.2 brings the power to zero at 5 units; at 1 unit, for example, four fifths
    // would be left.
    float p = cv::Lerp(boomer->AttackPower, 0.0f,
                       cv::Vec3::Distance(boomer->transform()->position(), body) * 0.2f);
    EXPECT_NEAR(life - walker->_MonsterLife, p * 0.5f, 0.02f);
    // Without this the check above would also pass if the two were out of range and nothing
    // happened at all.
    EXPECT_GT(p, 0);
}

TEST_F(MonsterDamage, FireBurnsWhileInsideThenAfterBurnsAboutNinetenths) {
    Monster* m = Spawn(kBrute, {0, 0, 0}, {0, 0, 0});
    Frames(1);
    float life = m->_MonsterLife;
    cv::GameObject* fire = Zone("Fire", {0, 1, 0}, {3, 2, 3});
    Seconds(1.0f);
    // Standing in fire costs about 1 life per second; the tolerance allows for a frame or so at
    // the start.
    EXPECT_NEAR(life - m->_MonsterLife, 1.0f, 0.03f);
    cv::Transform* skin = m->transform()->GetChild(0);
    int flames = 0;
    for (cv::Transform* c : skin->children()) flames += c->gameObject()->name == "EP_FireMonster";
    // The zone touches the monster frame after frame, yet one flame is attached, not one per
    // contact.
    EXPECT_EQ(flames, 1);

    life = m->_MonsterLife;
    world.DestroyImmediate(fire);
    // Read before another frame runs, so it is the value the last contact in the fire left behind.
    // From here it runs down to 0 within the next second.
    EXPECT_FLOAT_EQ(m->_InFire, 3);
    Seconds(1.0f);
    EXPECT_EQ(m->_InFire, 0);
    // The after-burn adds about 0.9 life on top, and it is measured from a fresh reading so the
    // first second is not counted twice.
    EXPECT_NEAR(life - m->_MonsterLife, 0.9f, 0.07f);
}

TEST_F(MonsterDamage, ElectricStunHoldsSmallMonstersAndDrainsEveryone) {
    // One reward on each side of the limit of 50 that also decides the push: 20 is held in place,
    // 60 keeps walking. Both lose life.
    for (int reward : {20, 60}) {
        SCOPED_TRACE(reward);
        // The goal is 16 units away, so the monster has somewhere to walk and a speed of 0 means
        // it is being held.
        Monster* m = Spawn(kBrute, {0, 0, -8}, {0, 0, 8});
        Frames(1);
        m->_MonsterPirce = reward;
        m->_IsElect = 1;
        float life = m->_MonsterLife;
        Seconds(0.5f);
        // The drain is 1 life per second, so half a second costs 0.5.
        EXPECT_NEAR(life - m->_MonsterLife, 0.5f, 0.03f);
        EXPECT_EQ(m->agent->speed, reward < 50 ? 0 : m->_Navspeed);
        // Together 1.1 s, just past the stun of 1 s, after which the walking speed must be back.
        Seconds(0.6f);
        EXPECT_EQ(m->_IsElect, 0);
        EXPECT_EQ(m->agent->speed, m->_Navspeed);
        world.DestroyImmediate(m->gameObject());
    }
}

TEST_F(MonsterDamage, RocketFliesStopsAtItsFirstContactAndGoesASecondLater) {
    cv::GameObject* rocket = world.CreateObject("Rocket");
    rocket->transform()->SetPosition({0, 1, 0});
    rocket->AddComponent<cv::Rigidbody>()->isKinematic = true;
    auto* sphere = rocket->AddComponent<cv::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.2f;
    auto* r = rocket->AddComponent<Weapon_Rocket>();
    r->_Speed = 10;
    // Taken while the rocket exists, so its removal can be seen at the end.
    cv::Ref<cv::GameObject> self = rocket;
    // The block spans z from 4.5 to 5.5. With a radius of 0.2 the rocket first touches it near z =
    // 4.3, about 0.43 s after the start at 10 units per second.
    Zone("Stone", {0, 1, 5}, {4, 4, 1});
    Seconds(0.2f);
    EXPECT_NEAR(rocket->transform()->position().z, 2, 0.05f);
    Seconds(0.5f);
    EXPECT_EQ(r->_Speed, 0);
    float z = rocket->transform()->position().z;
    // Unstopped, it would be at z = 7 by now.
    EXPECT_LT(z, 4.6f);
    Seconds(0.5f);
    // About 0.77 s after the contact the rocket is still there and has not moved; 0.6 s later the
    // second is over and it is gone.
    EXPECT_TRUE(self);
    EXPECT_EQ(rocket->transform()->position().z, z);
    Seconds(0.6f);
    EXPECT_FALSE(self);
}

TEST_F(MonsterDamage, BossMarkerFollowsOnTheRadarHidesFarAwayAndGoesWithItsBoss) {
    // At level 2 a Brute counts as a boss, which is what creates the marker.
    SetDifficulty(2);
    cv::GameObject* canvas = Canvas();
    UI_PlayerMove::_distance = 50;  // radar scale 0.5 px per unit
    PlayerController::_PlayerPos = cv::Vec3(0, 0, 0);
    Monster* boss = Spawn(kBrute, {10, 0, 15}, {10, 0, 15});
    Frames(2);
    auto points = canvas->GetComponentsInChildren<UI_BossPoint>(true);
    ASSERT_EQ(points.size(), 1u);
    UI_BossPoint* mark = points[0];
    cv::Ref<cv::GameObject> markObject = mark->gameObject();
    // Read from the boss instead of taken from the spawn point, as two frames may have moved it a
    // little.
    cv::Vec3 b = boss->transform()->position();
    // World x and z become screen x and y around the radar's centre: a boss at (10, 15) would show
    // at (105, 107.5).
    cv::Vec3 expect = cv::Vec3(100, 100, 0) + cv::Vec3(b.x * 0.5f, b.z * 0.5f, 0);
    EXPECT_NEAR(cv::Vec3::Distance(mark->transform()->position(), expect), 0, 0.01f);
    EXPECT_TRUE(mark->_Image->enabled());

    // 60 units is beyond the radar's 50, so the image is switched off while the marker object
    // stays.
    PlayerController::_PlayerPos = b - cv::Vec3(0, 0, 60);
    Frames(1);
    EXPECT_FALSE(mark->_Image->enabled());

    world.DestroyImmediate(boss->gameObject());
    // The marker goes in a later update, once it finds its boss gone, so a frame has to pass
    // first.
    Frames(1);
    EXPECT_FALSE(markObject);
}

TEST_F(MonsterDamage, ParticleHitsSetFireAndSetOffTheSac) {
    cv::GameObject* flames = world.CreateObject("FireGun");
    flames->tag = "Fire";
    cv::GameObject* water = world.CreateObject("Hose");
    Monster* walker = Spawn(kWalker, {-3, 0, 0}, {-3, 0, 0});
    Monster* boomer = Spawn(kBoomer, {3, 0, 0}, {3, 0, 0});
    Frames(1);

    // The callback is called by hand. Only an object tagged "Fire" sets the monster alight, so the
    // untagged hose leaves the count at 0.
    walker->OnParticleCollision(water);
    EXPECT_EQ(walker->_InFire, 0);
    walker->OnParticleCollision(flames);
    walker->OnParticleCollision(flames);
    // Each hit adds 1, and no frame runs in between to burn it down.
    EXPECT_EQ(walker->_InFire, 2);
    EXPECT_EQ(Count("EP_FireMonster"), 1);  // one flame however many hits
    EXPECT_GT(walker->_MonsterLife, 0);     // a walker has no sac

    boomer->OnParticleCollision(water);  // any particle reaches the sac
    // The sac takes all the Boomer's life at once and starts the explosion, whatever the particles
    // were.
    EXPECT_EQ(boomer->_MonsterLife, 0);
    EXPECT_TRUE(boomer->anim->GetBool("Boom"));
}

// A hit lights the body for a moment; hits in quick succession never lose the own colours.
TEST_F(MonsterDamage, AHitLightsTheBodyForAMoment) {
    Monster* m = Spawn(kBrute, {0, 0, 0}, {0, 0, 0});
    Frames(1);
    std::vector<cv::MeshRenderer*> parts =
        m->gameObject()->GetComponentsInChildren<cv::MeshRenderer>();
    ASSERT_FALSE(parts.empty());
    std::vector<cv::Color> own;
    // The colours are saved before the first hit, so they are the parts' own and not the lit ones.
    for (cv::MeshRenderer* r : parts) own.push_back(r->color);
    auto lit = [&] {
        // A part whose own colour is white is let through, since its colour cannot show whether it
        // is lit.
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i]->color == own[i] && own[i] != cv::Color::White()) return false;
        return true;
    };
    m->Hurt(1, {}, {0, 0, -5});
    EXPECT_TRUE(lit());
    Frames(2);
    // The second hit comes while the first still shows. If it stored the current colours as the
    // own ones, the parts would stay lit for good and the last check would fail.
    m->Hurt(1, {}, {0, 0, -5});  // again while lit
    Frames(2);
    EXPECT_TRUE(lit());
    Seconds(0.2f);
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->color, own[i]) << i;
}

}  // namespace
}  // namespace game::test
