// The aim area: the trigger at the rim by the state of the current weapon, the aim line, the
// throw target and arc, and the release.

#include "engine/core/reflection.h"
#include "engine/ui/image.h"
#include "game/player/ui_player_towards.h"
#include "tests/game/controls/controls_world.h"

namespace game::test {
namespace {

using cv::Vec2;
using cv::Vec3;

constexpr const char* kAim = "Canvas/Controls/UI_AimStick/UI_PlayerTowards";
constexpr const char* kMarker = "Canvas/Controls/UI_AimStick/UI_frontsightFire";

class AimArea : public ControlsWorld {
  protected:
    float R() const { return UI_PlayerMove::_distance; }
    // Holds finger 0 on the aim area, `radii` radii up from its centre.
    void Hold(float radii) {
        if (!held_) Began(0, At(kAim) + Vec2{0, 0.2f * R()});
        Frames();
        held_ = true;
        Moved(0, At(kAim) + Vec2{0, radii * R()});
        Frames();
    }
    bool Marker() { return Find(kMarker)->GetComponent<cv::Image>()->enabled(); }
    cv::LineRenderer* AimLine() {
        return Find("Player/Pistol_bullet_root")->GetComponent<cv::LineRenderer>();
    }
    cv::LineRenderer* ThrowLine() { return PlayerController::_ThrowLine.get(); }
    bool held_ = false;
};

// At the rim the trigger follows the weapon: fire with rounds in the clip, a reload with an
// empty clip and a reserve (-99 is unlimited), the empty click without one; every frame.
TEST_F(AimArea, TriggerAtTheRimByWeaponState) {
    struct Case {
        const char* what;
        bool throwing;
        int clips, ammo, hitPower;
        bool fire, reload, clicks;
        int marker;  // -1: left as it was
    } cases[] = {
        {"rounds in the clip", false, 5, 30, 10, true, false, false, 1},
        {"charged weapon", false, 5, 30, 60, false, false, false, -1},
        {"empty, reserve", false, 0, 30, 10, false, true, false, -1},
        {"empty, unlimited", false, 0, -99, 10, false, true, false, -1},
        {"empty, no reserve", false, 0, 0, 10, false, false, true, 0},
        {"empty, negative reserve", false, 0, -5, 10, false, false, true, 0},
        {"thrown weapon", true, 5, 30, 10, false, false, false, -1},
    };
    Hold(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerWeapons::_WeaponThrow = c.throwing;
        SetWeapon(c.clips, c.ammo, c.hitPower, 0);
        for (int frame = 0; frame < 2; ++frame) {
            ClearBools();
            Frames();
            EXPECT_EQ(Bool("Fire"), c.fire);
            EXPECT_EQ(Bool("Reload"), c.reload);
            EXPECT_EQ(Clicked(), c.clicks);
            if (c.marker >= 0) {
                EXPECT_EQ(Marker(), c.marker == 1);
            }
            EXPECT_FLOAT_EQ(PlayerController::_PlayerMoveSpeed, 0.2f);
        }
    }
    // The body faces the sight, on the rim: its offset has the radius as its length.
    EXPECT_NEAR(PlayerController::_PlayerTowards.z, R(), 1e-3);
    EXPECT_NEAR(PlayerController::_PlayerTowards.x, 0, 1e-3);

    PlayerWeapons::_WeaponThrow = false;
    SetWeapon(5, 30, 10, 0);
    Moved(0, At(kAim) + Vec2{0, 0.5f * R()});
    Frames();
    EXPECT_FALSE(Bool("Fire")) << "inside the circle the trigger is released";
    EXPECT_FALSE(Marker());
    EXPECT_FLOAT_EQ(PlayerController::_PlayerMoveSpeed, 0.5f);
    EXPECT_NEAR(PlayerController::_PlayerTowards.z, 0.5f * R(), 1e-3);
}

// The aim line runs from the muzzle to what the aim ray hits (0.5 past it), or 20 units.
TEST_F(AimArea, AimLineReachesTheFirstObstacle) {
    Hold(0.5f);
    EXPECT_TRUE(AimLine()->enabled());
    EXPECT_TRUE(Bool("WalkRun"));
    // Muzzle at z 0.5, the wall's face at z 8.
    EXPECT_NEAR(AimLine()->GetPosition(2).z, 0.5f + 7.5f, 1e-3);
    Find("Wall")->SetActive(false);
    Frames();
    EXPECT_EQ(AimLine()->GetPosition(2), (Vec3{0, 0, 20}));

    Ended(0);
    Frames();
    EXPECT_FALSE(AimLine()->enabled());
    EXPECT_FALSE(Bool("WalkRun"));
    EXPECT_FALSE(Bool("Fire")) << "the release's trigger is taken back in the same frame";
    EXPECT_FLOAT_EQ(PlayerController::_PlayerMoveSpeed, 1);

    PlayerWeapons::_WeaponThrow = true;
    held_ = false;
    Hold(0.5f);
    EXPECT_FALSE(AimLine()->enabled()) << "a thrown weapon shows its arc instead";
    EXPECT_FALSE(Bool("WalkRun"));
    EXPECT_TRUE(ThrowLine()->enabled());
}

// The throw target lies 20 x the pull ahead and drops to the ground, unless it is beyond the
// wall the aim ray hit; the arc's control point is lifted 5 x the pull.
TEST_F(AimArea, ThrowTargetAndArc) {
    PlayerWeapons::_WeaponThrow = true;
    auto target = [&] { return ThrowLine()->transform()->position(); };
    struct Case {
        const char* what;
        bool wall;
        float pull;  // radii
        Vec3 target;
        float strength;
    } cases[] = {
        {"in front of the wall, dropped", true, 0.3f, {0, 0.1f, 6}, 0.3f},
        {"beyond the wall, in the air", true, 0.5f, {0, 1, 10}, 0.5f},
        {"half-way, open ground", false, 0.5f, {0, 0.1f, 10}, 0.5f},
        {"past the rim", false, 2.0f, {0, 0.1f, 20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Find("Wall")->SetActive(c.wall);
        Hold(c.pull);
        EXPECT_NEAR(target().x, c.target.x, 1e-3);
        EXPECT_NEAR(target().y, c.target.y, 1e-3);
        EXPECT_NEAR(target().z, c.target.z, 1e-3);
        EXPECT_NEAR(PlayerWeapons::_ThrowStrength, c.strength, 1e-4);
        const int n = ThrowLine()->positionCount();
        EXPECT_EQ(ThrowLine()->GetPosition(n - 1), target()) << "the arc ends on the target";
        // Point 9 of 20 is the curve's middle: half the control point's lift above the chord.
        const Vec3 s = Find("Player/Body/ThrowPos")->transform()->position();
        const Vec3 mid = (s + target()) * 0.5f;
        const Vec3 top = ThrowLine()->GetPosition(9);
        EXPECT_NEAR(top.y - mid.y, 2.5f * c.strength, 1e-3);
        EXPECT_NEAR(top.z, mid.z, 1e-3);
    }
}

// Lifting the finger throws a thrown weapon: "Reload" (the throw animation), and "Fire" only
// with something in the clip. The widget entry does the same.
TEST_F(AimArea, ReleaseAndWidgetThrow) {
    PlayerWeapons::_WeaponThrow = true;
    for (int clips : {1, 0}) {
        SCOPED_TRACE(clips);
        SetWeapon(clips, 2, 10, 13);
        held_ = false;
        Hold(0.8f);
        ClearBools();
        Ended(0);
        Frames();
        EXPECT_TRUE(Bool("Reload"));
        EXPECT_EQ(Bool("Fire"), clips > 0);
        EXPECT_FLOAT_EQ(PlayerController::_PlayerMoveSpeed, 1);
        Frames(2);
    }

    auto* aim = Find(kAim)->GetComponent<UI_PlayerTowards>();
    struct Case {
        bool throwing;
        int clips;
        bool fire, reload;
    } cases[] = {{true, 3, true, true}, {true, 0, false, false}, {false, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.throwing << " " << c.clips);
        PlayerWeapons::_WeaponThrow = c.throwing;
        SetWeapon(c.clips, 2, 10, 13);
        body->SetBool("Fire", !c.fire);
        body->SetBool("Reload", false);
        ASSERT_TRUE(cv::InvokeOp(*aim, "_Throw"));
        EXPECT_EQ(Bool("Fire"), c.fire);
        EXPECT_EQ(Bool("Reload"), c.reload);
    }
}

}  // namespace
}  // namespace game::test
