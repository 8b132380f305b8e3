// The player's body: life and armour by difficulty, hits, death, regeneration, walking and
// the hazard zones, on a body built in code with the shipped weapon controller.

#include "game/player/player_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/monsters/monster.h"
#include "game/monsters/weapon_rocket.h"
#include "game/weapons/throw_weapons.h"
#include "tests/game/player/player_world.h"

namespace game::test {
namespace {

using PC = PlayerController;

// The smallest controller the life indicator can run on: the PlayerDead flag that death sets, and
// one state for the animator to play while its speed follows life.
constexpr const char* kHealthController = R"({
  "parameters": [{"name": "PlayerDead", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Beat", "length": 1}]}]})";

// Each body is built afresh by MakePlayer, but the controller keeps life, armour, movement and
// burn in statics that outlive it. A test therefore sets the statics it depends on, and sets
// stored preferences before MakePlayer when the start reads them.
class PlayerBodyTest : public PlayerWorld {
  protected:
    // Plain pointers into the world, valid until ClearScene destroys the objects.
    struct Rig {
        cv::GameObject* player = nullptr;
        PlayerController* pc = nullptr;
        cv::Animator* body = nullptr;
    };

    // "Player" with its animated body, a trigger volume on a kinematic body, and the life and
    // armour indicators; one frame runs its start.
    Rig MakePlayer(cv::Vec3 pos = {}) {
        Rig r;
        r.player = Make("Player", pos);
        r.player->tag = "Player";
        // Kinematic, so forces and gravity leave the body alone and it moves by its transform; the
        // trigger volume still reports contacts with the hazard zones.
        r.player->AddComponent<cv::Rigidbody>()->isKinematic = true;
        auto* vol = r.player->AddComponent<cv::CapsuleCollider>();
        vol->isTrigger = true;
        vol->radius = 0.4f;
        vol->height = 1.8f;
        cv::GameObject* body = Make("Body", pos, r.player->transform());
        r.body = body->AddComponent<cv::Animator>();
        // The shipped controller supplies the flinch layer and the walk blend parameters that the
        // tests read back.
        r.body->SetController(Shipped("Animators/Weapon00"));
        Make("FireRoot", pos + cv::Vec3{0, 1, 0}, body->transform());
        r.pc = r.player->AddComponent<PlayerController>();

        // The indicators have to exist before the frame below, because the controller's start runs
        // in it and shows or hides the armour indicator.
        health = Make("UI_Health")->AddComponent<cv::Image>();
        healthAni = health->gameObject()->AddComponent<cv::Animator>();
        healthAni->SetController(Controller(kHealthController));
        armour = Make("UI_Armor")->AddComponent<cv::Image>();
        Frames(1);
        return r;
    }
    // Run at the end of a table row, so that the next MakePlayer does not share the world with an
    // older body and indicators of the same names. Statics and preferences are left as they were.
    void ClearScene() {
        for (cv::GameObject* g : world.Roots()) world.DestroyImmediate(g);
    }

    // These belong to the latest MakePlayer and point to destroyed objects once ClearScene has
    // run.
    cv::Image* health = nullptr;
    cv::Animator* healthAni = nullptr;
    cv::Image* armour = nullptr;
};

// Difficulty 0 starts with 20 life, 1 to 3 with 10. Owned armour starts from its stored amount, or
// from 5 if none is stored; without ownership the carried value stays but the indicator is hidden.
TEST_F(PlayerBodyTest, LifeAndArmourAtStartByDifficulty) {
    struct Row {
        int level;
        bool armourOwned;
        // Empty means the key is not written, which differs from a stored 0: owned armour then
        // starts at 5, while the last row's stored 0 replaces the 2 carried over and gives 0.
        std::optional<int> armorAmmo;
        float armourBefore;  // left from an earlier scene
        int life;
        float armourAfter;
        bool indicatorShown;
    };
    const Row rows[] = {
        {0, false, {}, 0, 20, 0, false}, {1, true, {}, 0, 10, 5, true},
        {2, true, 8, 0, 10, 8, true},    {3, false, {}, 3, 10, 3, false},
        {1, true, 0, 2, 10, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        // The keys below are written only for some rows. Without this the fourth row, which owns
        // no armour, would still find the third row's Armor and its stored 8.
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt("Level", r.level);
        if (r.armourOwned) cv::Prefs::SetInt("Armor", 1);
        if (r.armorAmmo) cv::Prefs::SetInt("ArmorAmmo", *r.armorAmmo);
        // Set before the body exists, since the start decides whether to keep this value or
        // replace it.
        PC::_Armor = r.armourBefore;
        MakePlayer({1, 0, 2});
        EXPECT_EQ(PC::_Playerlife, r.life);
        EXPECT_FLOAT_EQ(PC::_PlayerStaticLife, float(r.life));
        EXPECT_FLOAT_EQ(PC::_Armor, r.armourAfter);
        EXPECT_EQ(armour->gameObject()->activeSelf(), r.indicatorShown);
        EXPECT_EQ(PC::PlayerStartPos, cv::Vec3(1, 0, 2));
        EXPECT_FLOAT_EQ(PC::_PlayerMoveSpeed, 3);
        ClearScene();
    }
}

// A hit is doubled at difficulties 2 and 3, then goes to armour if any is left, otherwise to life.
// Armour may end below zero, and the excess is not passed on to life.
TEST_F(PlayerBodyTest, HitsScaleByDifficultyAndArmourTakesThemWhole) {
    struct Row {
        int level;
        float armour;
        std::vector<float> hits;
        float life;
        float armourAfter;
        // Stays 0 while armour takes the hits and is 1 once a hit has reached life.
        int hurted;  // MonsterSource::_PlayerHurted
    };
    const Row rows[] = {
        {1, 2, {5, 1}, 9, -3, 1},  // the 5 goes to armour whole, the 1 to life
        {1, 4, {4}, 10, 0, 0},     // armour used up exactly: life untouched
        {1, 0, {3}, 7, 0, 1},     {2, 0, {1}, 8, 0, 1},     {3, 0, {1.5f}, 7, 0, 1},
        {0, 0, {1}, 19, 0, 1},    {2, 1, {2, 2}, 6, -3, 1},  // doubled: armour 1 - 4, then life 10
                                                             // - 4
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level) + " armour " + std::to_string(r.armour));
        cv::Prefs::SetInt("Level", r.level);
        MonsterSource::_PlayerHurted = 0;
        Rig rig = MakePlayer();
        PC::_Armor = r.armour;
        // No frame runs between these hits and the checks, so regeneration cannot add to the life
        // compared below.
        for (float h : r.hits) rig.pc->Hurt(h, false);
        EXPECT_FLOAT_EQ(PC::_PlayerStaticLife, r.life);
        EXPECT_FLOAT_EQ(PC::_Armor, r.armourAfter);
        EXPECT_EQ(MonsterSource::_PlayerHurted, r.hurted);
        ClearScene();
    }
}

TEST_F(PlayerBodyTest, AHitShakesFlinchesAndVibratesUnlessTurnedOff) {
    cv::GameObject* camGo = Make("Main");
    camGo->tag = "MainCamera";
    cv::Camera* cam = camGo->AddComponent<cv::Camera>();
    Rig rig = MakePlayer();

    rig.pc->Hurt(2, true);
    EXPECT_FLOAT_EQ(SightCameraController::_CameraShake, 0.1f);
    EXPECT_FLOAT_EQ(SightCameraController::_CameraShakeTime, kDt * 10);
    // The shake moves the viewport's corner by at most a hundredth of the screen and leaves its
    // size alone.
    EXPECT_LE(std::fabs(cam->rect.x), 0.01f);
    EXPECT_LE(std::fabs(cam->rect.y), 0.01f);
    EXPECT_NE(cam->rect.x, 0.0f);
    EXPECT_EQ(cam->rect.width, 1.0f);
    EXPECT_FLOAT_EQ(rig.body->GetLayerWeight(2), 0.6f);
    EXPECT_EQ(cv::Device::vibrationCount(), 1);

    // The flinch fades at 3 per second and the viewport eases home once the shake is over.
    Frames(10);
    // The flinch started at 0.6 and loses 3 x 0.02 = 0.06 a frame, so it needs just the ten frames
    // run above. The shake time of ten frames runs out with them.
    EXPECT_NEAR(rig.body->GetLayerWeight(2), 0.0f, 1e-5f);
    EXPECT_EQ(cam->rect, cv::Rect(0, 0, 1, 1));
    EXPECT_EQ(SightCameraController::_CameraShake, 0.0f);

    // A stored 1 turns vibration off; with the key missing, as for the first hit, it is on. The
    // count therefore stays at 1.
    cv::Prefs::SetInt("Handheld", 1);
    rig.pc->Hurt(1, false);  // a per-frame burn vibrates too, unless turned off
    EXPECT_EQ(cv::Device::vibrationCount(), 1);
}

TEST_F(PlayerBodyTest, DeathRunsOnceAndFreezesTheBody) {
    cv::Prefs::SetInt("Level", 1);
    Rig rig = MakePlayer();
    // 12 from a life of 10 leaves -2: life is not held at zero.
    rig.pc->Hurt(12, false);
    EXPECT_FLOAT_EQ(PC::_PlayerStaticLife, -2);
    EXPECT_FALSE(rig.body->enabled());
    EXPECT_TRUE(healthAni->GetBool("PlayerDead"));

    // More damage does not run the death again.
    healthAni->SetBool("PlayerDead", false);
    // The flag was cleared by hand, so a second death would show by setting it again. The hit
    // still counts, taking life from -2 to -3.
    rig.pc->Hurt(1, false);
    EXPECT_FALSE(healthAni->GetBool("PlayerDead"));

    // While dead: no walking, no regeneration, no position updates.
    cv::Vec3 at = rig.player->transform()->position();
    // A position the body is not at: a living player's frame would overwrite it with the real one.
    PC::_PlayerPos = {9, 9, 9};
    PC::_PlayerMove = {10, 0, 0};
    // An after-burn under way is frozen too, neither counted down nor taken from life.
    PC::_InFire = 2;
    Frames(5);
    EXPECT_EQ(rig.player->transform()->position(), at);
    EXPECT_FLOAT_EQ(PC::_PlayerStaticLife, -3);
    EXPECT_EQ(PC::_PlayerPos, cv::Vec3(9, 9, 9));
    EXPECT_FLOAT_EQ(PC::_InFire, 2);
}

TEST_F(PlayerBodyTest, LifeRegeneratesExceptAtDifficulty2) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        cv::Prefs::SetInt("Level", level);
        MakePlayer();
        health->color = cv::Color::White();
        Frames(3);
        EXPECT_EQ(health->color, cv::Color::White()) << "full life leaves the indicator alone";

        PC::_PlayerStaticLife = 5;
        Frames(10);
        // Regeneration gives 0.2 life a second: ten frames of 0.02 s turn 5 into 5.04, while
        // difficulty 2 stays at 5.
        const float life = level == 2 ? 5.0f : 5.0f + 10 * kDt * 0.2f;
        EXPECT_NEAR(PC::_PlayerStaticLife, life, 1e-4f);
        // At a life of 5.04 green is 0.404 and red 0.596. One frame's regeneration shifts the
        // colour by 0.0004, more than the tolerance, so the indicator has to use the life already
        // updated in the same frame.
        EXPECT_NEAR(health->color.g, life * 0.1f - 0.1f, 1e-4f);
        EXPECT_NEAR(health->color.r, 1 - (life * 0.1f - 0.1f), 1e-4f);
        // The beat quickens as life falls: 1.496 at a life of 5.04, nearing 2 as life nears zero.
        EXPECT_NEAR(healthAni->speed, 2 - life * 0.1f, 1e-4f);
        ClearScene();
    }
}

TEST_F(PlayerBodyTest, WalksAndTurnsFromTheControls) {
    struct Row {
        const char* what;
        bool sight;
        cv::Vec3 move;
        float slow;
        // A factor on the walk: 1 leaves it alone, 0 holds the body in place and zeroes the walk
        // blend.
        int weapon10;
        cv::Vec3 step;  // expected move over one frame
    };
    // In the normal view a stick of 10 gives 10 x 0.02 x 0.23 x 3 = 0.138 units a frame, and half
    // that when slowed. The sight view uses 0.05 alone, so the same 10 gives 0.01.
    const Row rows[] = {
        {"normal view", false, {10, 0, 0}, 1, 1, {10 * kDt * 0.23f * 3, 0, 0}},
        {"slowed", false, {0, 0, -10}, 0.5f, 1, {0, 0, -10 * kDt * 0.23f * 3 * 0.5f}},
        {"pinned by Weapon10", false, {10, 0, 0}, 1, 0, {0, 0, 0}},
        {"sight view, slow ignored",
         true,
         {4, 0, 10},
         0.5f,
         1,
         {4 * kDt * 0.05f, 0, 10 * kDt * 0.05f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The row before leaves its view, slowing and pin in the statics, which ClearScene does
        // not touch.
        ResetPlayerState();
        Rig rig = MakePlayer();
        PC::_SightCamera = r.sight;
        PC::_PlayerMove = r.move;
        PC::_SLow = r.slow;
        PC::_Weapon10 = r.weapon10;
        PC::_AniSpeed = 0.5f;
        cv::Vec3 before = rig.player->transform()->position();
        Frames(1);
        cv::Vec3 moved = rig.player->transform()->position() - before;
        EXPECT_NEAR(moved.x, r.step.x, 1e-5f);
        EXPECT_NEAR(moved.z, r.step.z, 1e-5f);
        // Slowing scales the blend in both views, although it does not shorten the step in the
        // sight view: that row gives 0.5 x 0.05 x 3 x 2 = 0.15. The 0.5 in the normal view is the
        // _AniSpeed set above.
        const float blend = r.sight ? r.slow * 0.05f * 3 * 2 : r.slow * 0.5f * 3 * 2 * r.weapon10;
        EXPECT_NEAR(rig.body->GetFloat("PalyerWalkBlend"), blend, 1e-5f);
        Frames(1);  // _PlayerSpeed and _PlayerPos describe the frame's start
        EXPECT_NEAR(PC::_PlayerSpeed, moved.Length(), 1e-5f);
        ClearScene();
    }
    // The last row left the sight view on, and the facing check below needs the normal one.
    ResetPlayerState();

    // The normal view faces along the movement plus the aim offset.
    MakePlayer();
    PC::_PlayerMove = {10, 0, 0};
    Frames(2);
    // A move along +x reads as 90 degrees, so the angle is counted from +z towards +x.
    EXPECT_NEAR(PC::_PlayerRoate, 90, 1e-3f);
}

// WalkLR is the sideways share of the stick's direction, not its length: a move of 3 to the side
// gives 1. WalkFB takes one of two values, -1 when moving forwards and 1 otherwise, including
// sideways and at rest. Zero vectors must give 0 and 1 here, not a failed division.
TEST_F(PlayerBodyTest, WalkBlendsFollowTheStickRelativeToTheFacing) {
    struct Row {
        cv::Vec3 towards, move;
        float lr, fb;
    };
    const Row rows[] = {
        {{1, 0, 0}, {0, 0, 0}, 0, 1},    // stick at rest, any facing
        {{0, 0, 0}, {0, 0, 0}, 0, 1},    // nothing at all
        {{0, 0, 1}, {0, 0, 5}, 0, -1},   // forwards
        {{0, 0, 1}, {0, 0, -5}, 0, 1},   // backwards
        {{0, 0, 1}, {3, 0, 0}, 1, 1},    // sideways
        {{0, 0, 1}, {-3, 0, 0}, -1, 1},  // the other side
    };
    Rig rig = MakePlayer();
    for (const Row& r : rows) {
        PC::_PlayerTowards = r.towards;
        PC::_PlayerMove = r.move;
        Frames(1);
        EXPECT_NEAR(rig.body->GetFloat("WalkLR"), r.lr, 1e-5f);
        EXPECT_EQ(rig.body->GetFloat("WalkFB"), r.fb);
    }
}

TEST_F(PlayerBodyTest, RestArmorTakesTheStoredArmourOrNone) {
    MakePlayer();
    PC::_Armor = 3;
    armour->color = cv::Color::Clear();
    // With nothing stored the carried 3 is dropped to 0; the 5 that owned armour gets at the start
    // does not apply here. The indicator's colour is restored as well.
    PC::RestArmor();
    EXPECT_EQ(PC::_Armor, 0.0f);
    EXPECT_EQ(armour->color, cv::Color::White());
    cv::Prefs::SetInt("ArmorAmmo", 7);
    PC::RestArmor();
    EXPECT_EQ(PC::_Armor, 7.0f);
}

// --- hazard zones, through real contacts ---

class PlayerHazardTest : public PlayerBodyTest {
  protected:
    // The tag selects the effect. At x = 10 the default cube spans 9 to 11, well clear of a body
    // standing at the origin, so contact begins only when a test moves the player in.
    cv::GameObject* Zone(const char* tag, cv::Vec3 pos, float size = 2) {
        cv::GameObject* z = Make(std::string(tag) + "Zone", pos);
        z->tag = tag;
        auto* b = z->AddComponent<cv::BoxCollider>();
        b->size = {size, size, size};
        b->isTrigger = true;
        return z;
    }
    // Places the body directly, without the stick; the zone's effect starts or ends in the frames
    // run afterwards.
    void MoveTo(Rig& r, cv::Vec3 p) { r.player->transform()->SetPosition(p); }
};

TEST_F(PlayerHazardTest, SlowZoneHalvesWalkingUnlessShoesAreOwned) {
    for (bool shoes : {false, true}) {
        SCOPED_TRACE(shoes ? "with shoes" : "without shoes");
        // The row without shoes has to come first, because the key stays stored for the rest of
        // the test.
        if (shoes) cv::Prefs::SetInt("Shoes", 1);
        Zone("Slow", {10, 0, 0});
        Rig rig = MakePlayer();
        MoveTo(rig, {10, 0, 0});
        Frames(3);
        EXPECT_EQ(PC::_SLow, shoes ? 1.0f : 0.5f);
        MoveTo(rig, {0, 0, 0});
        Frames(3);
        EXPECT_EQ(PC::_SLow, 1.0f);
        ClearScene();
    }
}

TEST_F(PlayerHazardTest, FireBurnsInsideAndForTwoThirdsOfASecondAfter) {
    cv::Prefs::SetInt("Level", 2);  // no regeneration; hits doubled
    Zone("Fire", {10, 0, 0});
    Rig rig = MakePlayer();
    MoveTo(rig, {10, 0, 0});
    // Kept out of the measurement, so that the ten frames counted below are all spent inside.
    Frames(1);  // the contact begins
    float before = PC::_PlayerStaticLife;
    Frames(10);
    // Fire takes 5 a second, doubled here: 10 x 0.02 x 5 x 2 = 2 life. The after-burn count stays
    // 0 while the player is inside.
    EXPECT_NEAR(before - PC::_PlayerStaticLife, 10 * kDt * 5 * 2, 1e-3f);
    EXPECT_EQ(PC::_InFire, 0.0f);

    // Leaving starts the after-burn at 2, counted down 3 per second from that frame on.
    MoveTo(rig, {0, 0, 0});
    before = PC::_PlayerStaticLife;
    int frames = 0;
    // The count is still 0 until a frame notices that the player has left, so the loop must run a
    // frame before testing it. The limit of 100 keeps a count that never ends from hanging the
    // test.
    do {
        Frames(1);
        ++frames;
    } while (PC::_InFire > 0 && frames < 100);
    EXPECT_EQ(frames, 34);  // 2 / (3 x 0.02), rounded up
    // The after-burn takes from life what it counts down, doubled: 2 x 2 = 4. The tolerance is one
    // frame's share, 0.12, since the last frame can overshoot.
    EXPECT_NEAR(before - PC::_PlayerStaticLife, 2 * 2, 3 * kDt * 2 + 1e-3f);

    // Re-entering and leaving again starts the count at 2 once more.
    MoveTo(rig, {10, 0, 0});
    Frames(2);
    MoveTo(rig, {0, 0, 0});
    Frames(1);
    // The count starts and takes its first step in the same frame, so it already stands at 1.94.
    EXPECT_NEAR(PC::_InFire, 2 - 3 * kDt, 1e-5f);
}

TEST_F(PlayerHazardTest, PoisonZoneBurnsEachStepAndStopsWhatItRidesOn) {
    cv::Prefs::SetInt("Level", 2);
    cv::GameObject* du = Zone("Du", {10, 0, 0});
    auto* rb = du->AddComponent<cv::Rigidbody>();
    // With gravity on, the upward speed checked below would change from frame to frame.
    rb->useGravity = false;
    Rig rig = MakePlayer();
    MoveTo(rig, {10, 0, 0});
    Frames(1);
    rb->SetVelocity({3, 1, 0});
    float before = PC::_PlayerStaticLife;
    Frames(5);
    // Poison takes 20 a second, doubled: 5 x 0.02 x 20 x 2 = 4 life.
    EXPECT_NEAR(before - PC::_PlayerStaticLife, 5 * kDt * 20 * 2, 1e-3f);
    // Touching the player cancels the zone's sideways speed but leaves its vertical speed.
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-4f);
    MoveTo(rig, {-10, 0, 0});
    du->transform()->SetPosition({10, 0, 0});
    Frames(2);
}

// Damage falls off in a straight line to nothing at 5 units: a power of 10 gives 10 x (1 - 2.5 /
// 5) = 5 at 2.5 units and 8 at 1 unit. Past that it stays at 0 instead of turning negative and
// healing. The push follows the damage, so a 5 moves the body by 1 unit.
TEST_F(PlayerHazardTest, BlastsHurtByTheirSourceAndFadeWithDistance) {
    enum class Source { Monster, Rocket, Thrown, None };
    struct Row {
        const char* what;
        Source source;
        float distance;
        float damage;
    };
    const Row rows[] = {
        {"monster blow", Source::Monster, 2.5f, 5}, {"rocket", Source::Rocket, 2.5f, 5},
        {"own grenade", Source::Thrown, 1, 8},      {"no source", Source::None, 2.5f, 0},
        {"5 units off", Source::Monster, 5.5f, 0},
    };
    cv::Prefs::SetInt("Level", 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MonsterSource::_PlayerHurted = 0;
        SightCameraController::_CameraShake = 0;
        Rig rig = MakePlayer();
        cv::GameObject* root = Make("Source", {r.distance, 0, 0});
        switch (r.source) {
            case Source::Monster: {
                auto* m = root->AddComponent<Monster>();
                // Disabled to keep its own behaviour out of the test; its power is still read by
                // the blast. The other two sources are treated alike.
                m->SetEnabled(false);
                m->AttackPower = 10;
                break;
            }
            case Source::Rocket: {
                auto* k = root->AddComponent<Weapon_Rocket>();
                k->SetEnabled(false);
                k->AttackPower = 10;
                break;
            }
            case Source::Thrown: {
                auto* t = root->AddComponent<ThrowWeapons>();
                t->SetEnabled(false);
                t->_HitPower = 10;
                break;
            }
            case Source::None:
                break;
        }
        // The blast carries no power itself: it hangs below its source, and the hit takes the
        // power from there.
        cv::GameObject* hit = Make("Blast", {r.distance, 0, 0}, root->transform());
        hit->tag = "Hit";
        auto* s = hit->AddComponent<cv::SphereCollider>();
        s->isTrigger = true;
        // Reaches half a unit past the player's centre at any distance, so each row makes contact
        // and only the source and the falloff decide the damage.
        s->radius = r.distance + 0.5f;
        Frames(1);
        // Life regenerates by a frame's worth right after the hit.
        EXPECT_NEAR(10 - PC::_PlayerStaticLife, r.damage, kDt * 0.2f + 1e-4f);
        // Pushed away from the blast by a fifth of the damage.
        EXPECT_NEAR(rig.player->transform()->position().x, -r.damage * 0.2f, 1e-4f);
        // A blast with a source counts as a hit and shakes the camera even when distance has
        // reduced its damage to 0; one without a source does neither.
        const bool reached = r.source != Source::None;
        EXPECT_EQ(MonsterSource::_PlayerHurted, reached ? 1 : 0);
        EXPECT_EQ(SightCameraController::_CameraShake > 0, reached);
        ClearScene();
    }
}

}  // namespace
}  // namespace game::test
