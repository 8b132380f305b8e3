// What a player who stands still at the start of each level sees in the normal view: the path
// guides walking the routes before the first stage, then the first monsters coming while they
// are still well short of the gate. "Seen" means inside the part of the picture the HUD leaves
// open (not under the top bar or the sticks) with no wall or rock in the way.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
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

}  // namespace
}  // namespace game
