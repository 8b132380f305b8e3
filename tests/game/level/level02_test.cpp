// The first level scene as the game loads it, with physics and navigation: its routes must
// carry a path guide from the open start point through every way point to the end point, and
// the game's physics pairs must let a Boomer meet what it is meant to go off on.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "game/monsters/monster.h"
#include "game/monsters/scene_path.h"
#include "tests/game/level/level_fixture.h"
#include "tests/support/game_world_test.h"

namespace game {
namespace {

constexpr int kLevel02 = 2;

// The game's own settings, physics pairs included.
struct Level02 : cvtest::GameWorldTest {
    Level02() : GameWorldTest({.seed = 1}) {}
    cv::NavMeshSystem* nav = world.GetSystem<cv::NavMeshSystem>();

    void SetUp() override {
        GameWorldTest::SetUp();
        cv::Prefs::SetInt("Level", 1);
        cvtest::ResetLevelState();
        cv::SceneManager::LoadScene(kLevel02);
        world.Step(cvtest::kLevelDt);  // loads at the end of the frame
        ASSERT_EQ(cv::SceneManager::GetActiveScene().name, "Level02");
        world.Step(cvtest::kLevelDt);  // starts
    }
    void TearDown() override {
        cvtest::RestoreLevelState();
        GameWorldTest::TearDown();
    }
};

TEST_F(Level02, ItsDataIsWhatTheLevelControllerExpects) {
    EXPECT_TRUE(nav->ready()) << "ground, walls and crates are walkable colliders";
    EXPECT_EQ(MonsterSource::_SceneStaticLife, 20);
    EXPECT_EQ(MonsterSource::_Money, 2000);
    EXPECT_FALSE(MonsterSource::_GameStart);
    auto* source = world.FindObjectOfType<MonsterSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_GE(source->SceneSet.size(), 3u);
    ASSERT_EQ(source->_MonsterPos.size(), 2u);
    EXPECT_TRUE(source->_MonsterPos[0]->gameObject()->activeSelf());
    EXPECT_FALSE(source->_MonsterPos[1]->gameObject()->activeSelf())
        << "the second group opens at the first stage break";
    EXPECT_EQ(UI_Canvas::_StaticStartPos.size(), 2u);
    EXPECT_EQ(UI_Canvas::StartRect.size(), 2u);
    ASSERT_TRUE(UI_Canvas::_FinishUI);
    EXPECT_FALSE(UI_Canvas::_FinishUI->activeSelf());
    for (const char* name : {"Canvas", "UI_Start", "UI_PassedMonster", "UI_Moneys",
                             "UI_MonserStage", "UI_Clips", "UI_Health"})
        EXPECT_NE(cv::GameObject::Find(name), nullptr) << name;
    // Hidden by the player's body while the armour is not owned.
    EXPECT_NE(cv::GameObject::Find("Canvas")->transform()->Find("UI_Left/UI_Armor"), nullptr);
    EXPECT_EQ(cv::GameObject::Find("UI_MonserStage")->GetComponent<cv::Text>()->text, "0|3");
    for (const char* tag : {"Ground", "Stone", "Metal", "EndPoint", "NavPoint"})
        EXPECT_NE(cv::GameObject::FindWithTag(tag), nullptr) << tag;
    EXPECT_EQ(cv::GameObject::FindWithTag("Ground")->layer, 10);
}

TEST_F(Level02, AGuideFromEachOpenStartPointWalksEveryWayPointToTheEnd) {
    // Guides appear after 5 s of waiting; keep only the first one's fate.
    while (MonsterSource::_SceneArrows.empty() && cv::Time::time() < 6) world.Step(0.02f);
    ASSERT_EQ(MonsterSource::_SceneArrows.size(), 1u) << "the second group is closed";
    cv::Ref<ScenePath> guide = MonsterSource::_SceneArrows[0]->GetComponent<ScenePath>();
    size_t taken = 0;
    while (guide && cv::Time::time() < 40) {
        taken = guide->PassColliders.size();
        world.Step(0.02f);
    }
    EXPECT_FALSE(guide) << "still walking after 35 s";
    EXPECT_EQ(taken, 3u) << "Way01, Way02 and Way03, each once";
}

// Monster parts never meet attack volumes: at a shared spawn point a Boomer would otherwise
// go off on its wave-mates before the player saw it.
TEST_F(Level02, ABoomerGoesOffOnThePlayerPalisadesAndPropsButNotOnTurretsOrMonsters) {
    struct Row {
        const char* what;  // a placed object's template, a scene object, or a monster
        bool explodes;
    };
    const Row rows[] = {{"Palisade", true}, {"AutoGun", false},    {"AutoFire", false},
                        {"Player", true},   {"Barricade01", true}, {"Walker", false}};
    cv::GameObject* boomerTpl = cv::Resources::LoadTemplate("Prefabs/Monster/3/Boomer");
    ASSERT_NE(boomerTpl, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string what = r.what;
        cv::GameObject* thing = cv::GameObject::Find(what);  // the player or a prop
        const bool made = !thing;
        if (made) {
            const bool walker = what == "Walker";
            thing = cv::Instantiate(cv::Resources::LoadTemplate(walker ? "Prefabs/Monster/0/Walker"
                                                                       : "Prefabs/Puts/" + what),
                                    {-25, 0, 0}, cv::Quat::Identity());
            if (!walker) {
                thing->name = what;  // as the box names what it places
                thing->transform()->Find("A")->gameObject()->SetActive(false);  // no turret fire
            }
        }
        ASSERT_NE(thing, nullptr);
        cv::Ref<cv::GameObject> thingRef = thing;
        // Facing the thing from just south of it, its attack volume reaching in.
        const cv::Vec3 at = thing->transform()->position() + cv::Vec3{0, 0, -0.9f};
        cv::GameObject* boomer = cv::Instantiate(boomerTpl, at, cv::Quat::Identity());
        cv::Ref<cv::GameObject> boomerRef = boomer;
        auto* m = boomer->GetComponent<Monster>();
        m->SetEnabled(true);
        m->_NavTragect = at;
        boomer->GetComponent<cv::NavMeshAgent>()->SetEnabled(true);
        MonsterSource::_Monsters.push_back(boomer);
        Seconds(1.5f);
        ASSERT_TRUE(boomerRef);
        EXPECT_EQ(m->anim->GetBool("Boom"), r.explodes);
        EXPECT_EQ(m->_Dead, r.explodes);
        if (made && thingRef) world.DestroyImmediate(thingRef.get());
        if (boomerRef) world.DestroyImmediate(boomerRef.get());
        MonsterSource::_Monsters.clear();
    }
}

}  // namespace
}  // namespace game
