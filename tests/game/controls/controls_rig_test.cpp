// The Controls template with the shipped player rig and camera root, as a level scene puts
// them together: the weapons find the crosshair and the clip label, the stick walks the body,
// the aim area's rim fires the pistol through its animation, and the zoom button brings the
// rig's sight camera in.

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "tests/game/controls/controls_world.h"

namespace game::test {
namespace {

// The ground's box is 1 high and centred at y -0.5, so its top is at y 0, and it is marked
// walkable, which the ControlsWorld ground is not. The switch's list names both cameras by path
// from the scene's roots, so one press swaps the cameras together with the controls.
constexpr const char* kRigScene = R"({
  "objects": [
    {"name": "Ground", "tag": "Ground", "layer": 10, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [60, 1, 60], "walkable": true}]},
    {"template": "Prefabs/Players/CameraRoot"},
    {"template": "Prefabs/Players/Player01"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"template": "Prefabs/UI/Controls", "overrides": {
        "UI_Auto_Sight": {"components": {"UI_ToggleSwith": {"_SwithObjects": [
          {"ref": "Canvas/Controls/UI_AimStick"}, {"ref": "Canvas/Controls/UI_sightFire"},
          {"ref": "Canvas/Controls/UI_sightFireLeft"}, {"ref": "Canvas/Controls/UI_forntsight"},
          {"ref": "CameraRoot/MainCamera"}, {"ref": "Player/Body/Camera"}
        ]}}}
      }}
    ]}
  ]
})";

class ControlsRig : public cvtest::GameWorldTest {
  protected:
    // Nothing is wired by hand in this fixture: _PlayerWeapon, _Ani and _UI_Clips have to be
    // filled by the rig's own scripts, which is part of what the tests check.
    ControlsRig() : GameWorldTest({.seed = 3}) {}
    void SetUp() override {
        GameWorldTest::SetUp();
        // Has to be set before the scene is built, because the clip label takes its "12" from this
        // preference at start.
        cv::Prefs::SetInt("Weapon00Clips", 12);
        // Comes before the build, since a later reset would wipe the references the rig's scripts
        // store in these static fields.
        ResetControlsState();
        cv::SceneLoader::BuildScene(cv::SceneLoader::PrepareScene(
            cv::Resources::root(), cv::Json::parse(kRigScene), "controls_rig.json"));
        Frames();
    }
    void TearDown() override {
        GameWorldTest::TearDown();
        // The static fields outlive the world, so they are cleared last, after anything the base
        // teardown may still write to them.
        ResetControlsState();
    }
    static cv::GameObject* Go(const char* path) {
        // This lookup does not see inactive objects, so a control of the sight view can be fetched
        // only once that view is on. A miss is recorded as a failure, but null is still returned
        // and the callers dereference it.
        cv::GameObject* go = cv::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    static cv::Vec2 At(const char* path) {
        cv::Vec3 p = Go(path)->transform()->position();
        return {p.x, p.y};
    }
    void Touch(int finger, cv::TouchPhase phase, cv::Vec2 at) {
        input.Push(cv::TouchAction{finger, phase, at});
    }

    // These references are bound while the fixture is constructed, before SetUp, so the base
    // constructor must already have added every system named here.
    cv::InputSystem& input = *world.GetSystem<cv::InputSystem>();
    cv::EventSystem& events = *world.GetSystem<cv::EventSystem>();
    cv::PhysicsSystem& physics = *world.GetSystem<cv::PhysicsSystem>();
    cv::NavMeshSystem& nav = *world.GetSystem<cv::NavMeshSystem>();
    cv::AnimationSystem& animation = *world.GetSystem<cv::AnimationSystem>();
    cv::AudioSystem& audio = *world.GetSystem<cv::AudioSystem>();
};

TEST_F(ControlsRig, WeaponsFindTheirDisplayAndTheNormalViewIsOn) {
    // An ASSERT, because the next lines dereference the label.
    ASSERT_NE(PlayerWeapons::_UI_Clips.get(), nullptr);
    EXPECT_EQ(PlayerWeapons::_UI_Clips->transform()->parent()->gameObject()->name, "UI_Reload")
        << "the clip label sits in the reload button";
    EXPECT_EQ(PlayerWeapons::_UI_Clips->text, "12|∞");
    EXPECT_EQ(cv::GameObject::Find("UI_forntsight"), nullptr) << "hidden until the sight view";
    EXPECT_FALSE(PlayerController::_SightCamera);
    EXPECT_EQ(cv::Camera::main()->gameObject()->transform()->parent()->gameObject()->name,
              "CameraRoot");
    // The stick's radius in pixels, measured in the first frame. The touch offsets in the next
    // test are chosen against it: 30 is 0.3 of a radius, 300 is three radii.
    EXPECT_FLOAT_EQ(UI_PlayerMove::_distance, 100);
}

TEST_F(ControlsRig, StickWalksAndTheRimFiresThePistol) {
    cv::Transform* player = Go("Player")->transform();
    const cv::Vec3 start = player->position();
    const cv::Vec2 stick = At("UI_PlayerMove");
    Touch(0, cv::TouchPhase::Began, stick);
    // The press gets a frame of its own, so the control owns the finger before the move arrives.
    Frames();
    Touch(0, cv::TouchPhase::Moved, stick + cv::Vec2{0, 30});  // a light push up the screen
    Frames(25);
    EXPECT_GT(player->position().z - start.z, 1);
    EXPECT_NEAR(player->position().x, start.x, 0.05f);
    Touch(0, cv::TouchPhase::Ended, {});
    Frames();

    Weapon* pistol = PlayerWeapons::_PlayerWeapon.get();
    ASSERT_NE(pistol, nullptr);
    // Copied before the trigger is pulled, as _clips is a live field that drops while the pistol
    // fires.
    const int clips = pistol->_clips;
    const cv::Vec2 aim = At("UI_PlayerTowards");
    Touch(1, cv::TouchPhase::Began, aim + cv::Vec2{0, 20});
    Frames();
    Touch(1, cv::TouchPhase::Moved, aim + cv::Vec2{0, 300});  // pulled past the rim
    Frames(25);
    // Only a drop is required, as the number of rounds spent in 25 frames depends on the
    // animation's timing.
    EXPECT_LT(pistol->_clips, clips) << "the pistol's animation fired";
    EXPECT_TRUE(Go("Player/Pistol_bullet_root")->GetComponent<cv::LineRenderer>()->enabled());
    Touch(1, cv::TouchPhase::Ended, {});
    Frames();
    EXPECT_FALSE(PlayerController::_Ani->GetBool("Fire"));
}

TEST_F(ControlsRig, ZoomBringsTheRigsSightCameraIn) {
    input.Push(cv::TapAction{"UI_Zoom"});
    // The switch flips each listed object's own flag: MainCamera and UI_AimStick go off, while the
    // rig's Camera, UI_sightFire and UI_forntsight come on.
    Frames(2);
    EXPECT_TRUE(PlayerController::_SightCamera);
    cv::Camera* cam = cv::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name, "Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 10);
    EXPECT_NE(cv::GameObject::Find("UI_forntsight"), nullptr);
    EXPECT_NE(cv::GameObject::Find("UI_sightFire"), nullptr);
    // The aim area is a child of UI_AimStick, so it vanishes from the lookup with its parent.
    EXPECT_EQ(cv::GameObject::Find("UI_PlayerTowards"), nullptr);

    // Fire held on the sight-view button shoots through the crosshair.
    Weapon* pistol = PlayerWeapons::_PlayerWeapon.get();
    const int clips = pistol->_clips;
    Touch(0, cv::TouchPhase::Began, At("UI_sightFire"));
    Frames(25);
    EXPECT_LT(pistol->_clips, clips);
    Touch(0, cv::TouchPhase::Ended, {});
    Frames();
    EXPECT_FALSE(UI_Fire::PointDown);
}

}  // namespace
}  // namespace game::test
