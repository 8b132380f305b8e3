/*
 * Gives the control tests a small world in which touches go in and animator flags, line renderers
 * and static game fields are read back. SetUp clears the static state, lets the test set
 * preferences, builds the scene from JSON, hands the body, lines and weapon to the static fields,
 * and then runs one frame so the controls can start. After that a test queues touches or writes
 * weapon values and calls Frames() before it checks anything. Since the static fields are shared
 * by all tests in the process, they are reset both before the load and after the teardown.
 */
#pragma once
// A headless level slice for the touch controls: the shipped Controls template on an unscaled
// HUD canvas, a player rig with its body animation, muzzle aim line, throw line and sight-view
// camera, a normal-view camera, the ground, and a wall ahead of the muzzle. The view switch's
// list gets both cameras added as a level scene does. Fingers are pushed through the input
// system.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/event_system.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/player/ui_fire.h"
#include "game/player/ui_player_move.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"
#include "tests/support/game_world_test.h"

namespace game::test {

// The shared fields the controls read and write, at their level-start values.
inline void ResetControlsState() {
    PlayerController::_PlayerMove = {};
    // Differs from the 0.2, 0.5 and 1 the aim tests expect, so a match there shows that the
    // control really wrote the speed.
    PlayerController::_PlayerMoveSpeed = 3;
    PlayerController::_PlayerTowards = {};
    PlayerController::_AniSpeed = 0;
    PlayerController::_SightCamera = false;
    PlayerController::_Ani = nullptr;
    PlayerController::_Pistol_bullet_root = nullptr;
    PlayerController::_ThrowLine = nullptr;
    PlayerController::_PlayerStaticLife = 10;
    PlayerWeapons::_FireEnable = true;
    PlayerWeapons::_PlayerWeapon = nullptr;
    PlayerWeapons::_WeaponThrow = false;
    PlayerWeapons::_ThrowStrength = 0;
    PlayerWeapons::_EmptyFire = nullptr;
    SightCameraController::shakeDir = {1, 1, 1};
    SightCameraController::s_c_t_Time = {};
    SightCameraController::_CameraSpeed = 1;
    // Stays 0 until the stick measures itself in the first frame, so offsets given in radii are
    // meaningless before that.
    UI_PlayerMove::_distance = 0;
    // -1 stands for no finger, because 0 is a valid finger id.
    UI_PlayerMove::_M_Fingerid = -1;
    UI_Fire::PointDown = false;
    UI_Fire::_Fire_FingerId = -1;
    UI_Fire::_Sig = false;
    // Zooming changes the global fog distance, which would otherwise carry over into the next
    // test.
    cv::RenderSettings::Reset();
}

// The numbers here are what the aim tests calculate with. The wall is 1 deep around z 8.5, so its
// face is at z 8, which is 7.5 ahead of the muzzle at z 0.5. The aim line uses local space, so its
// points count from the muzzle. The throw line has 20 points, and the arc test reads point 9 as
// its middle. The sight camera and UI_forntsight start inactive, opposite to MainCamera, so that
// one flip swaps the views. The click source must not play on awake, or Clicked() would report a
// sound no control had asked for.
inline constexpr const char* kFixtureScene = R"({
  "objects": [
    {"name": "Ground", "tag": "Ground", "layer": 10, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Wall", "tag": "Stone", "layer": 11, "position": [0, 2, 8.5],
     "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
    {"name": "Player", "tag": "Player", "position": [0, 1, 0], "children": [
      {"name": "Body", "components": [{"type": "Animator"}, {"type": "AudioSource",
                                                             "playOnAwake": false}],
       "children": [
         {"name": "Weapon00", "components": [{"type": "Weapon"}]},
         {"name": "ThrowPos", "position": [0.3, 0.6, 0.4]},
         {"name": "Camera", "tag": "MainCamera", "active": false, "position": [0, 0.7, 0],
          "components": [{"type": "Camera", "farClipPlane": 100},
                         {"type": "SightCameraController"}]}
       ]},
      {"name": "Pistol_bullet_root", "position": [0, 0.3, 0.5],
       "components": [{"type": "LineRenderer", "useWorldSpace": false, "enabled": false,
                       "positions": [[0, 0, 0], [0, 0, 0.5], [0, 0, 20]]}]},
      {"name": "ThrowLine", "components": [{"type": "LineRenderer", "enabled": false,
        "positions": [[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],
                      [0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],
                      [0,0,0],[0,0,0]]}]}
    ]},
    {"name": "CameraRoot", "children": [
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 11, -7],
       "rotation": [55, 0, 0], "components": [{"type": "Camera", "farClipPlane": 100}]}
    ]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"template": "Prefabs/UI/Controls", "overrides": {
        "UI_forntsight": {"active": false},
        "UI_Auto_Sight": {"components": {"UI_ToggleSwith": {"_SwithObjects": [
          {"ref": "Canvas/Controls/UI_AimStick"}, {"ref": "Canvas/Controls/UI_sightFire"},
          {"ref": "Canvas/Controls/UI_sightFireLeft"}, {"ref": "Canvas/Controls/UI_forntsight"},
          {"ref": "CameraRoot/MainCamera"}, {"ref": "Player/Body/Camera"}
        ]}}}
      }}
    ]}
  ]
})";

class ControlsWorld : public cvtest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The gyro switch is global too, so it is turned off at both ends of a test.
        cv::Input::gyro().enabled = false;
        ResetControlsState();
        // Runs after the reset and before the build, so that scripts reading preferences at start
        // see the test's values.
        BeforeLoad();
        cv::PreparedFile f = cv::SceneLoader::PrepareScene(
            cv::Resources::root(), cv::Json::parse(kFixtureScene), "controls_fixture.json");
        cv::SceneLoader::BuildScene(f);

        body = Find("Player/Body")->GetComponent<cv::Animator>();
        // The controller has the three flags the controls set and a single idle state. With no
        // fire or reload state, a flag shows what a control wrote and not what an animation did.
        body->SetController(cv::AnimatorController::FromJson(
            cv::Json::parse(R"({"parameters": [{"name": "Fire", "type": "bool"},
              {"name": "Reload", "type": "bool"}, {"name": "WalkRun", "type": "bool"}],
              "layers": [{"name": "Weapon", "states": [{"name": "Idle", "length": 1}]}]})"),
            cv::LoadContext("body.json")));
        click = Find("Player/Body")->GetComponent<cv::AudioSource>();
        click->clip = cv::Resources::Load<cv::AudioClip>("Sound/Click");
        weapon = Find("Player/Body/Weapon00")->GetComponent<Weapon>();
        // An ordinary loaded weapon: 7 rounds in the clip, 30 in reserve, and a hit power of 10,
        // well below the 60 the tests use for a charged weapon.
        SetWeapon(7, 30, 10, 0);
        // What the player's body and weapons set up at start.
        PlayerController::_Ani = body;
        // The reset left these fields null, so they are filled before the first frame for the
        // controls to find.
        PlayerController::_Pistol_bullet_root = Find("Player/Pistol_bullet_root");
        PlayerController::_ThrowLine = Find("Player/ThrowLine")->GetComponent<cv::LineRenderer>();
        PlayerWeapons::_PlayerWeapon = weapon;
        PlayerWeapons::_EmptyFire = click;

        Frames();  // starts: the sticks measure their radius
    }
    void TearDown() override {
        GameWorldTest::TearDown();
        cv::Input::gyro().enabled = false;
        ResetControlsState();
    }
    // Preferences a test wants read on load.
    virtual void BeforeLoad() {}

    // Walks down from the roots and so also reaches inactive objects, which the tests need for the
    // hidden view. "Player/Body/Camera" is split into the root name "Player" and the rest
    // "Body/Camera". If several roots share a name, the search goes on until one has the child. A
    // miss fails the test but still returns null.
    static cv::GameObject* Find(const char* path) {
        cv::GameObject* go = nullptr;
        for (cv::GameObject* r : cv::World::current().Roots()) {
            std::string p = path;
            // Without a slash, find gives npos and substr returns the whole path, so the size
            // check below returns the root itself.
            std::string first = p.substr(0, p.find('/'));
            if (r->name != first) continue;
            if (p.size() == first.size()) return r;
            cv::Transform* t = r->transform()->Find(p.substr(first.size() + 1));
            go = t ? t->gameObject() : nullptr;
            if (go) break;
        }
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Screen centre of a control's object, in pixels.
    static cv::Vec2 At(const char* path) {
        cv::Vec3 p = Find(path)->transform()->position();
        return {p.x, p.y};
    }
    static cv::Vec3 Local(const char* path) { return Find(path)->transform()->localPosition(); }

    void Touch(int finger, cv::TouchPhase phase, cv::Vec2 at) {
        // Only queues the touch; its effect shows after the next Frames().
        input.Push(cv::TouchAction{finger, phase, at});
    }
    void Began(int finger, cv::Vec2 at) { Touch(finger, cv::TouchPhase::Began, at); }
    void Moved(int finger, cv::Vec2 at) { Touch(finger, cv::TouchPhase::Moved, at); }
    void Ended(int finger) { input.Push(cv::TouchAction{finger, cv::TouchPhase::Ended, {}}); }

    void SetWeapon(int clips, int ammo, int hitPower, int number) {
        // Written straight into the weapon, without touching _WeaponThrow, which the aim tests set
        // separately. In the tests a reserve of -99 means unlimited, while 0 or another negative
        // value means none.
        weapon->_clips = clips;
        weapon->_Ammo = ammo;
        weapon->_HitPower = hitPower;
        weapon->_WeaponNum = number;
    }
    bool Bool(const char* name) const { return body->GetBool(name); }
    void ClearBools() {
        // Called before a frame, so a flag that is true afterwards was set in that frame.
        // "WalkRun" is left alone.
        body->SetBool("Fire", false);
        body->SetBool("Reload", false);
    }
    // The empty click was started in the frame just run (it restarts from 0 each time).
    bool Clicked() const { return click->isPlaying() && click->time() == 0; }
    // The sight view's switch, as its button does it.
    void FlipView() { Find("Canvas/Controls/UI_Auto_Sight")->SendMessage("SwihtActive"); }
    cv::Transform* PlayerT() const { return Find("Player")->transform(); }

    // Bound during construction, so the base class must have created these systems before SetUp
    // runs.
    cv::InputSystem& input = *world.GetSystem<cv::InputSystem>();
    cv::EventSystem& events = *world.GetSystem<cv::EventSystem>();
    cv::PhysicsSystem& physics = *world.GetSystem<cv::PhysicsSystem>();
    cv::AnimationSystem& animation = *world.GetSystem<cv::AnimationSystem>();
    cv::AudioSystem& audio = *world.GetSystem<cv::AudioSystem>();

    // Null until SetUp has built the scene; the three point at components of the scene's objects.
    cv::Animator* body = nullptr;
    cv::AudioSource* click = nullptr;
    Weapon* weapon = nullptr;
};

}  // namespace game::test
