// Defences against walking monsters on a real navmesh: a palisade across the only corridor
// turns the path partial, the monster attacks it until it breaks and then walks on; a turret
// beside the route shoots a passing monster dead and its reward is paid.

#include <gtest/gtest.h>

#include "engine/navigation/nav_mesh_obstacle.h"
#include "game/defences/monster_auto_gun.h"
#include "game/defences/put_object.h"
#include "tests/game/monsters/monster_fixture.h"

namespace game::test {
namespace {

class DefenceRun : public MonsterWorld {
  protected:
    cv::GameObject* Place(const char* name, cv::Vec3 at) {
        cv::GameObject* g =
            cv::Instantiate(cv::Resources::LoadTemplate(std::string("Prefabs/Puts/") + name), at,
                            cv::Quat::Identity());
        g->name = name;
        UI_Box::_Palisade1Transforms.emplace_back(g->transform());
        return g;
    }
    void TearDown() override {
        UI_Box::_Palisade1Transforms.clear();
        MonsterSource::_GameStart = false;
    }
};

TEST_F(DefenceRun, APalisadeAcrossTheOnlyCorridorIsAttackedUntilItBreaks) {
    // A thick wall across the floor at z = 0 with one corridor 4 units wide through it.
    for (float x : {-11.0f, 11.0f}) {
        cv::GameObject* wall = world.CreateObject("Wall");
        wall->transform()->SetPosition({x, 0.5f, 0});
        wall->AddComponent<cv::NavMeshObstacle>()->size = {18, 1, 6};
    }
    cv::GameObject* fence = Place("Palisade", {0, 0, 0});
    cv::Ref<cv::GameObject> fenceRef = fence;
    auto* put = fence->GetComponent<PutObject>();
    Frames(5);  // the carve lands

    Monster* m = Spawn(kWalker, {0, 0, -10}, {0, 0, 12});
    auto* agent = m->GetComponent<cv::NavMeshAgent>();
    Seconds(1);
    EXPECT_EQ(agent->pathStatus(), cv::NavMeshPathStatus::PathPartial);

    float life = put->_InLife;
    for (int s = 0; s < 90 && fenceRef && !put->_Dead; ++s) Seconds(1);
    EXPECT_LT(put->_InLife, life);
    ASSERT_TRUE(!fenceRef || put->_Dead) << "the monster broke through";
    EXPECT_LT(m->transform()->position().z, 0) << "it waited at the fence";

    for (int s = 0; s < 40 && m->transform()->position().z < 8; ++s) Seconds(1);
    EXPECT_FALSE(fenceRef) << "the wreck is gone";
    EXPECT_GT(m->transform()->position().z, 8) << "and the monster walked on";
}

TEST_F(DefenceRun, ATurretByTheRouteKillsAPassingMonsterAndItsRewardIsPaid) {
    MonsterSource::_GameStart = true;
    Place("AutoGun", {4, 0, 0});
    Monster* m = Spawn(kWalker, {0, 0, -16}, {0, 0, 16});
    const int reward = 10;
    for (int s = 0; s < 40 && MonsterSource::_KillMonsters == 0; ++s) Seconds(1);
    EXPECT_EQ(MonsterSource::_KillMonsters, 1);
    EXPECT_EQ(MonsterSource::_Money, reward);
    EXPECT_LT(m->transform()->position().z, 16) << "killed on the way";
}

}  // namespace
}  // namespace game::test
