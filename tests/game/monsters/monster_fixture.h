#pragma once
// A headless level for monster tests: a 40 x 40 m navmesh floor, physics, animation, the real
// monster templates from assets/, and the level's shared state reset for each test.

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/prefs.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
#include "game/player/player_controller.h"

namespace game::test {

inline constexpr float kDt = 0.02f;
inline constexpr const char* kWalker = "Prefabs/Monster/0/Walker";
inline constexpr const char* kRunner = "Prefabs/Monster/1/Runner";
inline constexpr const char* kBrute = "Prefabs/Monster/2/Brute";
inline constexpr const char* kBoomer = "Prefabs/Monster/3/Boomer";
inline constexpr const char* kSubMonster = "Prefabs/Monster/SubMonster/SubMonster";

class MonsterWorld : public ::testing::Test {
  protected:
    cv::World world;
    cv::PhysicsSystem& physics = world.AddSystem<cv::PhysicsSystem>();
    cv::NavMeshSystem& nav = world.AddSystem<cv::NavMeshSystem>();
    cv::AnimationSystem& animation = world.AddSystem<cv::AnimationSystem>();

    void SetUp() override {
        cv::Resources::SetRoot(CV_SOURCE_DIR "/assets");
        cv::Prefs::DeleteAll();
        SetDifficulty(1);
        MonsterSource::_Monsters.clear();
        MonsterSource::_HidMonsters.clear();
        MonsterSource::_Bloods.clear();
        MonsterSource::_Money = 0;
        MonsterSource::_GlobalMoney = 0;
        MonsterSource::_KillMonsters = 0;
        MonsterSource::_SceneStaticLife = 10;
        MonsterSource::_UI_Moneys = nullptr;
        UI_Box::_PutsPrefabs = {};
        UI_Box::PutButtons = {};
        UI_Canvas::_UI_Ladar = nullptr;
        Monster::_UI_Canvas = nullptr;
        // The player stands far away and is dead, so nothing chases it: a monster that has
        // reached its target goes for a living player at any distance.
        PlayerController::_PlayerPos = cv::Vec3(0, 0, -18);
        PlayerController::_PlayerStaticLife = 0;
        cv::NavMeshBuildInput floor;
        floor.AddQuad(-20, -20, 20, 20);
        ASSERT_TRUE(nav.Build(floor));
    }

    static void SetDifficulty(int level) { cv::Prefs::SetInt("Level", level); }

    // As the spawner does: copy, place, enable the monster, aim it, enable its agent.
    Monster* Spawn(const char* path, cv::Vec3 at, cv::Vec3 target) {
        cv::GameObject* t = cv::Resources::LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return nullptr;
        cv::GameObject* go = cv::Instantiate(t);
        go->transform()->SetPosition(at);
        auto* m = go->GetComponent<Monster>();
        m->SetEnabled(true);
        m->_NavTragect = target;
        auto* agent = go->GetComponent<cv::NavMeshAgent>();
        agent->SetEnabled(true);
        agent->SetDestination(target);
        MonsterSource::_Monsters.push_back(go);
        return m;
    }

    // A static trigger volume with a tag.
    cv::GameObject* Zone(const std::string& tag, cv::Vec3 at, cv::Vec3 size,
                         cv::Transform* parent = nullptr) {
        cv::GameObject* go = world.CreateObject(tag, parent);
        go->tag = tag;
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<cv::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return go;
    }

    // A touchable object on a kinematic body (a player, a prop, another body).
    cv::GameObject* Body(const std::string& name, const std::string& tag, cv::Vec3 at,
                         float radius = 0.5f) {
        cv::GameObject* go = world.CreateObject(name);
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<cv::Rigidbody>()->isKinematic = true;
        go->AddComponent<cv::SphereCollider>()->radius = radius;
        return go;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
};

}  // namespace game::test
