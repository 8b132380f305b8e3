// The fire buttons, zoom, reload and the view switches, pressed through the UI event system.

#include "engine/core/reflection.h"
#include "engine/ui/text.h"
#include "game/player/ui_reload.h"
#include "game/player/ui_swith_active.h"
#include "game/player/ui_toggle_swith.h"
#include "tests/game/controls/controls_world.h"

namespace game::test {
namespace {

using cv::Vec2;

constexpr const char* kSightFire = "Canvas/Controls/UI_sightFire";

class Buttons : public ControlsWorld {
  protected:
    cv::Camera* SightCam() { return Find("Player/Body/Camera")->GetComponent<cv::Camera>(); }
    cv::Camera* NormalCam() { return Find("CameraRoot/MainCamera")->GetComponent<cv::Camera>(); }
    bool Active(const char* path) { return Find(path)->activeInHierarchy(); }
    void Tap(const char* widget) {
        input.Push(cv::TapAction{widget});
        Frames(2);
    }
    void Zoom() {
        ASSERT_TRUE(cv::InvokeOp(*Find(kSightFire)->GetComponent<UI_Fire>(), "SetZoom"));
    }
};

// Held fire drives "Fire" and "Reload" from the current weapon each frame; the release turns
// "Fire" off and frees the finger.
TEST_F(Buttons, HeldFireByWeaponState) {
    FlipView();
    Frames();
    Began(2, At(kSightFire));
    Frames();
    ASSERT_TRUE(UI_Fire::PointDown);
    EXPECT_EQ(UI_Fire::_Fire_FingerId, 2);

    struct Case {
        const char* what;
        int clips, ammo, hitPower, number;
        bool gate;
        bool fire, reload, clicks;
    } cases[] = {
        {"rounds", 5, 30, 10, 1, true, true, false, false},
        {"gate closed", 5, 30, 10, 1, false, false, false, false},
        {"charged weapon", 5, 30, 60, 12, true, false, false, false},
        {"thrown weapon", 2, 3, 10, 13, true, true, true, false},
        {"empty, reserve", 0, 30, 10, 1, true, false, true, true},
        {"empty, unlimited", 0, -99, 10, 0, true, false, true, true},
        {"empty, no reserve", 0, 0, 10, 1, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWeapon(c.clips, c.ammo, c.hitPower, c.number);
        PlayerWeapons::_FireEnable = c.gate;
        for (int frame = 0; frame < 2; ++frame) {
            ClearBools();
            Frames();
            EXPECT_EQ(Bool("Fire"), c.fire);
            EXPECT_EQ(Bool("Reload"), c.reload);
            EXPECT_EQ(Clicked(), c.clicks);
        }
    }

    SetWeapon(5, 30, 10, 1);
    PlayerWeapons::_FireEnable = true;
    Frames();
    ASSERT_TRUE(Bool("Fire"));
    Ended(2);
    Frames();
    EXPECT_FALSE(Bool("Fire"));
    EXPECT_FALSE(UI_Fire::PointDown);
    EXPECT_EQ(UI_Fire::_Fire_FingerId, -1);
}

// The zoom button brings the sight view in, then zooms; again, it zooms out, and the view
// switch (hidden while zoomed) takes the normal view back.
TEST_F(Buttons, ZoomTogglesAndBringsTheSightViewIn) {
    Tap("UI_Zoom");
    EXPECT_TRUE(PlayerController::_SightCamera);
    EXPECT_EQ(cv::Camera::main(), SightCam());
    EXPECT_FALSE(Active("Canvas/Controls/UI_AimStick"));
    EXPECT_TRUE(Active(kSightFire));
    EXPECT_TRUE(Active("Canvas/Controls/UI_forntsight"));
    EXPECT_FLOAT_EQ(SightCam()->fieldOfView, 10);
    EXPECT_FLOAT_EQ(SightCam()->farClipPlane, 200);
    EXPECT_FLOAT_EQ(cv::RenderSettings::fogEndDistance, 200);
    EXPECT_FLOAT_EQ(SightCameraController::_CameraSpeed, 0.1f);
    EXPECT_TRUE(UI_Fire::_Sig);
    EXPECT_TRUE(Active("Canvas/Controls/UI_SigScope"));
    EXPECT_FALSE(Active("Canvas/Controls/UI_Auto_Sight"));

    body->SetBool("Fire", true);
    Tap("UI_Zoom");
    EXPECT_TRUE(PlayerController::_SightCamera) << "zooming out keeps the sight view";
    EXPECT_FLOAT_EQ(SightCam()->fieldOfView, 60);
    EXPECT_FLOAT_EQ(SightCam()->farClipPlane, 100);
    EXPECT_FLOAT_EQ(cv::RenderSettings::fogEndDistance, 60);
    EXPECT_FLOAT_EQ(SightCameraController::_CameraSpeed, 1);
    EXPECT_FALSE(UI_Fire::_Sig);
    EXPECT_FALSE(Active("Canvas/Controls/UI_SigScope"));
    EXPECT_FALSE(Bool("Fire"));

    Tap("UI_Auto_Sight");
    EXPECT_FALSE(PlayerController::_SightCamera);
    EXPECT_EQ(cv::Camera::main(), NormalCam());
    EXPECT_TRUE(Active("Canvas/Controls/UI_AimStick"));
    EXPECT_FALSE(Active(kSightFire));
    EXPECT_FALSE(Active("Canvas/Controls/UI_forntsight"));
}

// With the firing gate closed the zoom only brings the sight view in; zooming out works
// regardless. Any field of view but exactly 10 counts as zoomed out.
TEST_F(Buttons, ZoomWithTheGateClosedAndOddFieldsOfView) {
    PlayerWeapons::_FireEnable = false;
    Zoom();
    EXPECT_TRUE(PlayerController::_SightCamera);
    EXPECT_FLOAT_EQ(SightCam()->fieldOfView, 60);
    EXPECT_FALSE(UI_Fire::_Sig);

    PlayerWeapons::_FireEnable = true;
    Zoom();
    ASSERT_TRUE(UI_Fire::_Sig);
    PlayerWeapons::_FireEnable = false;
    Zoom();
    EXPECT_FALSE(UI_Fire::_Sig);
    EXPECT_FLOAT_EQ(SightCam()->fieldOfView, 60);

    PlayerWeapons::_FireEnable = true;
    for (float fov : {60.0f, 10.5f, 9.99f}) {
        // A weapon's own view change left the flag set: the field of view decides.
        SightCam()->fieldOfView = fov;
        UI_Fire::_Sig = true;
        Zoom();
        EXPECT_TRUE(UI_Fire::_Sig) << fov;
        EXPECT_FLOAT_EQ(SightCam()->fieldOfView, 10) << fov;
    }
}

// The reload button asks for a reload only when the reserve allows one.
TEST_F(Buttons, ReloadButtonByReserve) {
    auto* anim = Find("Canvas/Controls/UI_Reload")->GetComponent<cv::Animator>();
    for (int ammo : {12, -99, 0, -5}) {
        SCOPED_TRACE(ammo);
        SetWeapon(0, ammo, 10, 0);
        ClearBools();
        anim->Play("Idle");
        Tap("UI_Reload");
        const bool reload = ammo > 0 || ammo == -99;
        EXPECT_EQ(Bool("Reload"), reload);
        EXPECT_EQ(anim->IsInState("UI_Reload"), reload);
        Frames(30);  // the button's animation ends
    }
    EXPECT_EQ(Find("Canvas/Controls/UI_Reload/UI_Clips")->GetComponent<cv::Text>()->text, "0|0")
        << "without \"Weapon00Clips\" the label keeps its text";
}

class ReloadLabel : public Buttons {
    void BeforeLoad() override { cv::Prefs::SetInt("Weapon00Clips", 12); }
};

TEST_F(ReloadLabel, ShowsTheFirstWeaponsClipAtStart) {
    EXPECT_EQ(Find("Canvas/Controls/UI_Reload/UI_Clips")->GetComponent<cv::Text>()->text, "12|∞");
}

// Both switches flip each listed object's own active flag, whatever its parent's.
TEST_F(Buttons, SwitchesFlipEachObjectsOwnFlag) {
    cv::GameObject* on = world.CreateObject("On");
    cv::GameObject* off = world.CreateObject("Off");
    off->SetActive(false);
    cv::GameObject* hidden = world.CreateObject("Hidden");
    cv::GameObject* child = world.CreateObject("Child", hidden->transform());
    hidden->SetActive(false);
    cv::GameObject* host = world.CreateObject("Switches");
    auto* a = host->AddComponent<UI_SwithActive>();
    auto* b = host->AddComponent<UI_ToggleSwith>();
    a->_UI_Auto_Sight_SwithObjects = {on, off, child, nullptr};
    b->_SwithObjects = {on, off, child, nullptr};
    for (cv::Component* s : {static_cast<cv::Component*>(a), static_cast<cv::Component*>(b)}) {
        const char* op = s == a ? "Auto_Sight" : "SwihtActive";
        SCOPED_TRACE(op);
        ASSERT_TRUE(cv::InvokeOp(*s, op));
        EXPECT_FALSE(on->activeSelf());
        EXPECT_TRUE(off->activeSelf());
        EXPECT_FALSE(child->activeSelf());
        ASSERT_TRUE(cv::InvokeOp(*s, op));
        EXPECT_TRUE(on->activeSelf());
        EXPECT_FALSE(off->activeSelf());
        EXPECT_TRUE(child->activeSelf());
    }
}

}  // namespace
}  // namespace game::test
