// The first level's shadow light as the game loads it: a map of the whole ground, drawn before
// the view camera, from where the scene's light shines.

#include <gtest/gtest.h>

#include "engine/assets/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/render/moblie_shadow.h"
#include "game/render/show_fps.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/render/render_world.h"
#include "tests/support/game_world_test.h"

namespace game::test {
namespace {

struct Level02Shadow : cvtest::GameWorldTest {
    Level02Shadow() : GameWorldTest({.seed = 1}) {}

    void SetUp() override {
        GameWorldTest::SetUp();
        ResetRenderState();
        cv::Prefs::SetInt("Level", 1);
        cvtest::ResetLevelState();
        cv::SceneManager::LoadScene(2);
        world.Step(0.02f);  // loads at the end of the frame
        ASSERT_EQ(cv::SceneManager::GetActiveScene().name, "Level02");
        world.Step(0.02f);  // starts
    }
    void TearDown() override {
        cvtest::RestoreLevelState();
        GameWorldTest::TearDown();
        ResetRenderState();
    }
};

TEST_F(Level02Shadow, TheLightCameraMapsTheWholeGroundFromTheSunsDirection) {
    cv::Camera* cam = MoblieShadow::ShadowCamera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->GetComponent<MoblieShadow>(), nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->cullingMask, kFullCasters);
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width(), 1024);
    EXPECT_NE(cam->replacementShader(), nullptr);
    cv::Camera* view = cv::Camera::main();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, cam);
    EXPECT_LT(cam->depth, view->depth) << "the map is drawn before the picture that reads it";

    cv::GameObject* sun = cv::GameObject::Find("Directional Light");
    ASSERT_NE(sun, nullptr);
    EXPECT_GT(cv::Vec3::Dot(cam->transform()->forward(), sun->transform()->forward()), 0.999f);

    // The ground's top face, and 6 m above it (the tallest casters), inside the map's box.
    for (float x : {-41.0f, 41.0f})
        for (float z : {-41.0f, 41.0f})
            for (float y : {0.0f, 6.0f}) {
                SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
                const cv::Vec3 vp = cam->WorldToViewportPoint({x, y, z});
                EXPECT_GE(vp.x, 0);
                EXPECT_LE(vp.x, 1);
                EXPECT_GE(vp.y, 0);
                EXPECT_LE(vp.y, 1);
                EXPECT_GT(vp.z, cam->nearClipPlane);
                EXPECT_LT(vp.z, cam->farClipPlane);
            }

    EXPECT_NE(world.FindObjectOfType<ShowFPS>(true), nullptr);
}

}  // namespace
}  // namespace game::test
