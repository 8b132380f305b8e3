// The sight view's look: sensitivities, which fingers turn the view, gyroscope rate and
// gravity, pitch limits, recoil kick and shake, and the body on entering and leaving.

#include <cmath>

#include "game/player/sight_camera_controller.h"
#include "tests/game/controls/controls_world.h"

namespace game::test {
namespace {

using cv::Vec2;
using cv::Vec3;

using SC = SightCameraController;

// Angles compared as directions: 359 and -1 are the same pitch.
float Diff(float a, float b) {
    return std::fabs(cv::WrapAngle(a - b));
}

class SightCamera : public ControlsWorld {
  protected:
    void EnterSightView() {
        FlipView();
        Frames();
    }
    Vec3 Euler() const { return PlayerT()->localEulerAngles(); }
    // Drags `finger` (already down) by d pixels and runs the frame.
    void Drag(int finger, Vec2 from, Vec2 d) {
        Moved(finger, from + d);
        Frames();
    }
    void Gyro(Vec3 rate, Vec3 gravity) {
        input.Push(cv::GyroAction{rate, gravity, std::nullopt});
        Frames();
    }
    static constexpr Vec2 kFree{640, 420};  // on no widget, far from both sticks
};

class Sensitivity : public SightCamera, public testing::WithParamInterface<int> {
    void BeforeLoad() override {
        if (GetParam() == 1) cv::Prefs::SetFloat("_TouchCameraSpeed", 2);
        if (GetParam() == 2) cv::Prefs::SetFloat("_GyroCameraSpeed", 0.5f);
    }
};

// Absent preferences give sensitivity 1; a slider value v gives v + 1. A zoomed view turns
// ten times slower. Touch look is 0.2 degrees per pixel, x turning the heading and y the pitch.
TEST_P(Sensitivity, ScalesTouchLook) {
    EnterSightView();  // the sight camera wakes: the preferences are read
    const float touch[] = {1, 3, 1}, gyro[] = {1, 1, 1.5f};
    EXPECT_FLOAT_EQ(SC::_TouchCameraSpeed, touch[GetParam()]);
    EXPECT_FLOAT_EQ(SC::_GyroCameraSpeed, gyro[GetParam()]);
    for (float zoom : {1.0f, 0.1f}) {
        SCOPED_TRACE(zoom);
        SC::_CameraSpeed = zoom;
        const Vec3 before = Euler();
        Began(0, kFree);
        Frames();
        Drag(0, kFree, {50, 20});
        const float k = 0.2f * SC::_TouchCameraSpeed * zoom;
        EXPECT_NEAR(Diff(Euler().y, before.y), 50 * k, 1e-3);
        EXPECT_NEAR(Diff(Euler().x, before.x - 20 * k), 0, 1e-3) << "up looks up";
        Ended(0);
        Frames();
    }
}
INSTANTIATE_TEST_SUITE_P(LookPrefs, Sensitivity, testing::Values(0, 1, 2));

// Pitch stays within -60..60; heading has no limit.
TEST_F(SightCamera, PitchIsClampedHeadingIsNot) {
    EnterSightView();
    Began(0, kFree);
    Frames();
    Drag(0, kFree, {0, -1000});  // +200 degrees asked
    EXPECT_NEAR(Diff(Euler().x, 60), 0, 1e-3);
    Drag(0, kFree + Vec2{0, -1000}, {0, 2000});
    EXPECT_NEAR(Diff(Euler().x, -60), 0, 1e-3);
    Drag(0, kFree + Vec2{0, 1000}, {1250, 0});  // 250 degrees of heading
    EXPECT_NEAR(Diff(Euler().y, 250), 0, 1e-3);
}

// The stick's finger and fingers on widgets never turn the view; while fire is held only
// the fire finger does, even though it is on a widget.
TEST_F(SightCamera, WhichFingersTurnTheView) {
    EnterSightView();
    const Vec2 stick = At("Canvas/Controls/UI_MoveStick/UI_PlayerMove");
    const Vec2 reload = At("Canvas/Controls/UI_Reload");
    const Vec2 fire = At("Canvas/Controls/UI_sightFire");
    Began(0, stick);
    Began(1, reload);
    Began(2, kFree);
    Frames();
    ASSERT_EQ(UI_PlayerMove::_M_Fingerid, 0);
    Moved(0, stick + Vec2{40, 0});
    Moved(1, reload + Vec2{10, 0});
    Frames();
    EXPECT_NEAR(Diff(Euler().y, 0), 0, 1e-3) << "stick and widget fingers do not look";
    Moved(2, kFree + Vec2{10, 0});
    Frames();
    EXPECT_NEAR(Diff(Euler().y, 2), 0, 1e-3);

    Began(3, fire);
    Frames();
    ASSERT_EQ(UI_Fire::_Fire_FingerId, 3);
    Moved(2, kFree + Vec2{60, 0});
    Frames();
    EXPECT_NEAR(Diff(Euler().y, 2), 0, 1e-3) << "only the fire finger looks while it fires";
    Moved(3, fire + Vec2{-20, 0});
    Frames();
    EXPECT_NEAR(Diff(Euler().y, -2), 0, 1e-3);
}

// A rate on all three axes turns the view at once (per frame, not scaled by time); with a
// zero axis the change of gravity stands in, approached by the frame time, and flips sense
// while the device faces down.
TEST_F(SightCamera, GyroscopeRateAndGravity) {
    EnterSightView();
    EXPECT_TRUE(cv::Input::gyro().enabled) << "switched on with the sight view";
    Gyro({0.1f, 0.2f, 0.3f}, {0, -1, 0});
    EXPECT_NEAR(Diff(Euler().x, -0.2f), 0, 1e-4);
    EXPECT_NEAR(Diff(Euler().y, -0.8f), 0, 1e-4);

    SC::_CameraSpeed = 0.1f;
    Gyro({0.1f, 0.2f, 0.3f}, {0, -1, 0});
    EXPECT_NEAR(Diff(Euler().x, -0.22f), 0, 1e-4);
    SC::_CameraSpeed = 1;

    struct Case {
        float gz;     // gravity's z: above 0 the device faces down
        float pitch;  // degrees after one frame of change
        float heading;
    } cases[] = {{0, 2, -0.4f}, {0.5f, -2, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gz);
        Gyro({0, 0.2f, 0.3f}, {0, -1, c.gz});  // settles the base
        const Vec3 before = Euler();
        Gyro({0, 0.2f, 0.3f}, {0.001f, -0.99f, c.gz});
        // Pitch target: -dy x 10000; heading: dx x 20000; both reached by 0.02 a frame.
        EXPECT_NEAR(cv::WrapAngle(Euler().x - before.x), c.pitch, 1e-2);
        EXPECT_NEAR(cv::WrapAngle(Euler().y - before.y), c.heading, 1e-2);
    }
}

// A dead player is not turned, but the look keeps following the fingers.
TEST_F(SightCamera, DeadPlayerIsNotTurned) {
    EnterSightView();
    PlayerController::_PlayerStaticLife = 0;
    Began(0, kFree);
    Frames();
    Drag(0, kFree, {50, 0});
    EXPECT_NEAR(Diff(Euler().y, 0), 0, 1e-3);
    PlayerController::_PlayerStaticLife = 5;
    Frames();
    EXPECT_NEAR(Diff(Euler().y, 10), 0, 1e-3);
}

// The kick lifts the aim by 20 x strength degrees a second while the recoil lasts and stays;
// right after a recoil step the pitch is within -45..45. The shake shrinks with the recoil
// left and is replaced by the next look step.
TEST_F(SightCamera, RecoilKickAndShake) {
    EnterSightView();
    SC::shakeDir = {0, 0, 0};
    SC::s_c_t_Time = {2, 0.1f, 0.1f};
    Frames();
    EXPECT_NEAR(SC::s_c_t_Time.y, 0.08f, 1e-5);
    Frames();  // this frame's look step shows the first kick
    EXPECT_NEAR(Diff(Euler().x, -0.8f), 0, 1e-3);
    Frames(10);  // the recoil runs out after 5 steps
    EXPECT_LE(SC::s_c_t_Time.y, 0);
    EXPECT_NEAR(Diff(Euler().x, -4), 0, 1e-3) << "the kick stays";

    Began(0, kFree);
    Frames();
    Drag(0, kFree, {0, -1000});  // pitch 60
    SC::s_c_t_Time = {1, 0.5f, 0.5f};
    Frames();
    Frames();
    EXPECT_NEAR(Diff(Euler().x, 45), 0, 1e-3);

    SC::shakeDir = {1, -2, 3};
    SC::s_c_t_Time = {0, 1, 1};  // full share left: shake up to 10 x |shakeDir| degrees
    world.Step(kDt);
    const Vec3 look{45 - 0.4f, 0, 0};  // the look step after the second kick
    const Vec3 shaken = Euler();
    const float limits[] = {10, 20, 30};
    float moved = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = Diff(shaken[axis], look[axis]);
        EXPECT_LE(d, limits[axis] + 1e-3) << axis;
        moved += d;
    }
    EXPECT_GT(moved, 0);

    SC::s_c_t_Time = {1, 0.05f, 0};  // no duration: cleared without a step
    Frames();
    EXPECT_EQ(SC::s_c_t_Time, (Vec3{1, 0, 0}));
}

// Entering resets the look from the body and takes the aiming stance; leaving levels the body
// and keeps its heading.
TEST_F(SightCamera, EnteringAndLeaving) {
    PlayerT()->SetLocalEulerAngles({0, 30, 0});
    body->SetBool("Fire", true);
    EnterSightView();
    EXPECT_TRUE(PlayerController::_SightCamera);
    EXPECT_FALSE(Bool("Fire"));
    EXPECT_TRUE(Bool("WalkRun"));
    EXPECT_NEAR(Diff(Euler().y, 30), 0, 1e-3);
    EXPECT_NEAR(Diff(Euler().x, 0), 0, 1e-3);

    Began(0, kFree);
    Frames();
    Drag(0, kFree, {50, 100});
    Ended(0);
    Frames();
    ASSERT_NEAR(Diff(Euler().x, -20), 0, 1e-3);
    FlipView();
    EXPECT_FALSE(PlayerController::_SightCamera);
    EXPECT_NEAR(Diff(Euler().x, 0), 0, 1e-3);
    EXPECT_NEAR(Diff(Euler().z, 0), 0, 1e-3);
    EXPECT_NEAR(Diff(Euler().y, 40), 0, 1e-3);

    PlayerT()->SetLocalEulerAngles({0, 90, 0});  // the normal view turned the body
    EnterSightView();
    EXPECT_NEAR(Diff(Euler().y, 90), 0, 1e-3) << "the look starts again from the body";
}

}  // namespace
}  // namespace game::test
