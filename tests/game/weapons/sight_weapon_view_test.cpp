// The weapon in the sight view, in the first level as the game loads it: a copy of the current
// weapon's own meshes low on the right of the sight camera's picture, reaching into the view,
// with the flash at its front after each round; never the body's own weapons; hidden zoomed in.
// A round's tracer leaves from the muzzle of the weapon the player sees.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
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

// The tracer of one pistol round fired now (the newest one in the world).
cv::LineRenderer* FireTracer() {
    std::vector<cv::LineRenderer*> before =
        cv::World::current().FindObjectsOfType<cv::LineRenderer>();
    cv::GameObject::Find("Player")->transform()->Find("Body")->gameObject()->SendMessage(
        "PistolFire");
    for (cv::LineRenderer* l : cv::World::current().FindObjectsOfType<cv::LineRenderer>())
        if (std::find(before.begin(), before.end(), l) == before.end()) return l;
    return nullptr;
}

TEST_F(SightWeapon, TracersLeaveFromTheMuzzleOfTheWeaponInView) {
    Frames(1);
    cv::GameObject* crosshair = cv::GameObject::Find("UI_forntsight");
    ASSERT_NE(crosshair, nullptr);
    // From the copy's front end, low right on screen, along a line that meets the ray through
    // the crosshair (the shot's own); zoomed in, as thin on screen as in the wide view.
    float onScreenWidth[2] = {};
    for (float fov : {60.0f, 10.0f}) {
        SCOPED_TRACE("field of view " + std::to_string(fov));
        cam->fieldOfView = fov;
        Frames(1);
        cv::LineRenderer* tracer = FireTracer();
        ASSERT_NE(tracer, nullptr);
        const cv::Transform* t = tracer->transform();
        ASSERT_TRUE(view->MuzzlePosition());
        EXPECT_LT((t->position() - *view->MuzzlePosition()).Length(), 1e-3f);
        if (fov == 60) {
            const cv::Vec3 at = cam->WorldToViewportPoint(t->position());
            EXPECT_GT(at.x, 0.5f);
            EXPECT_LT(at.x, 1.0f);
            EXPECT_GT(at.y, 0.0f);
            EXPECT_LT(at.y, 0.5f);
        }
        const cv::Vec3 c = crosshair->transform()->position();
        const cv::Ray aim = cam->ScreenPointToRay(cv::Vec2{c.x, c.y});
        const cv::Vec3 n = cv::Vec3::Cross(t->forward(), aim.direction);
        ASSERT_GT(n.Length(), 1e-4f) << "the tracer runs beside the aim, never meeting it";
        EXPECT_LT(std::abs(cv::Vec3::Dot(t->position() - aim.origin, n)) / n.Length(), 0.02f);
        onScreenWidth[fov == 10] = tracer->startWidth / std::tan(fov * 0.5f * cv::kDeg2Rad);
    }
    EXPECT_NEAR(onScreenWidth[1], onScreenWidth[0], onScreenWidth[0] * 0.01f);

    // The normal view: from the front face of the pistol on the body.
    cam->fieldOfView = 60;
    cv::GameObject::Find("Canvas/Controls/UI_Auto_Sight")->SendMessage("SwihtActive");
    Frames(1);
    ASSERT_FALSE(cam->gameObject()->activeInHierarchy());
    cv::LineRenderer* tracer = FireTracer();
    ASSERT_NE(tracer, nullptr);
    const cv::Transform* gun = PlayerWeapons::_PlayerWeapon->transform()->Find("Gun");
    ASSERT_NE(gun, nullptr);
    const cv::Vec3 front = gun->localToWorldMatrix().MultiplyPoint3x4({0, 0, 0.5f});  // a box
    EXPECT_LT((tracer->transform()->position() - front).Length(), 1e-3f);
}

}  // namespace
}  // namespace game
