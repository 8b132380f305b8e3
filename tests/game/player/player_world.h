/*
 * Gives tests a world in which player code can run without carrying values over from an earlier
 * test. The fixture wraps the base fixture's set-up and tear-down and calls one reset function
 * after each of them, because the fields it clears are static and outlive a world. Tests then
 * place objects with the Make helper and pick an animator controller: one parsed from inline JSON,
 * one read from the default assets, or one that plays a single idle state.
 */
#pragma once
// A headless game world for the player's body and weapons, and the shared fields they own put
// back to their level-start values before each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "game/defences/ui_box.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/player/ui_fire.h"
#include "game/weapons/player_weapons.h"
#include "tests/support/game_world_test.h"

namespace game::test {

// Most fields go back to zero, null or empty, but a few must not: _Weapon10, _SLow and each part
// of shakeDir start at 1, and _FireEnable starts true. A static field that player code changes and
// this list leaves out would carry its value into the next test.
inline void ResetPlayerState() {
    using PC = PlayerController;
    PC::_PlayerMove = {};
    PC::_PlayerMoveSpeed = 0;
    PC::_Weapon10 = 1;
    PC::_PlayerTowards = {};
    PC::_AniSpeed = 0;
    PC::_SightCamera = false;
    PC::_Ani = nullptr;
    PC::_PlayerPos = {};
    PC::_PlayerRoate = 0;
    PC::_PlayerSpeed = 0;
    PC::_Playerlife = 0;
    PC::_PlayerStaticLife = 0;
    PC::_Armor = 0;
    PC::_SLow = 1;
    PC::_InFire = 0;
    PC::PlayerStartPos = {};
    PlayerWeapons::_FireEnable = true;
    PlayerWeapons::_PlayerWeapons.clear();
    PlayerWeapons::_PlayerWeapon = nullptr;
    PlayerWeapons::_WeaponThrow = false;
    PlayerWeapons::_UI_Clips = nullptr;
    SightCameraController::shakeDir = {1, 1, 1};
    SightCameraController::s_c_t_Time = {};
    SightCameraController::_CameraShake = 0;
    SightCameraController::_CameraShakeTime = 0;
    MonsterSource::_PlayerHurted = 0;
    MonsterSource::_Monsters.clear();
    UI_Box::_Button0 = nullptr;
    UI_Box::_PutsPrefabs = {};
    UI_Box::PutButtons = {};
    UI_Fire::_Sig = false;
}

class PlayerWorld : public cvtest::GameWorldTest {
  protected:
    // The reset comes after the base set-up, so it overwrites anything that set-up wrote to these
    // fields.
    void SetUp() override {
        GameWorldTest::SetUp();
        ResetPlayerState();
    }
    // The base tear-down goes first, so values written while it runs are wiped too, and static
    // pointers such as _Ani and _PlayerWeapon do not reach the next test.
    void TearDown() override {
        GameWorldTest::TearDown();
        ResetPlayerState();
    }

    cv::GameObject* Make(const std::string& name, cv::Vec3 pos = {},
                         cv::Transform* parent = nullptr) {
        cv::GameObject* go = world.CreateObject(name, parent);
        go->transform()->SetPosition(pos);
        return go;
    }
    // A controller from inline JSON.
    static std::shared_ptr<const cv::AnimatorController> Controller(const char* json) {
        return cv::AnimatorController::FromJson(cv::Json::parse(json),
                                                cv::LoadContext("inline.json"));
    }
    // The body's controller of a weapon, as shipped (whatever the data root of the test).
    static std::shared_ptr<const cv::AnimatorController> Shipped(const char* path) {
        auto file = cv::Resources::FileUnder(CV_DEFAULT_ASSETS, path);
        return cv::AnimatorController::FromJson(cv::Resources::ReadJsonFile(file),
                                                cv::LoadContext(file.string()));
    }
    // Same parameters, no events: nothing the animation does gets in a test's way.
    static std::shared_ptr<const cv::AnimatorController> Silent() {
        // The single state has no transitions, so setting any of the five parameters leaves the
        // layer in Idle.
        return Controller(R"({"parameters": [{"name": "Fire", "type": "bool"},
            {"name": "Reload", "type": "bool"}, {"name": "PalyerWalkBlend", "type": "float"},
            {"name": "WalkLR", "type": "float"}, {"name": "WalkFB", "type": "float"}],
          "layers": [{"name": "Weapon", "states": [{"name": "Idle", "length": 1}]}]})");
    }

    // Both references are bound while the fixture is constructed, before SetUp runs, so the base
    // fixture's world must already hold these two systems.
    cv::PhysicsSystem& physics = *world.GetSystem<cv::PhysicsSystem>();
    cv::AnimationSystem& animation = *world.GetSystem<cv::AnimationSystem>();
};

}  // namespace game::test
