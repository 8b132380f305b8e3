// The shipped player rig: its parts are found, the roster and controllers are wired, and a
// held fire button shoots, reloads and switches through the shipped animation data.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/weapons/sight_weapon_view.h"
#include "tests/game/weapons/arms_world.h"

namespace game::test {
namespace {

using PC = PlayerController;
using PW = PlayerWeapons;

class PlayerRigTest : public ArmsWorld {
  protected:
    void SetUp() override {
        ArmsWorld::SetUp();
        clips = Make("UI_Clips")->AddComponent<cv::Text>();
        cv::GameObject* camTpl = cv::Resources::LoadTemplate("Prefabs/Players/CameraRoot");
        cv::GameObject* rigTpl = cv::Resources::LoadTemplate("Prefabs/Players/Player01");
        ASSERT_TRUE(camTpl && rigTpl);
        cameraRoot = cv::Instantiate(camTpl);
        cameraRoot->name = "CameraRoot";  // as a scene names its instance
        player = cv::Instantiate(rigTpl, {2, 0, 3}, cv::Quat::Identity());
        Frames(1);
    }
    cv::Text* clips = nullptr;
    cv::GameObject* cameraRoot = nullptr;
    cv::GameObject* player = nullptr;
};

TEST_F(PlayerRigTest, PartsAreFoundAndTheFirstWeaponIsCurrent) {
    ASSERT_NE(PC::_Ani.get(), nullptr);
    EXPECT_EQ(PC::_Ani->gameObject()->name, "Body");
    ASSERT_NE(PC::_Pistol_bullet_root.get(), nullptr);
    EXPECT_EQ(PC::_Pistol_bullet_root->name, "Pistol_bullet_root");
    EXPECT_NE(PC::_ThrowLine.get(), nullptr);
    EXPECT_EQ(PC::_Playerlife, 20);  // no difficulty stored reads as 0
    EXPECT_EQ(PC::PlayerStartPos, cv::Vec3(2, 0, 3));
    EXPECT_TRUE(player->CompareTag("Player"));

    ASSERT_EQ(PW::_PlayerWeapons.size(), 17u);
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ(PW::_PlayerWeapons[i]->gameObject()->name, fmt::format("Weapon{:02}", i));
    EXPECT_EQ(PW::_PlayerWeapon.get(), PW::_PlayerWeapons[0].get());
    EXPECT_EQ(PW::_PlayerWeapon->_Ammo, -99);
    EXPECT_FALSE(player->transform()->Find("Body/Camera")->gameObject()->activeSelf());

    Frames(1);
    EXPECT_EQ(cameraRoot->transform()->position(), cv::Vec3(2, 0, 3));
}

// The sight camera sits inside the player's head: it draws none of the player's own model, not
// even the weapons on the body (they sit below the eye and would show as stray blocks), but the
// copy of the weapon in hand that the sight view holds, and its flash.
TEST_F(PlayerRigTest, TheSightViewDrawsNoneOfThePlayersOwnModelButItsWeaponCopy) {
    cv::Transform* eye = player->transform()->Find("Body/Camera");
    ASSERT_NE(eye, nullptr);
    auto* cam = eye->GetComponent<cv::Camera>();
    auto* copy = eye->GetComponent<SightWeaponView>();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(copy, nullptr);
    auto draws = [&](int layer) {
        return ((static_cast<uint32_t>(cam->cullingMask) >> layer) & 1u) != 0;
    };
    int guns = 0;
    for (cv::MeshRenderer* r : player->GetComponentsInChildren<cv::MeshRenderer>(true)) {
        const bool sightOwn = r->GetComponentInParent<SightWeaponView>() != nullptr;
        EXPECT_EQ(draws(r->gameObject()->layer), sightOwn) << r->gameObject()->name;
        guns += r->GetComponentInParent<Weapon>() != nullptr;
    }
    EXPECT_GE(guns, 2) << "the guns on the body were looked at";
    EXPECT_TRUE(draws(copy->_Layer)) << "the copy of the weapon in hand";
}

TEST_F(PlayerRigTest, HoldingFireShootsReloadsAndSwitches) {
    cv::Prefs::SetInt("Weapon00Clips", 12);
    cv::Vec3 muzzle = PC::_Pistol_bullet_root->transform()->position();
    cv::GameObject* target = Target("Boom", muzzle + cv::Vec3{0, 0, 10});
    Weapon* pistol = PW::_PlayerWeapon.get();

    PC::_Ani->SetBool("Fire", true);
    Seconds(0.2f);
    EXPECT_EQ(pistol->_clips, 11);
    EXPECT_EQ(Booms(target), 1);
    EXPECT_EQ(clips->text, "11|∞");

    // An empty clip asks for the reload, whose end refills it from the stored clip size.
    pistol->_clips = 0;
    Seconds(0.3f);
    EXPECT_TRUE(PC::_Ani->GetBool("Reload"));
    EXPECT_FALSE(PC::_Ani->GetBool("Fire"));
    Seconds(1.5f);
    EXPECT_FALSE(PC::_Ani->GetBool("Reload"));
    EXPECT_EQ(pistol->_clips, 12);
    EXPECT_EQ(clips->text, "12|∞");

    PW::ChangeWeap("Weapon01");
    EXPECT_EQ(PC::_Ani->controller.path, "Animators/Weapon01");
    EXPECT_EQ(clips->text, "30|120");
    PC::_Ani->SetBool("Fire", true);
    Seconds(0.25f);  // the SMG's loop is 0.1 s
    EXPECT_EQ(PW::_PlayerWeapon->_clips, 27);
    EXPECT_EQ(SightCameraController::s_c_t_Time, cv::Vec3(0.5f, 0.02f, 0.02f));
}

TEST_F(PlayerRigTest, TheStickWalksTheBodyOnTheMeshAndNotThroughWalls) {
    cv::NavMeshBuildInput level;
    level.AddQuad(-10, -10, 10, 10);
    level.AddBox({5, 1.5f, 0}, {1, 3, 20});  // a wall across the way at x = 4.5 .. 5.5
    ASSERT_TRUE(nav.Build(level));
    Frames(1);  // the agent joins where the body stands

    PC::_PlayerMove = {20, 0, 0};  // 0.28 units a frame
    Seconds(2);
    cv::Vec3 p = player->transform()->position();
    EXPECT_GT(p.x, 3.5f);
    EXPECT_LT(p.x, 4.5f);
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_NEAR(p.z, 3, 0.05f);
}

}  // namespace
}  // namespace game::test
