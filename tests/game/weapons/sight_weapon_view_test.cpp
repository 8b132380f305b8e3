// The weapon in the sight view, in the first level as the game loads it: a copy of the current
// weapon's own meshes low on the right of the sight camera's picture, reaching into the view,
// with the flash at its front after each round; never the body's own weapons; hidden zoomed in.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/hud/ui_feedback.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/sight_weapon_view.h"
#include "game/weapons/weapon.h"
#include "tests/game/level/level_fixture.h"
#include "tests/support/game_world_test.h"

namespace game {
namespace {

struct SightWeapon : cvtest::GameWorldTest {
    SightWeaponView* view = nullptr;
    cv::Camera* cam = nullptr;

    void SetUp() override {
        GameWorldTest::SetUp();
        cv::Prefs::SetInt("Level", 1);
        cvtest::ResetLevelState();
        ASSERT_TRUE(LoadScene(2));
        Frames(2);
        cv::GameObject* sight =
            cv::GameObject::Find("Player")->transform()->Find("Body/Camera")->gameObject();
        view = sight->GetComponent<SightWeaponView>();
        cam = sight->GetComponent<cv::Camera>();
        ASSERT_NE(view, nullptr);
        cv::GameObject::Find("Canvas/Controls/UI_Auto_Sight")->SendMessage("SwihtActive");
        Frames(1);
        ASSERT_TRUE(sight->activeInHierarchy());
    }
    void TearDown() override {
        cvtest::RestoreLevelState();
        GameWorldTest::TearDown();
    }
    cv::Vec3 Viewport(const cv::GameObject* go) const {
        return cam->WorldToViewportPoint(go->transform()->position());
    }
};

TEST_F(SightWeapon, TheCurrentWeaponIsDrawnLowRightAndFollowsASwitch) {
    struct Case {
        int weapon;
    };
    for (const Case c : {Case{0}, Case{3}, Case{9}}) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon));
        Weapon* w = nullptr;
        for (const cv::Ref<Weapon>& r : PlayerWeapons::_PlayerWeapons)
            if (r && r->_WeaponNum == c.weapon) w = r.get();
        ASSERT_NE(w, nullptr);
        PlayerWeapons::_PlayerWeapon = w;
        Frames(1);
        cv::GameObject* model = view->model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetComponentInParent<cv::Animator>(), nullptr)
            << "the body's animation pose would swing the copy about the body's feet";
        // Every part of the copy is the weapon's own mesh, on a layer the sight camera draws.
        std::vector<cv::MeshFilter*> parts = model->GetComponentsInChildren<cv::MeshFilter>();
        std::vector<cv::MeshFilter*> own;
        for (cv::Transform* t : w->transform()->children())
            if (auto* f = t->gameObject()->GetComponent<cv::MeshFilter>()) own.push_back(f);
        ASSERT_EQ(parts.size(), own.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i]->mesh, own[i]->mesh);
            EXPECT_TRUE(cam->cullingMask & (1 << parts[i]->gameObject()->layer));
            EXPECT_EQ(parts[i]->GetComponent<cv::MeshRenderer>()->color,
                      own[i]->GetComponent<cv::MeshRenderer>()->color);
        }
        const cv::Vec3 at = Viewport(model);
        EXPECT_GT(at.x, 0.5f);
        EXPECT_LT(at.x, 1.0f);
        EXPECT_GT(at.y, 0.0f);
        EXPECT_LT(at.y, 0.5f);
        EXPECT_GT(at.z, cam->nearClipPlane) << "in front of the near plane";
    }
    // The body's own weapons stay out of the sight view's picture.
    for (const cv::Ref<Weapon>& r : PlayerWeapons::_PlayerWeapons)
        for (cv::MeshRenderer* m : r->gameObject()->GetComponentsInChildren<cv::MeshRenderer>(true))
            EXPECT_FALSE(cam->cullingMask & (1 << m->gameObject()->layer)) << m->gameObject()->name;
}

TEST_F(SightWeapon, EachRoundFlashesAtTheMuzzleAndZoomHidesTheWeapon) {
    Frames(1);
    cv::GameObject* flash = view->_Flash.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->activeInHierarchy());
    UI_Feedback::Shot();
    Frames(1);
    ASSERT_TRUE(flash->activeInHierarchy());
    // At the front end: beyond every part of the copy, along the view.
    for (cv::MeshFilter* f : view->model()->GetComponentsInChildren<cv::MeshFilter>())
        if (f->gameObject() != flash) {
            EXPECT_GT(Viewport(flash).z, Viewport(f->gameObject()).z);
        }
    Frames(int(UI_Feedback::kFlashTime / kDt) + 1);
    EXPECT_FALSE(flash->activeInHierarchy());

    cam->fieldOfView = 10;  // zoomed in
    UI_Feedback::Shot();
    Frames(1);
    EXPECT_FALSE(view->model()->activeSelf());
    EXPECT_FALSE(flash->activeInHierarchy());
    cam->fieldOfView = 60;
    Frames(1);
    EXPECT_TRUE(view->model()->activeSelf());
}

}  // namespace
}  // namespace game
