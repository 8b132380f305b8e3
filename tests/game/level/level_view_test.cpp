// What a player who stands still at the start of each level sees in the normal view: the path
// guides walking the routes before the first stage, then the first monsters coming while they
// are still well short of the gate. "Seen" means inside the part of the picture the HUD leaves
// open (not under the top bar or the sticks) with no wall or rock in the way. From the third
// level on, the start view also holds the gate, the player, and the start points where the first
// monsters come from, near enough to see through the fog.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "game/level/monster_source.h"
#include "tests/game/level/level_fixture.h"
#include "tests/support/game_world_test.h"

namespace game {
namespace {

constexpr int kStoneLayer = 11;  // walls, rocks and barricades
// Seconds a monster must be in sight before the first life is lost at the gate.
constexpr float kWarning = 4;

// The open part of a 16:9 HUD in viewport units: below the top bar, above the sticks' corners.
bool InOpenView(cv::Vec3 vp) {
    if (vp.z <= 0 || vp.x < 0.04f || vp.x > 0.96f || vp.y < 0.04f || vp.y > 0.76f) return false;
    const bool overStick = vp.y < 0.45f && (vp.x < 0.24f || vp.x > 0.76f);
    return !overStick;
}

bool Seen(const cv::Camera& cam, cv::Vec3 at) {
    const cv::Vec3 chest = at + cv::Vec3{0, 0.8f, 0};
    if (!InOpenView(cam.WorldToViewportPoint(chest))) return false;
    const cv::Vec3 eye = cam.transform()->position();
    const cv::Vec3 d = chest - eye;
    return !cv::Physics::Raycast(eye, d.Normalized(), d.Length() - 0.5f, 1 << kStoneLayer);
}

struct LevelView : cvtest::GameWorldTest, ::testing::WithParamInterface<int> {
    void SetUp() override {
        GameWorldTest::SetUp();
        cv::Screen::SetResolution(1280, 720);
        cv::Prefs::SetInt("Level", 1);
        cvtest::ResetLevelState();
        ASSERT_TRUE(LoadScene(GetParam()));
        Frames(1);
    }
    void TearDown() override {
        cvtest::RestoreLevelState();
        GameWorldTest::TearDown();
    }
};

TEST_P(LevelView, TheStartViewShowsTheGuidesThenTheFirstMonstersComing) {
    const cv::Camera* cam = cv::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* source = world.FindObjectOfType<MonsterSource>();
    ASSERT_NE(source, nullptr);

    bool guideSeen = false;
    for (int f = 0; f < int(20 / kDt) && !guideSeen; ++f) {
        Frames(1);
        for (const cv::Ref<cv::GameObject>& g : MonsterSource::_SceneArrows)
            if (g && Seen(*cam, g->transform()->position())) guideSeen = true;
    }
    EXPECT_TRUE(guideSeen) << "no path guide came into the open view before the first stage";

    ASSERT_TRUE(cv::InvokeOp(*source, "StartGame"));
    const int lives = MonsterSource::_SceneStaticLife;
    float seenAt = -1, lostAt = -1;
    for (int f = 1; f <= int(90 / kDt) && lostAt < 0; ++f) {
        Frames(1);
        const float t = float(f) * kDt;
        if (seenAt < 0)
            for (const cv::Ref<cv::GameObject>& m : MonsterSource::_Monsters)
                if (m && Seen(*cam, m->transform()->position())) seenAt = t;
        if (MonsterSource::_SceneStaticLife < lives) lostAt = t;
    }
    ASSERT_GE(seenAt, 0) << "no monster came into the open view";
    if (lostAt >= 0) {
        EXPECT_GE(lostAt - seenAt, kWarning)
            << "first seen at " << seenAt << " s, first life lost at " << lostAt << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelView, ::testing::Range(2, 18),
                         [](const auto& info) { return "Build" + std::to_string(info.param); });

using StartView = LevelView;

TEST_P(StartView, HoldsTheGateThePlayerAndTheStartPoints) {
    const cv::Camera* cam = cv::Camera::main();
    ASSERT_NE(cam, nullptr);
    const cv::GameObject* gate = cv::GameObject::Find("EndPoint");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(Seen(*cam, gate->transform()->position() - cv::Vec3{0, 1.5f, 0}))
        << "the gate is not in the open view";
    EXPECT_TRUE(Seen(*cam, cv::GameObject::Find("Player")->transform()->position()))
        << "the player is not in the open view";
    // The start points in the picture (under the top bar counts: the monsters walk out of it)
    // and no more than two thirds lost in the fog.
    auto* source = world.FindObjectOfType<MonsterSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(source->_MonsterPos.empty());
    const float farFog =
        cv::RenderSettings::fogStartDistance +
        (cv::RenderSettings::fogEndDistance - cv::RenderSettings::fogStartDistance) * 2 / 3;
    for (const cv::Ref<cv::Transform>& pos : source->_MonsterPos) {
        if (!pos || !pos->gameObject()->activeInHierarchy()) continue;
        SCOPED_TRACE(pos->gameObject()->name);
        const cv::Vec3 vp = cam->WorldToViewportPoint(pos->position());
        EXPECT_GT(vp.z, 0);
        EXPECT_TRUE(vp.x > 0.02f && vp.x < 0.98f && vp.y > 0 && vp.y < 0.9f)
            << vp.x << ", " << vp.y;
        EXPECT_TRUE(!cv::RenderSettings::fog || vp.z < farFog) << vp.z << " m deep";
    }
}

INSTANTIATE_TEST_SUITE_P(FromLevel03, StartView, ::testing::Range(3, 18),
                         [](const auto& info) { return "Build" + std::to_string(info.param); });

}  // namespace
}  // namespace game
