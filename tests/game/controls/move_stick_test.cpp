// The movement stick and the aim area's claim on a finger, driven by scripted touches on the
// shipped controls layout.

#include <cmath>

#include "game/player/ui_player_move.h"
#include "tests/game/controls/controls_world.h"

namespace game::test {
namespace {

using cv::Vec2;
using cv::Vec3;

constexpr const char* kStick = "Canvas/Controls/UI_MoveStick/UI_PlayerMove";
constexpr const char* kKnob = "Canvas/Controls/UI_MoveStick/UI_rocker";
constexpr const char* kAim = "Canvas/Controls/UI_AimStick/UI_PlayerTowards";
constexpr const char* kSight = "Canvas/Controls/UI_AimStick/UI_frontsight";

class MoveStick : public ControlsWorld {
  protected:
    float R() const { return UI_PlayerMove::_distance; }
    // A point `radii` stick radii from `centre`, at `deg` degrees from +x.
    Vec2 Out(Vec2 centre, float radii, float deg = 30) const {
        float a = deg * cv::kDeg2Rad;
        return centre + Vec2{std::cos(a), std::sin(a)} * (radii * R());
    }
};

TEST_F(MoveStick, BothCirclesShareTheLayoutRadius) {
    EXPECT_FLOAT_EQ(UI_PlayerMove::_distance, 100);
    EXPECT_EQ(Local(kKnob), Vec3{}) << "the knob rests at the stick centre";
}

// The stick takes a finger that begins within 1.5 radii, the aim area within 1.0.
TEST_F(MoveStick, ClaimRadiusOfEachStick) {
    struct Case {
        const char* where;
        float radii;
        bool taken;
    } cases[] = {
        {kStick, 1.2f, true}, {kStick, 1.49f, true}, {kStick, 1.5f, false}, {kStick, 1.6f, false},
        {kAim, 0.9f, true},   {kAim, 1.0f, false},   {kAim, 1.1f, false},
    };
    int finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << " at " << c.radii << " radii");
        Began(finger, Out(At(c.where), c.radii, 0));
        Frames();
        // Pulling far out shows who holds the finger: the knob, or the aim sight, moves.
        Moved(finger, Out(At(c.where), 3, 0));
        Frames();
        bool stick = UI_PlayerMove::_M_Fingerid == finger;
        bool aim = PlayerController::_PlayerTowards.x > R() / 2;
        EXPECT_EQ(c.where == kStick ? stick : aim, c.taken);
        EXPECT_FALSE(c.where == kStick ? aim : stick) << "the other stick stays free";
        Ended(finger);
        Frames(40);  // both glide home
        ++finger;
    }
}

TEST_F(MoveStick, AFingerMovedIntoTheCircleNeverTakesIt) {
    Began(0, Out(At(kStick), 2));
    Frames();
    Moved(0, Out(At(kStick), 0.5f));
    Frames(3);
    EXPECT_EQ(UI_PlayerMove::_M_Fingerid, -1);
    EXPECT_EQ(Local(kKnob), Vec3{});
    EXPECT_EQ(PlayerController::_PlayerMove, Vec3{});
}

// Inside the circle the knob is under the finger; beyond it, on the rim in the finger's
// direction: _PlayerMove is 0.7 x the knob offset, _AniSpeed 1.5 at the rim.
TEST_F(MoveStick, KnobFollowsTheFingerAndStopsAtTheRim) {
    const Vec2 c = At(kStick);
    Began(3, c + Vec2{30, -40});
    Frames();
    EXPECT_EQ(UI_PlayerMove::_M_Fingerid, 3);
    EXPECT_NEAR(Local(kKnob).x, 30, 1e-3);
    EXPECT_NEAR(Local(kKnob).y, -40, 1e-3);
    EXPECT_NEAR(PlayerController::_PlayerMove.x, 21, 1e-3);
    EXPECT_NEAR(PlayerController::_PlayerMove.z, -28, 1e-3);
    EXPECT_EQ(PlayerController::_PlayerMove.y, 0);
    EXPECT_NEAR(PlayerController::_AniSpeed, 0.75f, 1e-4);

    Moved(3, c + Vec2{600, 800});  // 10 radii out, the finger far outside
    Frames();
    EXPECT_NEAR(Local(kKnob).x, 60, 1e-3);
    EXPECT_NEAR(Local(kKnob).y, 80, 1e-3);
    EXPECT_NEAR(PlayerController::_PlayerMove.Length(), 0.7f * R(), 1e-3);
    EXPECT_NEAR(PlayerController::_AniSpeed, 1.5f, 1e-4);

    Moved(3, c);  // exactly on the centre: the knob stays where it was
    Frames();
    EXPECT_NEAR(Local(kKnob).x, 60, 1e-3);
    EXPECT_NEAR(Local(kKnob).y, 80, 1e-3);
}

// The finger that holds the stick keeps it while others touch the display elsewhere; of two
// fingers beginning in the circle in one frame, the later one in the touch list wins.
TEST_F(MoveStick, TheHoldingFingerKeepsTheStick) {
    const Vec2 c = At(kStick);
    Began(0, c + Vec2{50, 0});
    Frames();
    Began(1, At(kAim) + Vec2{20, 0});  // a second finger on the aim area
    Moved(0, c + Vec2{0, 50});
    Frames();
    Moved(1, At(kAim) + Vec2{-60, 0});
    Frames();
    EXPECT_EQ(UI_PlayerMove::_M_Fingerid, 0);
    EXPECT_NEAR(Local(kKnob).x, 0, 1e-3);
    EXPECT_NEAR(Local(kKnob).y, 50, 1e-3);
    Ended(1);
    Frames();
    EXPECT_EQ(UI_PlayerMove::_M_Fingerid, 0) << "another finger's end does not release it";
    Ended(0);
    Frames();
    EXPECT_EQ(UI_PlayerMove::_M_Fingerid, -1);
    Frames(60);

    Began(4, c + Vec2{-20, 0});
    Began(2, c + Vec2{20, 0});
    Frames();
    EXPECT_EQ(UI_PlayerMove::_M_Fingerid, 2);
    EXPECT_NEAR(Local(kKnob).x, 20, 1e-3);
}

// After release the knob glides home by clamp(dt x 5) of what is left each frame (dt 0.02:
// a tenth), twice per frame while no finger at all touches the display. A cancelled touch
// does not release the stick. The aim sight glides the same way.
TEST_F(MoveStick, ReleasedKnobAndSightGlideHome) {
    const Vec2 c = At(kStick);
    Began(0, c + Vec2{100, 0});
    Began(1, At(kAim) + Vec2{0, 80});
    Frames();
    Touch(0, cv::TouchPhase::Canceled, c + Vec2{100, 0});
    Frames();
    EXPECT_EQ(UI_PlayerMove::_M_Fingerid, 0) << "a cancelled touch keeps the stick";
    UI_PlayerMove::_M_Fingerid = -1;  // as if that finger had ended

    Frames();  // finger 1 still down: one glide step
    EXPECT_NEAR(Local(kKnob).x, 90, 1e-3);
    Ended(1);
    Frames();  // the aim finger lifts: the sight takes one step, the knob another
    EXPECT_NEAR(Local(kKnob).x, 81, 1e-3);
    EXPECT_NEAR(Local(kSight).y, 72, 1e-3);
    Frames();  // no finger at all: two steps each
    EXPECT_NEAR(Local(kKnob).x, 81 * 0.81f, 1e-3);
    EXPECT_NEAR(Local(kSight).y, 72 * 0.81f, 1e-3);
    EXPECT_NEAR(PlayerController::_PlayerTowards.z, 72 * 0.81f, 1e-3);
}

}  // namespace
}  // namespace game::test
