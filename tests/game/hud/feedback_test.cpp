// Hit feedback on the level HUD: the marker for a struck monster (head hits distinct), the
// flash for each round in the sight view, and the edge towards whatever hurt the player.
#include "game/hud/ui_feedback.h"

#include <gtest/gtest.h>

#include "engine/assets/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"
#include "tests/game/level/level_fixture.h"

namespace game {
namespace {

// The edge is judged relative to the view, so the same blow from the north is in front when
// looking north and on the left when looking east. Quarters meet at 45 degrees: (4, 4.1) lies
// about 44.3 degrees off and still counts as front.
TEST(HurtEdge, PointsFromTheViewTowardsTheBlow) {
    struct Case {
        cv::Vec3 forward, from;
        UI_Feedback::Edge edge;
    };
    const cv::Vec3 north{0, 0, 1}, east{1, 0, 0};
    const Case cases[] = {
        {north, {0, 0, 5}, UI_Feedback::Front},    {north, {5, 0, 1}, UI_Feedback::Right},
        {north, {-5, 0, 1}, UI_Feedback::Left},    {north, {1, 0, -5}, UI_Feedback::Back},
        {east, {0, 0, 5}, UI_Feedback::Left},      {east, {5, 0, 0}, UI_Feedback::Front},
        {north, {4, 0, 4.1f}, UI_Feedback::Front},  // just inside the front quarter
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_Feedback::EdgeToward({0, 0, 0}, c.forward, c.from), c.edge)
            << c.from.x << "," << c.from.z;
}

// Hit and Shot are static calls that name no HUD, and hurts are noticed from a drop in the
// player's static life. The tests trigger one of these, step a frame and look at what the scene's
// own feedback component draws. The scene must be loaded and stepped before that component can be
// found.
class Feedback : public ::testing::Test {
  protected:
    cv::World world;
    UI_Feedback* fb = nullptr;

    void SetUp() override {
        cv::Prefs::DeleteAll();
        // The level number is read from the prefs, so it is set before the scene loads.
        cv::Prefs::SetInt("Level", 1);
        cvtest::ResetLevelState();
        cv::SceneManager::SetDeterministicAsync(true);
        cv::SceneManager::LoadScene(2);
        Frames(3);
        fb = world.FindObjectOfType<UI_Feedback>();
        ASSERT_NE(fb, nullptr);
    }
    void TearDown() override {
        // The sight flag is static and would carry over into the next test.
        PlayerController::_SightCamera = false;
        cv::SceneManager::SetDeterministicAsync(false);
        cvtest::RestoreLevelState();
        cv::Prefs::DeleteAll();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(cvtest::kLevelDt);
    }
    // Which hurt edges show: "FRBL" with '-' for a dark one.
    std::string Edges() const {
        std::string s;
        // The letters follow the order of the edge list: front, right, back, left.
        for (size_t i = 0; i < fb->_HurtEdges.size(); ++i)
            s += fb->_HurtEdges[i]->IsDrawn() ? "FRBL"[i] : '-';
        return s;
    }
};

TEST_F(Feedback, AStruckMonsterMarksTheHitAndAHeadHitStandsOut) {
    cv::Text* marker = fb->_HitMarker.get();
    EXPECT_FALSE(marker->IsDrawn());
    UI_Feedback::Hit(false, PlayerController::_PlayerPos + cv::Vec3{0, 1, 5});
    Frames(1);
    ASSERT_TRUE(marker->IsDrawn());
    const cv::Color body = marker->color;
    const float bodyScale = marker->transform()->localScale().x;
    // The cast drops the fraction, so a time worth 12.5 frames would give 12, half a frame short.
    // The added frame carries the step count past the end.
    Frames(int(UI_Feedback::kMarkerTime / cvtest::kLevelDt) + 1);
    EXPECT_FALSE(marker->IsDrawn()) << "gone after its time";

    UI_Feedback::Hit(true, PlayerController::_PlayerPos + cv::Vec3{0, 1, 5});
    Frames(1);
    ASSERT_TRUE(marker->IsDrawn());
    EXPECT_NE(marker->color, body);
    EXPECT_GT(marker->transform()->localScale().x, bodyScale);
}

TEST_F(Feedback, EachRoundFlashesInTheSightViewOnly) {
    cv::Image* flash = fb->_MuzzleFlash.get();
    UI_Feedback::Shot();
    Frames(1);
    EXPECT_FALSE(flash->IsDrawn()) << "the normal view shows the shot in the world";
    PlayerController::_SightCamera = true;
    // The first shot was fired outside the sight view and showed nothing, so a second one is
    // needed after the switch.
    UI_Feedback::Shot();
    Frames(1);
    EXPECT_TRUE(flash->IsDrawn());
    EXPECT_EQ(flash->transform()->position(), fb->_Crosshair->transform()->position());
    Frames(int(UI_Feedback::kFlashTime / cvtest::kLevelDt) + 1);
    EXPECT_FALSE(flash->IsDrawn());
}

TEST_F(Feedback, AHurtLightsTheEdgeTowardsTheNearestMonsterThenFades) {
    cv::Camera* cam = cv::Camera::main();
    ASSERT_NE(cam, nullptr);
    cv::GameObject* near = world.CreateObject("Near");
    cv::GameObject* far = world.CreateObject("Far");
    MonsterSource::_Monsters = {near, far};

    // Offsets along the view's right and forward; the view is read just before each blow so
    // the cases hold wherever the player stands and looks.
    struct Case {
        float right, ahead;
        const char* lit;
    };
    const Case cases[] = {
        {2, 0, "-R--"},
        {0, -3, "--B-"},
        {50, 0, "FRBL"},  // nothing close: the blow came from a hazard
    };
    for (const Case& c : cases) {
        // The edges lit by the previous case must go dark first, or they would mix with the new
        // ones.
        Frames(int(UI_Feedback::kHurtTime / cvtest::kLevelDt) + 2);
        ASSERT_EQ(Edges(), "----");
        const cv::Vec3 at = PlayerController::_PlayerPos;
        cv::Vec3 fwd = cam->transform()->forward();
        // Dropping the height keeps the offsets level, and normalizing restores the length lost by
        // it. Otherwise a view tilted down would place the monster nearer than the case says.
        fwd.y = 0;
        fwd = fwd.Normalized();
        // A quarter turn about the vertical axis: forward (0, 0, 1) gives right (1, 0, 0).
        const cv::Vec3 right{fwd.z, 0, -fwd.x};
        near->transform()->SetPosition(at + right * c.right + fwd * c.ahead);
        // The second monster stands 20 to the left. In the first two cases it must lose to the
        // nearer one; in the third it is the nearest, yet still too far to be blamed, so all four
        // edges light.
        far->transform()->SetPosition(at - right * 20);
        PlayerController::_PlayerStaticLife -= 1;
        Frames(1);
        EXPECT_EQ(Edges(), c.lit) << c.lit;
    }
    PlayerController::_PlayerStaticLife += 5;  // healing is no hurt
    Frames(int(UI_Feedback::kHurtTime / cvtest::kLevelDt) + 2);
    EXPECT_EQ(Edges(), "----");
    // The list is static and outlives the world that holds these two objects.
    MonsterSource::_Monsters.clear();
}

}  // namespace
}  // namespace game
